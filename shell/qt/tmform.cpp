/*
 * The main window: two coloured panels, one per direction, above a strip with the version, the
 * language link, help, copies and close. Each direction button runs a whole conversion or import
 * with state_ and dialogs_ inside guarded, so no exception reaches Qt. afterRun then copies the
 * state the run left back into the widgets. FormCreate reads the command line. In embedded mode
 * the window may be placed inside a host window, shows only the requested panels and closes after
 * any run that did not fail. On closing it writes resultFlag to the program folder and emits
 * closed.
 */
#include "shell/qt/tmform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/error.h"
#include "shell/controls.h"
#include "shell/qt/embedding.h"
#include "shell/qt/gradient_panel.h"
#include "shell/qt/help.h"
#include "shell/qt/message_box.h"
#include "shell/qt/table_controls.h"
#include "shell/qt/tcopias.h"
#include "shell/qt/text.h"
#include "shell/window_rules.h"
#include "text/text.h"
#include "text/translation.h"
#include "to_itaca/import_run.h"
#include "to_timetable/conversion_run.h"

namespace shell::qt {
namespace {

namespace mw = main_window;

// Title labels wrap, so a long translated title breaks inside its half-width panel instead of
// widening it.
QLabel* titleLabel(const Control& control, QWidget* parent) {
    QLabel* label = qt::label(control, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}

QPushButton* button(const Control& control, QStyle::StandardPixmap icon, QWidget* parent) {
    auto* widget = made<QPushButton>(control, parent);
    widget->setText(qtText(text::tr(control.text)));
    // SP_CustomBase stands for "no icon" here, so standardIcon is not asked for it.
    if (icon != QStyle::SP_CustomBase) widget->setIcon(parent->style()->standardIcon(icon));
    widget->setMinimumWidth(control.width);
    return widget;
}

GradientPanel* panel(const Control& control, const unsigned (&colours)[2], QWidget* parent) {
    auto* widget = new GradientPanel(QColor::fromRgb(colours[0]), QColor::fromRgb(colours[1]), parent);
    widget->setObjectName(qtText(control.name));
    return widget;
}

// The run's handlers are where exceptions stop: none may cross into Qt's event loop.
template <typename Run>
void guarded(runs::Dialogs& dialogs, Run run) {
    // Any exception, standard or not, becomes an error box after the wait cursor is dropped.
    // Because afterRun is inside run, it is skipped after a throw, and the widgets keep their
    // earlier state.
    try {
        run();
    } catch (const std::exception& e) {
        dialogs.busy(false);
        dialogs.fail(e.what());
    } catch (...) {
        dialogs.busy(false);
        dialogs.fail(text::tr(words::kUnexpectedError));
    }
}

}  // namespace

// state_ is declared before dialogs_, so it already exists when dialogs_ takes a reference to it,
// whatever the order of this list.
TMForm::TMForm(const QStringList& arguments, std::filesystem::path workFolder,
               std::filesystem::path programFolder)
    : dialogs_(this, state_), workFolder_(std::move(workFolder)), programFolder_(std::move(programFolder)) {
    setObjectName(qtText(mw::kName));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size is fixed: the layouts below share out mw::kWidth by mw::kHeight, and the window
    // never grows.
    setFixedSize(mw::kWidth, mw::kHeight);
    setHelpContext(this, mw::kHelpContext);
    buildControls();
    FormCreate(arguments);
}

void TMForm::buildControls() {
    Draw3D2 = panel(mw::Draw3D2, mw::kExportColours, this);
    Draw3D3 = panel(mw::Draw3D3, mw::kImportColours, this);
    Draw3D1 = panel(mw::Draw3D1, mw::kStripColours, this);
    // The strip keeps its table height, and the two panels above take the rest.
    Draw3D1->setFixedHeight(mw::Draw3D1.height);

    Label3 = titleLabel(mw::Label3, Draw3D2);
    Label9 = label(mw::Label9, Draw3D2);
    ComboBoxValCast = made<QComboBox>(mw::ComboBoxValCast, Draw3D2);
    ComboBoxValCast->setEditable(true);
    // The user may type any language text, which goes to state_.languageChoice, while the list
    // keeps its two entries.
    ComboBoxValCast->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxValCast->addItem(toQt(schema::literals::kValencia));
    ComboBoxValCast->addItem(toQt(schema::literals::kCastellano));
    // Set before the editTextChanged connection below, so this first value is not written back to
    // state_.
    ComboBoxValCast->setEditText(toQt(state_.languageChoice));
    ComboBoxValCast->setMinimumWidth(mw::ComboBoxValCast.width);
    BExportar = button(mw::BExportar, QStyle::SP_DialogOkButton, Draw3D2);

    auto* left = new QVBoxLayout(Draw3D2);
    left->addWidget(Label3);
    left->addStretch();
    auto* language = new QHBoxLayout;
    language->addWidget(Label9);
    language->addWidget(ComboBoxValCast);
    language->addStretch();
    left->addLayout(language);
    left->addStretch();
    auto* exportRow = new QHBoxLayout;
    exportRow->addStretch();
    exportRow->addWidget(BExportar);
    left->addLayout(exportRow);

    Label4 = titleLabel(mw::Label4, Draw3D3);
    BImportar = button(mw::BImportar, QStyle::SP_DialogOkButton, Draw3D3);
    auto* right = new QVBoxLayout(Draw3D3);
    right->addWidget(Label4);
    right->addStretch();
    auto* importRow = new QHBoxLayout;
    importRow->addStretch();
    importRow->addWidget(BImportar);
    right->addLayout(importRow);

    Label1 = label(mw::Label1, Draw3D1);
    Label1->setStyleSheet(
        QString("color: %1; font-weight: bold;").arg(QColor::fromRgb(mw::kVersionColour).name()));
    LinkIdioma = label(mw::LinkIdioma, Draw3D1);
    LinkIdioma->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LinkIdioma->setFocusPolicy(Qt::StrongFocus);
    ListBoxPlanti = made<QListWidget>(mw::ListBoxPlanti, Draw3D1);
    // The hidden list is still refilled by afterRun from state_.sessionList.
    ListBoxPlanti->hide();
    Button1 = button(mw::Button1, QStyle::SP_CustomBase, Draw3D1);
    BCopias = button(mw::BCopias, QStyle::SP_CustomBase, Draw3D1);
    BClose = button(mw::BClose, QStyle::SP_DialogCloseButton, Draw3D1);
    auto* bottom = new QHBoxLayout(Draw3D1);
    bottom->setContentsMargins(mw::Label1.x, mw::Label1.y, mw::Label1.x, mw::Label1.y);
    auto* name = new QVBoxLayout;
    // The margins and the gap between Label1 and LinkIdioma come from the table's coordinates.
    // Example: a link at y 40 under a label at y 10 and 20 high leaves a 10-pixel gap.
    name->setSpacing(mw::LinkIdioma.y - mw::Label1.y - mw::Label1.height);
    name->addWidget(Label1);
    name->addWidget(LinkIdioma);
    bottom->addLayout(name);
    bottom->addStretch();
    bottom->addWidget(ListBoxPlanti);
    bottom->addWidget(BCopias);
    bottom->addWidget(Button1);
    bottom->addWidget(BClose);

    auto* panels = new QHBoxLayout;
    panels->setSpacing(0);
    panels->addWidget(Draw3D2, 1);  // halves, whatever their texts' lengths
    panels->addWidget(Draw3D3, 1);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addLayout(panels, 1);
    window->addWidget(Draw3D1);

    connect(BExportar, &QPushButton::clicked, this, [this] { BExportarClick(); });
    connect(BImportar, &QPushButton::clicked, this, [this] { BImportarClick(); });
    connect(BClose, &QPushButton::clicked, this, &QWidget::close);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BCopias, &QPushButton::clicked, this, [this] { BCopiasClick(); });
    connect(LinkIdioma, &QLabel::linkActivated, this, [this] { LinkIdiomaClick(); });
    setTabOrder(Button1, BCopias);
    setTabOrder(BCopias, BClose);
    setTabOrder(BClose, LinkIdioma);
    // Every edit, typed or chosen, is stored in state_ at once, so the next run is given it.
    connect(ComboBoxValCast, &QComboBox::editTextChanged, this,
            [this](const QString& text) { state_.languageChoice = fromQt(text); });
    installHelpKey(this);
    // Construction and a language switch set the texts through the same path.
    retranslate();
}

void TMForm::retranslate() {
    setWindowTitle(qtText(text::tr(mw::kCaption)));
    for (const auto& [widget, control] : {std::pair<QLabel*, const Control&>{Label3, mw::Label3},
                                          {Label9, mw::Label9},
                                          {Label4, mw::Label4}}) {
        widget->setText(qtText(text::tr(control.text)));
    }
    for (const auto& [widget, control] : {std::pair<QPushButton*, const Control&>{BExportar, mw::BExportar},
                                          {BImportar, mw::BImportar},
                                          {BCopias, mw::BCopias},
                                          {Button1, mw::Button1},
                                          {BClose, mw::BClose}}) {
        widget->setText(qtText(text::tr(control.text)));
    }
    // Escaping makes characters such as & or < in the language text show literally. The href value
    // is never read: any activation switches the language.
    LinkIdioma->setText(
        QString("<a href=\"idioma\">%1</a>").arg(qtText(languageSwitchText()).toHtmlEscaped()));
}

void TMForm::FormCreate(const QStringList& arguments) {
    // resultFlag starts at 0, and closeEvent writes whatever value it has by then.
    state_.resultFlag = 0;
    std::vector<std::string> words;
    for (const QString& argument : arguments) words.push_back(argument.toStdString());
    const StartMode mode = startModeOf(words);
    // Without embedded mode the window stays standalone, with both panels shown and
    // state_.embedded false.
    if (!mode.embedded) return;
    state_.embedded = true;
    // embeddedInHost_ records the result of embedInto. The host id from the command line is cast
    // to Qt's window id.
    if (mode.host) embeddedInHost_ = embedInto(*this, static_cast<WId>(*mode.host));
    Draw3D2->setVisible(mode.showExport);
    Draw3D3->setVisible(mode.showImport);
}

void TMForm::BExportarClick() {
    guarded(dialogs_,
            [this] { afterRun(to_timetable::runConversion(state_, dialogs_, workFolder_).outcome); });
}

void TMForm::BImportarClick() {
    guarded(dialogs_, [this] { afterRun(to_itaca::runImport(state_, dialogs_, workFolder_).outcome); });
}

void TMForm::Button1Click() {
    showHelp(this, 0);
}

void TMForm::BCopiasClick() {
    TCopias window(state_, workFolder_, this);
    window.exec();
    // A finished restore is handled like a finished run, so in embedded mode the window closes.
    if (window.restored()) afterRun(runs::RunOutcome::Finished);
}

void TMForm::LinkIdiomaClick() {
    std::string unkept;  // the switch holds all the same: only remembering it failed
    try {
        switchInterfaceLanguage();
    } catch (const std::exception& e) {
        unkept = e.what();
    }
    // Qt's translations and the window's texts are refreshed even if remembering the choice threw.
    // The error box comes last, so it appears in the new language.
    useQtTranslations();
    retranslate();
    if (!unkept.empty()) dialogs_.fail(unkept);
}

void TMForm::afterRun(runs::RunOutcome outcome) {
    {
        // Blocking editTextChanged keeps this restore of the state's choice from being written
        // into state_ again.
        const QSignalBlocker block(ComboBoxValCast);
        ComboBoxValCast->setEditText(toQt(state_.languageChoice));
    }
    ListBoxPlanti->clear();
    for (const auto& entry : state_.sessionList) ListBoxPlanti->addItem(toQt(entry));
    BExportar->setEnabled(state_.directionButtonsEnabled);
    BImportar->setEnabled(state_.directionButtonsEnabled);
    // In embedded mode any outcome except Failed closes the window, and closeEvent then writes the
    // outcome.
    if (state_.embedded && outcome != runs::RunOutcome::Failed) close();
}

void TMForm::closeEvent(QCloseEvent* event) {
    if (state_.embedded) {
        try {
            // Runs on every close in embedded mode, whether it comes from afterRun or from the
            // close button. Only platform::Error is caught here.
            writeOutcome(programFolder_, state_.resultFlag);
        } catch (const platform::Error& e) {
            // The window closes all the same: the host must never be left waiting.
            informBox(this, QString::fromStdString(e.what()));
        }
    }
    event->accept();
    // closed is emitted after the event is accepted, so the program can end once the window has
    // gone.
    emit closed();
}

}  // namespace shell::qt
