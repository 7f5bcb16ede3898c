/*
 * Qt side of the runs' dialogs: file choice, information, confirmation, template choice, wait
 * cursor and failure boxes. The boxes are built on the stack over parent_, run modally and gone
 * before the method returns. QtDialogs reads state_ only for the last centre document's folder.
 * The template window writes into the chooser, which is then asked whether a template was picked.
 * Texts from the runs arrive as AnsiString or std::string and become QString at this edge.
 * installSpanish makes Qt's own strings Spanish, like the program's captions.
 */
#include "shell/qt/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTranslator>

#include "runs/messages.h"
#include "shell/qt/qt_text.h"
#include "shell/qt/tplantillas.h"

namespace shell {

// If the Spanish qtbase catalogue is not in Qt's translations folder, load fails and Qt keeps its
// built-in texts. Only the translator's address is installed, so it must outlive its use by app.
void installSpanish(QApplication& app, QTranslator& translator) {
    if (translator.load(QLocale(QLocale::Spanish, QLocale::Spain), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&translator);
    }
}

void informBox(QWidget* parent, const QString& text, const QString& details) {
    QMessageBox box(QMessageBox::NoIcon, qtText(kApplicationTitle), text, QMessageBox::NoButton, parent);
    box.addButton("Aceptar", QMessageBox::AcceptRole);
    // With empty details the box has no "Show Details" button.
    if (!details.isEmpty()) {
        box.setDetailedText(details);
        // The report has a line per table and per reason: a box wide enough for its lines. (QMessageBox sizes
        // the details from their own height hint; a taller minimum would only clip them.)
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            // The spacer spans every column in a new bottom row, so its 640-pixel width becomes
            // the box's minimum width while adding no height.
            grid->addItem(new QSpacerItem(640, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                          0, 1, grid->columnCount());
        }
    }
    box.exec();
}

// Returns nullopt when the dialog is cancelled. ExistingFile allows one file that already exists,
// and the dialog starts in the last centre document's folder if there is one.
std::optional<std::filesystem::path> QtDialogs::openCentreDocument() {
    QFileDialog dialog(parent_, "Archivo XML");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter("*.xml (*.xml)");
    dialog.setDefaultSuffix("xml");
    if (!state_.centreDocumentPath.empty()) {
        dialog.setDirectory(QFileInfo(toQt(state_.centreDocumentPath)).absolutePath());
    }
    // An accepted dialog with no selected file also counts as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return pathFromQt(dialog.selectedFiles().front());
}

void QtDialogs::inform(const runs::AnsiString& text) {
    informBox(parent_, toQt(text));
}

void QtDialogs::informWithDetails(const runs::AnsiString& text, const std::string& details) {
    informBox(parent_, toQt(text), QString::fromStdString(details));
}

bool QtDialogs::confirm(runs::Question question, const runs::AnsiString& text) {
    QMessageBox box(QMessageBox::Question, toQt(runs::messages::kConfirmTitle), toQt(text),
                    QMessageBox::NoButton, parent_);
    QPushButton* yes = box.addButton("&Si", QMessageBox::YesRole);
    QPushButton* no = box.addButton("&No", QMessageBox::NoRole);
    // With defaultsToNo, Enter answers No. Esc or closing the box makes clickedButton the escape
    // button, never yes, so both count as No.
    box.setDefaultButton(runs::defaultsToNo(question) ? no : yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

bool QtDialogs::chooseTemplate(runs::TemplateChooser& chooser) {
    TPlantillas window(chooser, parent_);
    window.exec();
    // "Continuar" is only enabled for a template of the document; closed on any other, the run is off.
    return chooser.templateIsKnown();
}

// busy_ keeps Qt's override cursor stack balanced. Override cursors stack, so two busy(true) calls
// without the guard would need two restores. With the guard, one busy(false) always ends the wait
// cursor.
void QtDialogs::busy(bool on) {
    if (on == busy_) return;
    busy_ = on;
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void QtDialogs::fail(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, qtText(kApplicationTitle), QString::fromStdString(message),
                    QMessageBox::NoButton, parent_);
    box.addButton("Aceptar", QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace shell
