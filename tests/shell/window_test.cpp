// The window under a real X server (xvfb-run): what only the window does, and the runs through Qt's
// own dialogs answered as a person would answer them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <functional>

#include "platform/locks.h"
#include "platform/user.h"
#include "runs/interface_language.h"
#include "shell/qt/gradient_panel.h"
#include "shell/qt/help.h"
#include "shell/qt/message_box.h"
#include "shell/qt/tcopias.h"
#include "shell/qt/tmform.h"
#include "shell/qt/tplantillas.h"
#include "shell/window_rules.h"
#include "tests/support/centre_fixture.h"
#include "tests/support/school_with_copies.h"

namespace shell::qt {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The sample centre document, taken from the samples folder given at build time; export runs type
// it into the open dialog, and other tests copy it or split it.
const std::string kSample = std::string(TTI_SAMPLES_DIR) + "/centro.xml";

// A control of a window, found by its object name as the window names it.
template <typename Widget>
Widget* control(QWidget& window, const char* name) {
    // findChild searches the whole tree of children, not only the direct ones. When nothing has
    // the name, ADD_FAILURE records a nonfatal failure, so the test goes on, and the null pointer
    // is returned to the caller.
    auto* found = window.findChild<Widget*>(name);
    if (!found) ADD_FAILURE() << "no control " << name;
    return found;
}

// Answers each modal window as it comes up: the open dialog, the chooser, the message boxes.
class Autopilot {
public:
    QString fileToOpen;    // typed as the file name; empty: the open dialog is cancelled
    QString folderToOpen;  // the folder the dialog is in when the name is typed, when set
    // Called with the chooser before the step decides how to leave it, so a test can type a
    // template code or check the chooser's texts.
    std::function<void(TPlantillas&)> onChooser;
    // One entry is pushed into each of these vectors for every message box or report box, in the
    // order the boxes come up, so index i of each vector describes the same box.
    std::vector<QString> messages;
    std::vector<QString> titles;
    // The texts of a box's buttons, leaving out the action-role button that shows the details; a
    // report box records only its one accept button.
    std::vector<QStringList> buttons;
    std::vector<QMessageBox::Icon> icons;
    std::vector<QString> details;
    std::vector<QString> defaults;     // the button Enter would press
    std::vector<bool> linesWhole;      // each box's text as wide as its longest line: no line broken again
    std::vector<int> reportViewLines;  // the lines a report box's view shows at once
    std::function<void(TCopias&)> onCopies;  // the copies dialog is up: what the user does in it
    bool answerYes = false;                  // questions answered "&Si"
    // Holds a fourth entry as well: the text of the label beside the file-name field.
    QStringList fileDialog;                  // title, filters and default suffix of the last open dialog
    QString boxScreenshots;  // when set, each box is saved as "<this>-N.png" (its details open too), the
                             // open dialog as "<this>-abrir.png"

    Autopilot() {
        // The timer checks every 20 ms. A modal dialog runs its own event loop, so the ticks keep
        // coming while a blocking click waits, and that is how the click gets answered. Only one
        // step runs at a time.
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        timer_.start(20);
    }

private:
    void step() {
        // When no modal window is up, or it is not yet shown, nothing happens and the next tick
        // tries again.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // Recorded before the cancel check, so a cancelled dialog still reports what it
            // showed. The two named children belong to Qt's widget-based file dialog.
            fileDialog =
                QStringList{files->windowTitle(), files->nameFilters().join("|"), files->defaultSuffix(),
                            files->findChild<QLabel*>("fileNameLabel")->text()};
            // Rejecting returns to the caller as if the user had cancelled the dialog.
            if (fileToOpen.isEmpty()) return files->reject();
            // Set before the name is typed, so that a bare name, or several quoted names, are
            // found in that folder.
            if (!folderToOpen.isEmpty()) files->setDirectory(folderToOpen);
            // The name goes into the field as a user would type it. The dialog then parses it
            // itself, including a list of quoted names such as the one in the several-files test.
            files->findChild<QLineEdit*>("fileNameEdit")->setText(fileToOpen);
            if (!boxScreenshots.isEmpty()) {
                fs::create_directories(TTI_SCREENSHOT_DIR);
                files->grab().save(QString("%1/%2-abrir.png").arg(TTI_SCREENSHOT_DIR, boxScreenshots));
            }
            // The dialog's own accept slot is called by name, so the dialog reads and checks the
            // typed name the same way it does for a real user.
            QMetaObject::invokeMethod(files, "accept");
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text());
            titles.push_back(box->windowTitle());
            icons.push_back(box->icon());
            details.push_back(box->detailedText());
            // The label of Qt's message box that holds the text; its width is checked against the
            // text's lines.
            const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            int longest = 0;
            // Each line of the text is measured in the label's font. The box counts as whole only
            // when the label is at least as wide as the widest line. For example, with lines of
            // 300 and 420 pixels, a 430-pixel label passes and a 410-pixel one fails, because Qt
            // must have wrapped the second line.
            for (const QString& line : box->text().split('\n'))
                longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
            linesWhole.push_back(label->width() >= longest);
            // Saved while the box is still up, before any button is pressed.
            if (!boxScreenshots.isEmpty()) saveBox(*box);
            // An empty string is stored when the box has no default button.
            defaults.push_back(box->defaultButton() ? box->defaultButton()->text() : QString());
            QStringList texts;
            // For the questions, the escape button is the "No" answer. When answerYes is set, the
            // first button in the box's order is pressed instead, which for these questions is the
            // "yes" button.
            QAbstractButton* answer = box->escapeButton();  // "&No" to a question, unless told otherwise
            if (answerYes && answer) answer = box->buttons().front();
            for (QAbstractButton* b : box->buttons()) {
                // The details toggle is neither listed nor ever pressed as the answer.
                if (box->buttonRole(b) == QMessageBox::ActionRole) continue;  // "Mostrar detalles..."
                texts << b->text();
                // A box with no escape button, such as a plain notice, gets its first listed
                // button pressed.
                if (!answer) answer = b;  // "Aceptar"
            }
            buttons.push_back(texts);
            // The click closes the box, so the code that opened it can go on.
            answer->click();
        } else if (auto* report = qobject_cast<ReportBox*>(modal)) {
            // A report box is recorded in the same vectors as a message box. It has no icon, and
            // its details are the text of its scrolling view.
            messages.push_back(report->text());
            titles.push_back(report->windowTitle());
            icons.push_back(QMessageBox::NoIcon);
            details.push_back(report->view()->toPlainText());
            // The report is shown in a scrolling view, not a wrapped label, so it always counts as
            // whole.
            linesWhole.push_back(true);
            // Integer division of the viewport height by the line spacing. For example, a
            // 340-pixel viewport with 17-pixel lines shows 20 lines.
            reportViewLines.push_back(report->view()->viewport()->height() /
                                      report->view()->fontMetrics().lineSpacing());
            if (!boxScreenshots.isEmpty()) {
                fs::create_directories(TTI_SCREENSHOT_DIR);
                report->grab().save(
                    QString("%1/%2-%3.png").arg(TTI_SCREENSHOT_DIR, boxScreenshots).arg(messages.size()));
            }
            // The first push button found is taken to be the report's accept button. It is
            // recorded both as the default and as the only button.
            const QString accept = report->findChild<QPushButton*>()->text();
            defaults.push_back(accept);
            buttons.push_back({accept});
            // Accepting closes the report and lets the run's code go on.
            report->accept();
        } else if (auto* copies = qobject_cast<TCopias*>(modal)) {
            // What the user does in the dialog, once, outside this timer's handler (a timer does not fire
            // again inside its own handler, and the boxes the action opens need it); then Esc closes it.
            if (copiesBusy_) return;
            // When no action is set, the dialog is closed at once, as Esc would close it.
            if (!onCopies) return copies->reject();
            // Set until the posted action has run, so that ticks arriving before then do not post
            // it again.
            copiesBusy_ = true;
            // The dialog is the context object, so the call is dropped if the dialog is gone
            // before it fires.
            QTimer::singleShot(0, copies, [this, copies, action = std::move(onCopies)] {
                action(*copies);
                copiesBusy_ = false;
            });
            // Cleared on purpose, since a moved-from std::function is left in an unspecified
            // state. After the action, the next tick finds no action and closes the dialog.
            onCopies = nullptr;
        } else if (auto* chooser = qobject_cast<TPlantillas*>(modal)) {
            // The test's action runs first, because whether Continue is enabled depends on what is
            // typed into the chooser.
            if (onChooser) onChooser(*chooser);
            // The chooser is left by Continue when the typed code names a template, and otherwise
            // by Esc.
            if (control<QPushButton>(*chooser, "BitBtnContinuar")->isEnabled()) {
                control<QPushButton>(*chooser, "BitBtnContinuar")->click();
            } else {
                chooser->reject();  // Esc: the only way out while the box names no template
            }
        }
    }
    // Called after this box's text was pushed, so messages.size() already counts it: the first box
    // is saved as "-1", the second as "-2", and so on.
    void saveBox(QMessageBox& box) {
        const QString name = QString("%1/%2-%3").arg(TTI_SCREENSHOT_DIR, boxScreenshots).arg(messages.size());
        fs::create_directories(TTI_SCREENSHOT_DIR);
        box.grab().save(name + ".png");
        // Each action-role button opens the details, and the box is saved again with them open.
        // The box stays that way when it is answered.
        for (QAbstractButton* b : box.buttons()) {
            if (box.buttonRole(b) != QMessageBox::ActionRole) continue;
            b->click();                     // "Mostrar detalles..."
            // Thirty rounds of processing events with a 20 ms sleep between them, about 600 ms in
            // all, give the resized box time to lay out before it is grabbed.
            for (int i = 0; i < 30; ++i) {  // let the box settle at its new size
                QApplication::processEvents();
                QThread::msleep(20);
            }
            box.grab().save(name + "-detalles.png");
        }
    }
    // Stops when the Autopilot is destroyed, so it answers boxes only within the scope where it is
    // declared.
    QTimer timer_;
    bool copiesBusy_ = false;
};

