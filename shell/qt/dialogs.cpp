/*
 * Implements runs::Dialogs with Qt widgets parented to the main window. It picks files with Qt's
 * non-native file dialog, shows message boxes through the message_box helpers, runs the template
 * chooser window, and switches a wait cursor. useQtTranslations loads Qt's own translations for
 * the current interface language and replaces whatever it loaded before.
 */
#include "shell/qt/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "runs/interface_language.h"
#include "runs/messages.h"
#include "shell/qt/message_box.h"
#include "shell/qt/text.h"
#include "shell/qt/tplantillas.h"
#include "shell/window_rules.h"
#include "text/translation.h"

namespace shell::qt {

void useQtTranslations() {
    static QTranslator translator;
    // The single static translator is removed before reloading, so a language switch never leaves
    // the previous language installed. If loading fails, no Qt translator stays installed.
    QApplication::removeTranslator(&translator);
    const QLocale locale = runs::interfaceLanguage() == runs::InterfaceLanguage::Valencian
                               ? QLocale(QLocale::Catalan, QLocale::Spain)
                               : QLocale(QLocale::Spanish, QLocale::Spain);
    if (translator.load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&translator);
    }
}

std::vector<std::filesystem::path> QtDialogs::openCentreDocuments() {
    QFileDialog dialog(parent_, qtText(text::tr(words::kOpenTitle)));
    // The non-native dialog is Qt's own widget, so the translator loaded above covers its texts.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({"*.xml (*.xml)", qtText(text::tr(words::kCompressedFilter)) + " (*.xml.gz)"});
    dialog.setDefaultSuffix("xml");
    // The dialog opens in the folder of the first document chosen before, if there is one.
    if (!state_.centreDocuments.empty()) {
        dialog.setDirectory(QFileInfo(toQt(state_.centreDocuments.front())).absolutePath());
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    std::vector<std::filesystem::path> chosen;
    for (const QString& file : dialog.selectedFiles()) chosen.push_back(pathFromQt(file));
    // Cancelling returns an empty list. Otherwise the chosen files come back in the order
    // inNameOrder gives.
    return inNameOrder(std::move(chosen));
}

void QtDialogs::inform(const text::AnsiString& text) {
    informBox(parent_, toQt(text));
}

void QtDialogs::informWithDetails(const text::AnsiString& text, const std::string& details) {
    informBox(parent_, toQt(text), QString::fromStdString(details));
}

bool QtDialogs::confirm(runs::Question question, const text::AnsiString& text) {
    return questionBox(parent_, toQt(runs::messages::confirmTitle()), toQt(text),
                       runs::defaultsToNo(question));
}

bool QtDialogs::chooseTemplate(runs::TemplateChooser& chooser) {
    TPlantillas window(chooser, parent_);
    window.exec();
    // "Continuar" is only enabled for a template of the document; closed on any other, the run is off.
    return chooser.templateIsKnown();
}

void QtDialogs::busy(bool on) {
    // Qt stacks override cursors, so this guard keeps each set paired with exactly one restore
    // even when busy is called twice with the same value.
    if (on == busy_) return;
    busy_ = on;
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void QtDialogs::fail(const std::string& message) {
    errorBox(parent_, QString::fromStdString(message));
}

}  // namespace shell::qt