// A temporary folder holding a work folder and a program folder. dir is declared first, so it
// already exists when the two paths below are built from it.
struct WindowFixture {
    TempDir dir;
    fs::path work = dir / "TTEMP";
    fs::path programFolder = dir / "bin";
    WindowFixture() {
        fs::create_directory(work);
        fs::create_directory(programFolder);
    }
    // The outcome file, kept in the program folder, that the embedded runs write at close.
    fs::path ini() const { return programFolder / "Tavelino.ini"; }
};

// Saves a picture of the widget under the screenshot folder given at build time, creating the
// folder when needed.
void saveScreenshot(QWidget& widget, const char* name) {
    fs::create_directories(TTI_SCREENSHOT_DIR);
    widget.grab().save(QString("%1/%2.png").arg(TTI_SCREENSHOT_DIR, name));
}

// Three argument lists that the window treats as standalone: none, only a mode, and a mode
// followed by two more arguments. Each gets a fresh fixture, so no outcome file can carry over
// between cases.
TEST(Window, StandaloneShowsBothDirectionsAndWritesNothingAtClose) {
    for (const QStringList& args :
         {QStringList{}, QStringList{"exportar"}, QStringList{"exportar", "1", "x"}}) {
        WindowFixture f;
        TMForm form(args, f.work, f.programFolder);
        form.show();
        EXPECT_EQ(form.windowTitle(), "Exportar e importar datos entre Tavelino e ITACA");
        // The window's exact size, in pixels, in standalone mode.
        EXPECT_EQ(form.size(), QSize(632, 266));
        EXPECT_TRUE(control<QWidget>(form, "Draw3D2")->isVisible());
        EXPECT_TRUE(control<QWidget>(form, "Draw3D3")->isVisible());
        EXPECT_TRUE(control<QWidget>(form, "Draw3D1")->isVisible());
        EXPECT_FALSE(control<QListWidget>(form, "ListBoxPlanti")->isVisible());
        EXPECT_EQ(control<QPushButton>(form, "BExportar")->text(), "Aceptar");
        EXPECT_EQ(control<QPushButton>(form, "BImportar")->text(), "Aceptar");
        EXPECT_EQ(control<QPushButton>(form, "BClose")->text(), "&Salir");
        EXPECT_EQ(control<QPushButton>(form, "Button1")->text(), "F1 Ayuda");
        EXPECT_EQ(control<QComboBox>(form, "ComboBoxValCast")->currentText(), "VALENCIÁ");
        EXPECT_EQ(control<QComboBox>(form, "ComboBoxValCast")->itemText(1), "CASTELLANO");
        EXPECT_EQ(helpContextOf(control<QPushButton>(form, "BExportar")), 3);
        EXPECT_EQ(helpContextOf(control<QPushButton>(form, "BClose")), 3);
        EXPECT_EQ(helpContextOf(control<QComboBox>(form, "ComboBoxValCast")), 1);
        EXPECT_EQ(helpContextOf(control<QPushButton>(form, "Button1")), 1);
        EXPECT_EQ(helpContextOf(control<QLabel>(form, "Label1")), 1);
        // Only the run with no arguments is saved as a screenshot.
        if (args.isEmpty()) saveScreenshot(form, "standalone");
        form.close();
        // A standalone window writes no outcome file when it closes.
        EXPECT_FALSE(fs::exists(f.ini()));
    }
}

TEST(Window, EmbeddedModeShowsTheRequestedPanelAndReportsAtClose) {
    // A mode word and the panels it should leave visible. The mode matches in any letter case, and
    // an unknown word shows both panels.
    struct Case {
        QStringList args;
        bool exportVisible, importVisible;
    };
    const Case cases[] = {
        {{"EXPORTAR", "zz"}, true, false}, {{"Importar", "1"}, false, true}, {{"otra", "1"}, true, true}};
    for (const Case& c : cases) {
        WindowFixture f;
        // An outcome file that already exists with another section, written with CRLF line ends;
        // at close the other section is kept and only the value is replaced.
        writeBytes(f.ini(), "[Tavelino]\r\nVersion=5\r\n[Transformadores]\r\nTransformado=1\r\n");
        TMForm form(c.args, f.work, f.programFolder);
        form.show();
        EXPECT_TRUE(form.state().embedded);
        EXPECT_FALSE(form.isEmbeddedInHost());  // no window has these handles: a top-level window
        EXPECT_EQ(control<QWidget>(form, "Draw3D2")->isVisible(), c.exportVisible);
        EXPECT_EQ(control<QWidget>(form, "Draw3D3")->isVisible(), c.importVisible);
        if (!c.importVisible) {
            // When only the export panel shows, it takes the full width of the window.
            EXPECT_EQ(control<QWidget>(form, "Draw3D2")->width(), 632);
        }
        form.close();
        EXPECT_EQ(readBytes(f.ini()), "[Tavelino]\r\nVersion=5\r\n[Transformadores]\r\nTransformado=0\r\n");
    }
}

TEST(Window, AnOutcomeFileThatCannotBeWrittenIsReportedAndTheWindowClosesAllTheSame) {
    WindowFixture f;
    // The program folder does not exist, so the outcome file cannot be written when the window
    // closes.
    TMForm form({"exportar", "zz"}, f.work, f.dir / "no-such-folder");
    form.show();
    bool closed = false;
    QObject::connect(&form, &TMForm::closed, [&] { closed = true; });
    // Created before close, so the box that reports the failure during close is answered.
    Autopilot pilot;
    form.close();
    ASSERT_EQ(pilot.messages.size(), 1u);
    EXPECT_TRUE(pilot.messages[0].contains("Tavelino.ini")) << pilot.messages[0].toStdString();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(form.isVisible());
}

// Clicks exportar's "Aceptar" on the sample school, with `plantilla` typed into the chooser.
void exportSample(TMForm& form, Autopilot& pilot, const char* plantilla) {
    // The click below blocks until every box of the run has been answered, including the open
    // dialog, the chooser and the final report.
    pilot.fileToOpen = QString::fromStdString(kSample);
    pilot.onChooser = [plantilla](TPlantillas& chooser) {
        control<QComboBox>(chooser, "ComboBoxPlantilla")->setEditText(plantilla);
    };
    control<QPushButton>(form, "BExportar")->click();
}

// The sample run in embedded mode ends with the report box and then closes the window. With no
// outcome file beforehand, the file holds only its one section, set to 1.
TEST(Window, AnEmbeddedRunThatFinishesWritesOneAndClosesTheWindow) {
    WindowFixture f;
    TMForm form({"exportar", "zz"}, f.work, f.programFolder);
    form.show();
    Autopilot pilot;
    exportSample(form, pilot, "PL2");
    ASSERT_FALSE(pilot.messages.empty());
    EXPECT_EQ(pilot.messages.back(), "Proceso finalizado");
    EXPECT_EQ(pilot.titles.back(), "TransTavelinoItaca");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.state().templateCode.toUtf8(), "PL2");
    // After the run, the template list holds three entries.
    EXPECT_EQ(control<QListWidget>(form, "ListBoxPlanti")->count(), 3);
    EXPECT_EQ(readBytes(f.ini()), "[Transformadores]\r\nTransformado=1\r\n");
    EXPECT_TRUE(fs::exists(f.work / "DIASHORAST.DBF"));
}

TEST(Window, ACancelledOpenDialogInEmbeddedModeWritesMinusOneAndCloses) {
    WindowFixture f;
    TMForm form({"exportar", "zz"}, f.work, f.programFolder);
    form.show();
    Autopilot pilot;
    // No file name is set, so the open dialog is cancelled. The only box is the one saying there
    // is no file, and the outcome is -1.
    control<QPushButton>(form, "BExportar")->click();
    EXPECT_EQ(pilot.messages, (std::vector<QString>{"No existe archivo"}));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(readBytes(f.ini()), "[Transformadores]\r\nTransformado=-1\r\n");
}

// A standalone run stays open after it finishes, with both direction buttons disabled.
TEST(Window, AFinishedStandaloneRunDisablesBothDirections) {
    WindowFixture f;
    TMForm form({}, f.work, f.programFolder);
    form.show();
    Autopilot pilot;
    pilot.fileToOpen = QString::fromStdString(kSample);
    pilot.boxScreenshots = "exportar";
    // The data language is set to Spanish before the run; the window's state should keep that
    // choice afterwards.
    control<QComboBox>(form, "ComboBoxValCast")->setEditText("CASTELLANO");
    control<QPushButton>(form, "BExportar")->click();
    // The entries recorded from the open dialog: its title, its filters joined by "|", its default
    // suffix, and the label of its name field.
    EXPECT_EQ(pilot.fileDialog, (QStringList{"Archivo XML", "*.xml (*.xml)|Documentos comprimidos (*.xml.gz)",
                                             "xml", "&Nombre de fichero:"}));
    ASSERT_EQ(pilot.messages.size(), 2u);  // the several-templates question and the end
    EXPECT_EQ(pilot.titles[0], "Confirmación");
    EXPECT_EQ(pilot.icons[0], QMessageBox::Question);
    EXPECT_EQ(pilot.buttons[0], (QStringList{"&Si", "&No"}));
    // The question opens with a line indented by 23 spaces.
    EXPECT_TRUE(pilot.messages[0].startsWith(QString(23, ' ') + "!!! I M P O R T A N T E !!!"));
    EXPECT_TRUE(pilot.linesWhole[0]);  // the question's six lines break only where its text does
    EXPECT_EQ(pilot.buttons[1], (QStringList{"Aceptar"}));
    EXPECT_EQ(pilot.icons[1], QMessageBox::NoIcon);
    EXPECT_EQ(pilot.messages.back(), "Proceso finalizado");
    EXPECT_TRUE(pilot.details.back().startsWith("TransTavelinoItaca: exportar"))
        << pilot.details.back().toStdString();
    EXPECT_TRUE(pilot.details.back().contains("DIASHORAST: 42 filas"));
    ASSERT_GE(pilot.details.back().count('\n'), 20);
    // The report view is tall enough to show at least twenty lines at once.
    EXPECT_GE(pilot.reportViewLines.back(), 20);  // a long report: twenty lines at once, at least
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(control<QPushButton>(form, "BExportar")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(form, "BImportar")->isEnabled());
    EXPECT_EQ(form.state().languageChoice.toUtf8(), "CASTELLANO");
    form.close();
}

// Nothing is written for a template the document does not have, nor for a partial document unless the
// user says so: "&No" is the default of that question.
TEST(Window, AnUnknownTemplateOrAnIncompleteDocumentIsRefusedInEmbeddedMode) {
    {
        // PL9 is not one of the sample's templates, so Continue stays disabled and the autopilot
        // leaves the chooser with Esc. No box comes up, the outcome is -1, and the work folder
        // stays empty.
        WindowFixture f;
        TMForm form({"exportar", "zz"}, f.work, f.programFolder);
        form.show();
        Autopilot pilot;
        exportSample(form, pilot, "PL9");
        EXPECT_TRUE(pilot.messages.empty());
        EXPECT_EQ(readBytes(f.ini()), "[Transformadores]\r\nTransformado=-1\r\n");
        EXPECT_TRUE(snapshot(f.work).empty());
    }
    WindowFixture f;
    // A centre document holding only one teacher; the question names the three sections it lacks.
    writeBytes(f.dir / "parcial.xml",
               centreDocument("<docentes><docente apellido1=\"A\" documento=\"1\"/></docentes>"));
    TMForm form({"exportar", "zz"}, f.work, f.programFolder);
    form.show();
    Autopilot pilot;
    pilot.fileToOpen = QString::fromStdString((f.dir / "parcial.xml").string());
    pilot.boxScreenshots = "documento-incompleto";
    control<QPushButton>(form, "BExportar")->click();
    ASSERT_EQ(pilot.messages.size(), 1u);
    EXPECT_TRUE(pilot.messages[0].startsWith(
        "El documento de centro no contiene: plantillas horarias, materias, grupos."));
    EXPECT_EQ(pilot.titles[0], "Confirmación");
    // The autopilot answers with the escape button, which here is also the default, so the refusal
    // writes -1 and leaves the work folder empty.
    EXPECT_EQ(pilot.defaults[0], "&No");
    EXPECT_EQ(readBytes(f.ini()), "[Transformadores]\r\nTransformado=-1\r\n");
    EXPECT_TRUE(snapshot(f.work).empty());
}

TEST(Window, BothDirectionsRunInTheWindow) {
    WindowFixture f;
    // A copy of the sample in the temporary folder, so the import's result file is written beside
    // it and not among the samples.
    fs::copy_file(kSample, f.dir / "centro.xml");
    {
        TMForm form({}, f.work, f.programFolder);
        form.show();
        Autopilot pilot;
        pilot.fileToOpen = QString::fromStdString((f.dir / "centro.xml").string());
        control<QPushButton>(form, "BExportar")->click();
        ASSERT_EQ(pilot.messages.back(), "Proceso finalizado");
        form.close();
    }
    // The import reads this table from the work folder, alongside what the export left there.
    fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", f.work / "SOLUC.DBF");
    // A second window, embedded in import mode, which closes when its run ends.
    TMForm form({"importar", "zz"}, f.work, f.programFolder);
    form.show();
    Autopilot pilot;
    pilot.fileToOpen = QString::fromStdString((f.dir / "centro.xml").string());
    control<QPushButton>(form, "BImportar")->click();
    ASSERT_GE(pilot.messages.size(), 2u);
    EXPECT_EQ(pilot.messages.front(),
              "Deberá Abrir el fichero XML de ITACA,\r\ndesde el cual realizó la Importación a Tavelino");
    EXPECT_EQ(pilot.messages.back(), "Proceso finalizado");
    EXPECT_FALSE(form.isVisible());
    // The result file is named after the opened document with a fixed prefix in front.
    EXPECT_TRUE(fs::exists(f.dir / "ResultadoTavelinocentro.xml"));
    EXPECT_EQ(readBytes(f.ini()), "[Transformadores]\r\nTransformado=1\r\n");
}

// Both runs and the copies in Valencian, every box read back: the same steps as the Spanish ones.
TEST(Window, BothRunsAndTheCopiesSpeakValencianInEveryBox) {
    // Switches the interface language and Qt's own translations for the whole application. Both
    // are set back to Spanish at the end of the test, so later tests see Spanish.
    runs::useInterfaceLanguage(runs::InterfaceLanguage::Valencian);
    useQtTranslations();  // Qt's own dialogs in Catalan, as the program starts
    WindowFixture f;
    fs::copy_file(kSample, f.dir / "centro.xml");
    {
        TMForm form({}, f.work, f.programFolder);
        form.show();
        Autopilot pilot;
        pilot.fileToOpen = QString::fromStdString((f.dir / "centro.xml").string());
        pilot.boxScreenshots = "exportar-va";
        pilot.onChooser = [](TPlantillas& chooser) {
            EXPECT_EQ(chooser.windowTitle(), "Plantilles horàries");
            EXPECT_EQ(control<QPushButton>(chooser, "BitBtnContinuar")->text(), "Continua");
            EXPECT_EQ(control<QLabel>(chooser, "Label1")->text(), "HORES");
            saveScreenshot(chooser, "exportar-va-chooser");
        };
        control<QPushButton>(form, "BExportar")->click();
        EXPECT_EQ(pilot.fileDialog,
                  (QStringList{"Fitxer XML", "*.xml (*.xml)|Documents comprimits (*.xml.gz)", "xml",
                               "&Nom de fitxer:"}));
        ASSERT_EQ(pilot.messages.size(), 2u);
        EXPECT_EQ(pilot.titles[0], "Confirmació");
        EXPECT_EQ(pilot.buttons[0], (QStringList{"&Sí", "&No"}));
        EXPECT_TRUE(pilot.messages[0].contains("RECOMANEM IMPORTAR NOMÉS"))
            << pilot.messages[0].toStdString();
        EXPECT_TRUE(pilot.linesWhole[0]);
        EXPECT_EQ(pilot.messages[1], "Procés finalitzat");
        EXPECT_EQ(pilot.buttons[1], (QStringList{"D'acord"}));
        EXPECT_TRUE(pilot.details[1].contains("DIASHORAST: 42 files"));
        form.close();
    }
    // The import step needs this table in the work folder.
    fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", f.work / "SOLUC.DBF");
    {
        TMForm form({}, f.work, f.programFolder);
        form.show();
        Autopilot pilot;
        pilot.fileToOpen = QString::fromStdString((f.dir / "centro.xml").string());
        pilot.boxScreenshots = "importar-va";
        pilot.onChooser = [](TPlantillas& chooser) {
            EXPECT_EQ(control<QLabel>(chooser, "Label9")->text(), "EXPORTACIÓ A ITACA");
        };
        control<QPushButton>(form, "BImportar")->click();
        ASSERT_EQ(pilot.messages.size(), 2u);
        EXPECT_EQ(pilot.messages[0],
                  "Haureu d'obrir el fitxer XML d'ITACA\r\ndes del qual vau fer la importació a Tavelino");
        EXPECT_EQ(pilot.messages[1], "Procés finalitzat");
        EXPECT_TRUE(pilot.details[1].contains("Document d'importació"));
        form.close();
    }
    // A school whose work folder already holds backup copies. The first copy in the list is the
    // one going towards the other system.
    SchoolWithCopies school;
    TMForm form({}, school.work, f.programFolder);
    form.show();
    Autopilot pilot;
    pilot.boxScreenshots = "copias-restaurar-va";
    pilot.onCopies = [](TCopias& copies) {
        EXPECT_EQ(copies.windowTitle(), "Còpies de seguretat");
        EXPECT_EQ(control<QLabel>(copies, "LabelInforme")->text(), "Informe de la còpia seleccionada:");
        EXPECT_EQ(control<QPushButton>(copies, "BCerrar")->text(), "&Tanca");
        EXPECT_TRUE(
            control<QListWidget>(copies, "ListBoxCopias")->item(0)->text().contains("De Tavelino a ITACA"));
        saveScreenshot(copies, "copias-va");
        // The question this click opens is answered with the escape button, so nothing is
        // restored.
        control<QPushButton>(copies, "BRestaurar")->click();  // "&No"
    };
    control<QPushButton>(form, "BCopias")->click();
    ASSERT_EQ(pilot.messages.size(), 1u);
    EXPECT_EQ(pilot.titles[0], "Confirmació");
    EXPECT_TRUE(pilot.messages[0].startsWith("Es restaurarà la còpia del "))
        << pilot.messages[0].toStdString();
    form.close();
    runs::useInterfaceLanguage(runs::InterfaceLanguage::Spanish);
    useQtTranslations();
}

// Several files of one school picked at once, typed as the dialog takes them, in any order: read as one
// document in the order of their names, in both directions.
TEST(Window, SeveralFilesPickedAtOnceAreReadAsOneDocument) {
    WindowFixture f;
    // The sample is split into three part files in the temporary folder.
    const std::vector<fs::path> parts = splitCentreDocument(kSample, f.dir.path(), 5);
    ASSERT_EQ(parts.size(), 3u);
    fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", f.work / "SOLUC.DBF");
    for (const char* button : {"BExportar", "BImportar"}) {
        SCOPED_TRACE(button);
        // A fresh window for each direction.
        TMForm form({}, f.work, f.programFolder);  // a finished run leaves the window's buttons disabled
        form.show();
        Autopilot pilot;
        // The dialog is moved to the parts' folder first, so the bare quoted names are found
        // there.
        pilot.folderToOpen = QString::fromStdString(f.dir.path().string());
        // The names are typed out of order, quoted and separated by spaces. The window's state
        // should still list the parts in the order of their names.
        pilot.fileToOpen = "\"parte3.xml\" \"parte1.xml\" \"parte2.xml\"";
        pilot.boxScreenshots = QString("varios-archivos-") + button;
        control<QPushButton>(form, button)->click();
        ASSERT_EQ(pilot.messages.back(), "Proceso finalizado");
        EXPECT_EQ(form.state().centreDocuments, parts);
        const std::string report = pilot.details.back().toStdString();
        // The report names the parts in the order they were read; the first part holds the
        // timetable templates.
        EXPECT_NE(report.find("Documento de centro leído de 3 archivos, en este orden:\n  \"" +
                              platform::shown(parts[0]) + "\": plantillas_horario"),
                  std::string::npos)
            << report;
        form.close();
    }
    // The import's result file is named after the first part.
    EXPECT_TRUE(fs::exists(f.dir / "ResultadoTavelinoparte1.xml"));
}

TEST(Window, AFailedRunShowsTheErrorAndKeepsEverythingOpen) {
    WindowFixture f;
    // Unset at once after the click, so that later file operations in this test and in later tests
    // are not affected.
    platform::FileOperations::arm(3, 0);  // the first file operation after taking the work folder fails
    TMForm form({"exportar", "zz"}, f.work, f.programFolder);
    form.show();
    Autopilot pilot;
    pilot.fileToOpen = QString::fromStdString(kSample);
    control<QPushButton>(form, "BExportar")->click();
    platform::FileOperations::disarm();
    ASSERT_EQ(pilot.messages.size(), 1u);
    EXPECT_TRUE(pilot.messages[0].contains("TTEMP")) << pilot.messages[0].toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(control<QPushButton>(form, "BExportar")->isEnabled());
    // The window sets its wait cursor back even when the run fails.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    form.close();
}

TEST(Window, HelpSaysPlainlyWhenItsFileIsMissing) {
    WindowFixture f;
    // Points help at the empty program folder, so the help file cannot be found.
    setHelpFolder(f.programFolder);
    TMForm form({}, f.work, f.programFolder);
    form.show();
    // This one pilot answers the boxes of both windows below, so the Valencian window's box is
    // recorded at index 1.
    Autopilot pilot;
    control<QPushButton>(form, "Button1")->click();
    ASSERT_EQ(pilot.messages.size(), 1u);
    EXPECT_TRUE(pilot.messages[0].contains("ITACA.chm"));
    form.close();

    // In Valencian, the Valencian help, said in Valencian.
    runs::useInterfaceLanguage(runs::InterfaceLanguage::Valencian);
    TMForm valencian({}, f.work, f.programFolder);
    valencian.show();
    control<QPushButton>(valencian, "Button1")->click();
    ASSERT_EQ(pilot.messages.size(), 2u);
    // In Valencian, the help file name carries a "-va" suffix before its extension.
    EXPECT_EQ(pilot.messages[1].toStdString(), "No es troba el fitxer de l'ajuda \"" +
                                                   platform::shown(f.programFolder / "ITACA-va.chm") + "\".");
    valencian.close();
    runs::useInterfaceLanguage(runs::InterfaceLanguage::Spanish);
}

TEST(Window, TheChooserWindowShowsItsModel) {
    TempDir dir;
    // Two templates, PL1 and PL2; only PL2 has a session.
    const auto doc = loadCentre(
        dir,
        templates("<plantilla_horario codigo=\"PL1\" descripcion_val=\"Matí\" descripcion_cas=\"Mañana\" "
                  "turno=\"M\"/><plantilla_horario codigo=\"PL2\" descripcion_val=\"Vesprada\" "
                  "descripcion_cas=\"Tarde\" turno=\"T\"/>") +
            sessions(session("PL2", "L", "1", "15:00", "15:55")));
    runs::TemplateChooser model(runs::ChooserMode::Normal);
    // With the Valencian data language, the descriptions come from the Valencian attribute, so the
    // first template shows "Matí".
    model.activate(doc, schema::literals::kValencia, nullptr);
    TPlantillas window(model, nullptr);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Plantillas Horarias");
    EXPECT_TRUE(control<QPushButton>(window, "BitBtnContinuar")->isDefault());
    // No completer is set, so typing does not fill in a code the user did not finish.
    EXPECT_EQ(control<QComboBox>(window, "ComboBoxPlantilla")->completer(), nullptr);
    EXPECT_EQ(control<QComboBox>(window, "ComboBoxPlantilla")->count(), 2);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    auto* nombre = window.findChild<QLabel*>("LabelNombre");
    auto* turno = window.findChild<QLabel*>("LabelTurno");
    auto* sessionsBox = window.findChild<QListWidget*>("ListBox1");
    EXPECT_EQ(nombre->text(), "Matí");
    auto* note = window.findChild<QLabel*>("LabelAviso");
    // "PL" is only a prefix of the codes, so Continue is disabled and the note asks for a
    // template.
    control<QComboBox>(window, "ComboBoxPlantilla")->setEditText("PL");
    EXPECT_FALSE(control<QPushButton>(window, "BitBtnContinuar")->isEnabled());
    EXPECT_EQ(note->text(), "Escriba o elija una de las plantillas del documento de centro.");
    saveScreenshot(window, "chooser-unknown-template");
    control<QComboBox>(window, "ComboBoxPlantilla")->setEditText("PL2");
    EXPECT_TRUE(control<QPushButton>(window, "BitBtnContinuar")->isEnabled());
    EXPECT_TRUE(note->text().isEmpty());
    EXPECT_EQ(nombre->text(), "Vesprada");
    EXPECT_EQ(turno->text(), "T");
    EXPECT_EQ(sessionsBox->count(), 1);
    // Changing the data language changes the description to the Spanish one, for the same
    // template.
    control<QComboBox>(window, "ComboBoxValCast")->setEditText("CASTELLANO");
    EXPECT_EQ(nombre->text(), "Tarde");
    // Blanks around a typed code do not matter: the chooser shows the template the run will use.
    control<QComboBox>(window, "ComboBoxPlantilla")->setEditText(" PL2 ");
    EXPECT_EQ(nombre->text(), "Tarde");
    EXPECT_EQ(turno->text(), "T");
    EXPECT_EQ(sessionsBox->count(), 1);
    EXPECT_TRUE(control<QPushButton>(window, "BitBtnContinuar")->isEnabled());
    saveScreenshot(window, "chooser");
    window.close();

    // In export mode, the chooser is given a workspace; here the workspace holds an empty
    // DIASHORAST table.
    runs::TemplateChooser exporting(runs::ChooserMode::Export);
    fs::create_directory(dir / "TTEMP");
    workfolder::Workspace workspace(dir / "TTEMP");
    workspace.create(schema::tables::DIASHORAST()).close();
    exporting.activate(doc, schema::literals::kValencia, &workspace);
    TPlantillas exportWindow(exporting, nullptr);
    exportWindow.show();
    // Export mode hides the data language box, and its template box starts empty.
    EXPECT_FALSE(control<QComboBox>(exportWindow, "ComboBoxValCast")->isVisible());
    EXPECT_EQ(exportWindow.findChild<QLabel*>("Label9")->text(), "EXPORTACIÓN A ITACA");
    EXPECT_EQ(control<QComboBox>(exportWindow, "ComboBoxPlantilla")->currentText(), "");
    saveScreenshot(exportWindow, "chooser-export");
    exportWindow.close();
    // Called after the window closes, to end what activate started.
    exporting.finish();
}

// The real program, embedded in a host window, must become the host's child in the X server's eyes.
std::string childOf(WId host, const std::string& title) {
    // Lists the windows under the host with xwininfo, waiting up to five seconds.
    QProcess xwininfo;
    xwininfo.start("xwininfo", {"-tree", "-id", QString::number(host)});
    xwininfo.waitForFinished(5000);
    // Returns the first word of the first line that holds the title, which is the child window's
    // id as xwininfo prints it, or an empty string when no line holds the title.
    for (const QString& line : QString::fromUtf8(xwininfo.readAllStandardOutput()).split('\n')) {
        if (line.contains(QString::fromStdString(title)))
            return line.trimmed().section(' ', 0, 0).toStdString();
    }
    return "";
}

// The host reads the outcome file however the program ends: with no display at all, it reads -1.
TEST(Window, TheCopiesButtonSitsInTheStripAfterHelp) {
    WindowFixture f;
    TMForm form({}, f.work, f.programFolder);
    form.show();
    auto* copias = control<QPushButton>(form, "BCopias");
    auto* help = control<QPushButton>(form, "Button1");
    // The ellipsis in the text is a single Unicode character, not three dots.
    EXPECT_EQ(copias->text(), "&Copias…");
    EXPECT_EQ(copias->parentWidget(), control<QWidget>(form, "Draw3D1"));
    EXPECT_TRUE(copias->isVisible());
    EXPECT_LT(control<QLabel>(form, "Label1")->geometry().right(), copias->geometry().left());
    EXPECT_LT(copias->geometry().right(), help->geometry().left());
    // The focus chain runs from help, to copies, to the close button.
    EXPECT_EQ(help->nextInFocusChain(), copias);
    EXPECT_EQ(copias->nextInFocusChain(), control<QPushButton>(form, "BClose"));
    EXPECT_EQ(helpContextOf(copias), kHelpCopies);
    // No other button's text holds "&C" in either case, so the Alt key with C reaches only the
    // copies button.
    for (const char* other : {"BExportar", "BImportar", "Button1", "BClose"}) {  // no mnemonic clashes
        EXPECT_FALSE(control<QPushButton>(form, other)->text().contains("&C", Qt::CaseInsensitive)) << other;
    }
    // In both embedded modes the copies button also shows.
    for (const QStringList& args : {QStringList{"exportar", "zz"}, QStringList{"importar", "zz"}}) {
        TMForm embedded(args, f.work, f.programFolder);
        embedded.show();
        EXPECT_TRUE(control<QPushButton>(embedded, "BCopias")->isVisible()) << args.join(" ").toStdString();
        embedded.hide();
    }
    form.close();
}

// Every text of the strip and the panels fits its control: nothing cut, nothing overlapping.
void expectTextsFit(TMForm& form) {
    // A size hint within the control's width means its text is not cut off.
    for (const char* name : {"BExportar", "BImportar", "BCopias", "Button1", "BClose"}) {
        auto* button = control<QPushButton>(form, name);
        EXPECT_LE(button->sizeHint().width(), button->width()) << name << " " << button->text().toStdString();
    }
    for (const char* name : {"Label1", "Label9", "LinkIdioma"}) {
        auto* label = control<QLabel>(form, name);
        EXPECT_LE(label->sizeHint().width(), label->width()) << name << " " << label->text().toStdString();
    }
    const QWidget* strip = control<QWidget>(form, "Draw3D1");
    // Starts at -1, so the first control passes when its left edge is at 0 or more. Each later
    // control must begin after the right edge of the one before it.
    int right = -1;
    EXPECT_LE(control<QWidget>(form, "Label1")->geometry().bottom(),
              control<QWidget>(form, "LinkIdioma")->geometry().top());
    for (const char* name : {"LinkIdioma", "BCopias", "Button1", "BClose"}) {
        const QRect at = control<QWidget>(form, name)->geometry();
        EXPECT_GT(at.left(), right) << name;
        EXPECT_LE(at.right(), strip->width()) << name;
        right = at.right();
    }
}

// The language switch under the program's name: what it says, and a click on its link.
QString switchText(TMForm& form) {
    // The label holds its link as HTML; the plain text is what the user reads.
    return QTextDocumentFragment::fromHtml(control<QLabel>(form, "LinkIdioma")->text()).toPlainText();
}

void clickSwitch(TMForm& form) {
    auto* link = control<QLabel>(form, "LinkIdioma");
    // Half the text's width across and half the label's height down, so the press lands on the
    // link text rather than on empty label space beside it.
    const QPoint onText(link->fontMetrics().horizontalAdvance(switchText(form)) / 2, link->height() / 2);
    const QPointF global = link->mapToGlobal(QPointF(onText));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A press and then a release, sent one after the other. The release carries no held
        // buttons, since none stay down after it.
        QMouseEvent event(type, QPointF(onText), global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(link, &event);
    }
}

TEST(Window, TheLanguageSwitchSpeaksValencianAtOnceWithEveryTextInItsControlAndIsRemembered) {
    WindowFixture f;
    // The user's settings folder is removed, so no language remembered by an earlier run affects
    // the start.
    const fs::path settings = platform::userSettingsFolder();
    fs::remove_all(settings);
    TMForm form({}, f.work, f.programFolder);
    form.show();
    EXPECT_EQ(switchText(form), "Programa en valencià");
    expectTextsFit(form);
    clickSwitch(form);

    EXPECT_EQ(runs::interfaceLanguage(), runs::InterfaceLanguage::Valencian);
    EXPECT_EQ(switchText(form), "Programa en castellano");
    EXPECT_EQ(form.windowTitle(), "Exportar i importar dades entre Tavelino i ITACA");
    const std::pair<const char*, const char*> texts[] = {
        {"Label3", "Transformar dades d'ITACA a Tavelino "},
        {"Label9", "Prendre textos en:"},
        {"Label4", "Transformar dades de Tavelino a ITACA"},
    };
    // Label3's expected text ends with a space.
    for (const auto& [name, text] : texts) EXPECT_EQ(control<QLabel>(form, name)->text(), text) << name;
    const std::pair<const char*, const char*> buttons[] = {
        {"BExportar", "D'acord"}, {"BImportar", "D'acord"}, {"BCopias", "&Còpies…"},
        {"Button1", "F1 Ajuda"},  {"BClose", "&Ix"},
    };
    for (const auto& [name, text] : buttons)
        EXPECT_EQ(control<QPushButton>(form, name)->text(), text) << name;
    // The data language is another thing: its box keeps its items and what it holds.
    EXPECT_EQ(control<QComboBox>(form, "ComboBoxValCast")->currentText(), "VALENCIÁ");
    EXPECT_EQ(control<QComboBox>(form, "ComboBoxValCast")->itemText(1), "CASTELLANO");
    expectTextsFit(form);
    saveScreenshot(form, "standalone-va");
    form.close();

    // The next start speaks it, until the user switches back.
    EXPECT_EQ(runs::rememberedInterfaceLanguage(settings), runs::InterfaceLanguage::Valencian);
    // Sets the language back to Spanish, so that only the remembered setting can bring Valencian
    // back at the next start.
    runs::useInterfaceLanguage(runs::InterfaceLanguage::Spanish);
    // Reads the remembered language and applies it, as a start of the program does.
    shell::startInterfaceLanguage();
    TMForm again({}, f.work, f.programFolder);
    again.show();
    EXPECT_EQ(control<QPushButton>(again, "BClose")->text(), "&Ix");
    clickSwitch(again);
    EXPECT_EQ(control<QPushButton>(again, "BClose")->text(), "&Salir");
    EXPECT_EQ(switchText(again), "Programa en valencià");
    // Switching back is remembered as well.
    EXPECT_EQ(runs::rememberedInterfaceLanguage(settings), runs::InterfaceLanguage::Spanish);
    again.close();
    fs::remove_all(settings);
}

TEST(Window, ASwitchThatCannotBeRememberedHoldsForTheRunAndSaysWhy) {
    WindowFixture f;
    const fs::path settings = platform::userSettingsFolder();
    fs::remove_all(settings);
    fs::create_directories(settings.parent_path());
    // An empty file where the settings folder should be, so the choice cannot be saved.
    writeBytes(settings, "");  // a file where the folder should be
    TMForm form({}, f.work, f.programFolder);
    form.show();
    Autopilot pilot;
    clickSwitch(form);
    ASSERT_EQ(pilot.messages.size(), 1u);
    EXPECT_TRUE(pilot.messages[0].contains("TransTavelinoItaca.ini")) << pilot.messages[0].toStdString();
    // The switch still takes effect for this run even though it could not be saved.
    EXPECT_EQ(control<QPushButton>(form, "BClose")->text(), "&Ix");
    runs::useInterfaceLanguage(runs::InterfaceLanguage::Spanish);
    form.close();
    fs::remove_all(settings);
}

TEST(Window, TheCopiesDialogListsTheCopiesWithTheSelectedOnesReport) {
    WindowFixture f;
    TMForm form({}, f.work, f.programFolder);
    form.show();
    Autopilot pilot;
    // With an empty work folder, the list holds a single row of text instead of copies, and
    // restore stays disabled.
    pilot.onCopies = [&](TCopias& copies) {  // none yet
        auto* list = control<QListWidget>(copies, "ListBoxCopias");
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text().toStdString(), runs::noCopiesText(f.work));
        EXPECT_FALSE(control<QPushButton>(copies, "BRestaurar")->isEnabled());
        EXPECT_EQ(copies.windowTitle(), "Copias de seguridad");
        saveScreenshot(copies, "copias-ninguna");
    };
    control<QPushButton>(form, "BCopias")->click();
    form.close();

    SchoolWithCopies school;
    // An empty copy folder with a later stamp than the school's copies, so it lists first, as the
    // newest, and it cannot be restored.
    fs::create_directories(school.work / "CopiasTransTavelinoItaca" / "2099-01-01_00-00-00-exportar");
    TMForm withCopies({}, school.work, f.programFolder);
    withCopies.show();
    pilot.onCopies = [&](TCopias& copies) {
        auto* list = control<QListWidget>(copies, "ListBoxCopias");
        auto* report = control<QPlainTextEdit>(copies, "MemoInforme");
        auto* restore = control<QPushButton>(copies, "BRestaurar");
        const auto expected = runs::backupCopies(school.work);
        // The rows match the library's list of copies, row for row.
        ASSERT_EQ(list->count(), 3);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(list->item(row)->text().toStdString(), expected[static_cast<std::size_t>(row)].row());
        EXPECT_EQ(list->currentRow(), 0);  // the newest, here the incomplete one
        EXPECT_TRUE(list->item(0)->text().contains("no se puede restaurar"));
        EXPECT_FALSE(restore->isEnabled());
        // Choosing a complete copy enables restore and shows that copy's report.
        list->setCurrentRow(1);
        EXPECT_TRUE(restore->isEnabled());
        EXPECT_EQ(report->toPlainText().toStdString(), runs::copyReport(expected[1]));
        EXPECT_TRUE(report->isReadOnly());
        EXPECT_TRUE(restore->isDefault());  // Enter restores, after the question
        saveScreenshot(copies, "copias");
    };
    control<QPushButton>(withCopies, "BCopias")->click();
    // The action ends without restoring, and the autopilot then closes the dialog with Esc.
    EXPECT_TRUE(pilot.messages.empty());  // the dialog closed by Esc: no box, nothing restored
    withCopies.close();
}

TEST(Window, ARestoreFromTheCopiesDialogAsksFirstAndPutsTheCopyBack) {
    WindowFixture f;
    SchoolWithCopies school;
    TMForm form({}, school.work, f.programFolder);
    form.show();
    Autopilot pilot;
    pilot.boxScreenshots = "copias-restaurar";
    const auto before = snapshot(school.work);
    // The first copy in the library's list, the one the dialog selects and restores below.
    const runs::BackupCopy importar = runs::backupCopies(school.work).at(0);

    // Each test action is used once. The restore question is answered with the escape button, so
    // nothing changes.
    pilot.onCopies = [](TCopias& copies) { control<QPushButton>(copies, "BRestaurar")->click(); };
    control<QPushButton>(form, "BCopias")->click();  // "&No"
    ASSERT_EQ(pilot.messages.size(), 1u);
    EXPECT_EQ(pilot.titles[0], "Confirmación");
    EXPECT_TRUE(pilot.messages[0].startsWith(QString::fromStdString(
        "Se va a restaurar la copia del " + importar.when + " (De Tavelino a ITACA).")))
        << pilot.messages[0].toStdString();
    // For each table, the question lists its row count before and after the restore.
    EXPECT_TRUE(pilot.messages[0].contains("  DIASHORAST: 42 filas -> 42 filas"));
    EXPECT_EQ(pilot.defaults[0], "&No");
    EXPECT_EQ(snapshot(school.work), before);

    {  // a table another program holds: its message, and nothing changes
        // A lock on the table, held for this block. Only one box is added, so the lock is reported
        // before any question is asked.
        platform::FileLock held(school.work / "DIASHORAST.DBF", platform::FileLock::For::Replacing);
        pilot.onCopies = [](TCopias& copies) { control<QPushButton>(copies, "BRestaurar")->click(); };
        control<QPushButton>(form, "BCopias")->click();
        ASSERT_EQ(pilot.messages.size(), 2u);
        EXPECT_EQ(pilot.icons[1], QMessageBox::Critical);
        EXPECT_TRUE(pilot.messages[1].contains("otro programa")) << pilot.messages[1].toStdString();
        EXPECT_EQ(snapshot(school.work), before);
    }

    // From here on, questions are answered with the first button, and the restore goes ahead.
    pilot.answerYes = true;
    pilot.onCopies = [&](TCopias& copies) {
        control<QPushButton>(copies, "BRestaurar")->click();
        auto* list = control<QListWidget>(copies, "ListBoxCopias");
        ASSERT_EQ(list->count(), 3);  // the restore kept a copy of its own, now the newest
        EXPECT_TRUE(list->item(0)->text().contains("Restauración"));
        EXPECT_EQ(list->currentRow(), 0);
        saveScreenshot(copies, "copias-restaurada");
    };
    control<QPushButton>(form, "BCopias")->click();
    // The four boxes: the first question, the lock's error, this question, and the final report.
    ASSERT_EQ(pilot.messages.size(), 4u);
    EXPECT_EQ(pilot.messages[3], "Proceso finalizado");
    EXPECT_TRUE(pilot.details[3].startsWith("TransTavelinoItaca: restaurar"));
    const int reportLines = static_cast<int>(pilot.details[3].count('\n'));
    // A short report gets a view at most two lines taller than its text.
    EXPECT_LE(pilot.reportViewLines.back(), reportLines + 2);  // a short report: no needless height
    EXPECT_EQ(readBytes(school.work / "DIASHORAST.DBF"), readBytes(importar.folder / "DIASHORAST.DBF"));
    EXPECT_FALSE(control<QPushButton>(form, "BExportar")->isEnabled());
    EXPECT_TRUE(form.isVisible());
    form.close();
    // Standalone, so the outcome file stays absent even after a restore.
    EXPECT_FALSE(fs::exists(f.ini()));
}

TEST(Window, AFinishedRestoreInEmbeddedModeWritesOneAndClosesTheWindow) {
    WindowFixture f;
    SchoolWithCopies school;
    TMForm form({"importar", "zz"}, school.work, f.programFolder);
    form.show();
    Autopilot pilot;
    // A restore in embedded mode ends the run like an export or import: the window closes and the
    // outcome is 1.
    pilot.answerYes = true;
    pilot.onCopies = [](TCopias& copies) { control<QPushButton>(copies, "BRestaurar")->click(); };
    control<QPushButton>(form, "BCopias")->click();
    ASSERT_EQ(pilot.messages.size(), 2u);
    EXPECT_EQ(pilot.messages[1], "Proceso finalizado");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(readBytes(f.ini()), "[Transformadores]\r\nTransformado=1\r\n");
}

TEST(Window, EmbeddedWithoutADisplayTheProgramWritesMinusOne) {
    WindowFixture f;
    // The real program, built separately, is copied into the fixture's program folder, where it
    // writes its outcome file.
    fs::copy_file(TTI_WINDOW_BINARY, f.programFolder / "TransTavelinoItaca");
    // An outcome of 1 beforehand, so the test can see the program replace it.
    writeBytes(f.ini(), "[Transformadores]\r\nTransformado=1\r\n");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removes every variable that would choose a display or a Qt platform, so the program finds no
    // screen.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString((f.programFolder / "TransTavelinoItaca").string()),
                  {"exportar", "1a2b"});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("no hay pantalla"));
    EXPECT_EQ(readBytes(f.ini()), "[Transformadores]\r\nTransformado=-1\r\n");
}

// A real host window, and the real program embedded in it by passing the host's handle.
TEST(Window, EmbeddedTheProgramBecomesAChildOfTheHostWindow) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "embedding needs an X server";
    for (const char* mode : {"exportar", "importar"}) {
        WindowFixture f;
        fs::copy_file(TTI_WINDOW_BINARY, f.programFolder / "TransTavelinoItaca");
        QWidget host;
        host.setWindowTitle("host");
        host.setGeometry(0, 0, 700, 320);
        host.show();
        QApplication::processEvents();
        QProcess program;
        program.setProgram(QString::fromStdString((f.programFolder / "TransTavelinoItaca").string()));
        // The host's window handle, written in base 16, is passed as the second argument.
        program.setArguments({mode, QString::number(host.winId(), 16)});
        program.start();
        ASSERT_TRUE(program.waitForStarted(5000));
        std::string child;
        // Up to 100 tries, 100 ms apart, about ten seconds in all, for the program's window to
        // show up under the host.
        for (int i = 0; i < 100 && child.empty(); ++i) {
            QThread::msleep(100);
            QApplication::processEvents();
            child = childOf(host.winId(), "Exportar e importar datos entre Tavelino e ITACA");
        }
        ASSERT_FALSE(child.empty()) << mode << ": not a child of the host";
        // A short pause before the screen is saved with ImageMagick's import.
        QThread::msleep(300);
        QProcess::execute("import",
                          {"-window", "root", QString("%1/embedded-%2.png").arg(TTI_SCREENSHOT_DIR, mode)});

        // "&Salir", where the window's own layout puts it.
        TMForm layout({}, f.work, f.programFolder);
        layout.show();
        // The close button's centre, worked out from a local window with the same layout. The
        // click below is sent at that point relative to the embedded child.
        const QPoint salir = control<QPushButton>(layout, "BClose")
                                 ->mapTo(&layout, control<QPushButton>(layout, "BClose")->rect().center());
        layout.hide();
        QProcess::execute("xdotool", {"mousemove", "--window", QString::fromStdString(child),
                                      QString::number(salir.x()), QString::number(salir.y()), "click", "1"});
        // Closing an embedded window writes 0. The process is killed if it is still running, so it
        // does not outlive the test.
        EXPECT_TRUE(program.waitForFinished(10000)) << mode;
        EXPECT_EQ(readBytes(f.ini()), "[Transformadores]\r\nTransformado=0\r\n") << mode;
        if (program.state() != QProcess::NotRunning) program.kill();
    }
}

}  // namespace
}  // namespace shell::qt

int main(int argc, char** argv) {
    // With no display and no platform chosen, the tests run on Qt's offscreen platform. The
    // embedding test then skips, since it needs X.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Qt's own dialogs get their translations before any test runs, as they do at the program's
    // start.
    shell::qt::useQtTranslations();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
