/*
 * Shows a dialog for choosing a template, built on a gradient panel, whose controls mirror a
 * runs::TemplateChooser. The constructor lays out the controls, fills both combo boxes from the
 * model and shows the model's state before connecting any signal, so filling them calls nothing
 * back. After that, an edit in either box goes through ComboBoxPlantillaChange, which hands both
 * texts to the model. showModel then copies the model's texts, note, session list and the
 * Continuar button's state back into the controls.
 */
#include "shell/qt/tplantillas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/controls.h"
#include "shell/qt/gradient_panel.h"
#include "shell/qt/help.h"
#include "shell/qt/table_controls.h"
#include "shell/qt/text.h"
#include "text/translation.h"

namespace shell::qt {
namespace {

namespace cw = chooser_window;

// Rewrites the box only when its text differs, so a box the user is typing in is not set again to
// the text it already holds.
void setTextIfChanged(QComboBox* box, const QString& text) {
    if (box->currentText() != text) box->setEditText(text);
}

}  // namespace

TPlantillas::TPlantillas(runs::TemplateChooser& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(qtText(cw::kName));
    setWindowTitle(qtText(text::tr(cw::kCaption)));
    // Custom hints with only a title and a close button: the dialog has no minimize, maximize or
    // context-help buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setHelpContext(this, cw::kHelpContext);
    resize(cw::kWidth, cw::kHeight);

    auto* Draw3D4 =
        new GradientPanel(QColor::fromRgb(cw::kColours[0]), QColor::fromRgb(cw::kColours[1]), this);
    Draw3D4->setObjectName(qtText(cw::Draw3D4.name));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Draw3D4);

    Label9 = label(cw::Label9, Draw3D4);
    ComboBoxValCast = made<QComboBox>(cw::ComboBoxValCast, Draw3D4);
    ComboBoxValCast->setEditable(true);
    // Typed text stays in the edit field and is never added as an item; the model reads it as it
    // stands.
    ComboBoxValCast->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& item : runs::TemplateChooser::languageItems()) ComboBoxValCast->addItem(toQt(item));

    LabelPlantillas = label(cw::LabelPlantillas, Draw3D4);
    LabelPlantillas->setWordWrap(true);
    ComboBoxPlantilla = made<QComboBox>(cw::ComboBoxPlantilla, Draw3D4);
    ComboBoxPlantilla->setEditable(true);
    // No completer, so the box does not complete what the user types to one of its items.
    ComboBoxPlantilla->setCompleter(nullptr);
    ComboBoxPlantilla->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxPlantilla->setStyleSheet(
        QString("QComboBox { background-color: %1; }").arg(QColor::fromRgb(cw::kTemplateBoxColour).name()));

    // Under the template box: why "Continuar" is disabled, while the box names no template.
    templateNote_ = label(cw::LabelAviso, Draw3D4);
    templateNote_->setStyleSheet(
        QString("QLabel { color: %1; }").arg(QColor::fromRgb(cw::kNoteColour).name()));

    auto* Label3 = label(cw::Label3, Draw3D4);
    LabelNombre = label(cw::LabelNombre, Draw3D4);
    auto* Label2 = label(cw::Label2, Draw3D4);
    LabelTurno = label(cw::LabelTurno, Draw3D4);
    auto* Label1 = label(cw::Label1, Draw3D4);
    ListBox1 = made<QListWidget>(cw::ListBox1, Draw3D4);

    BitBtnContinuar = made<QPushButton>(cw::BitBtnContinuar, Draw3D4);
    BitBtnContinuar->setText(qtText(text::tr(cw::BitBtnContinuar.text)));
    BitBtnContinuar->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtnContinuar->setDefault(true);

    auto* layout = new QVBoxLayout(Draw3D4);
    auto* language = new QHBoxLayout;
    language->addWidget(Label9);
    language->addWidget(ComboBoxValCast, 1);
    layout->addLayout(language);
    layout->addWidget(LabelPlantillas);
    layout->addWidget(ComboBoxPlantilla);
    layout->addWidget(templateNote_);
    auto* labels = new QFormLayout;
    labels->addRow(Label3, LabelNombre);
    labels->addRow(Label2, LabelTurno);
    layout->addLayout(labels);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnContinuar);
    layout->addLayout(buttons);

    Label9->setText(toQt(model_.languageCaption()));
    LabelPlantillas->setText(toQt(model_.prompt()));
    ComboBoxValCast->setVisible(model_.languageBoxVisible());
    // The first item added to an empty editable box becomes its text; the signals are not
    // connected yet, so this calls nothing back.
    for (const auto& item : model_.templateItems()) ComboBoxPlantilla->addItem(toQt(item));
    showModel();

    // Both boxes share one handler because the model takes both texts at each change.
    connect(ComboBoxPlantilla, &QComboBox::editTextChanged, this, [this] { ComboBoxPlantillaChange(); });
    connect(ComboBoxValCast, &QComboBox::editTextChanged, this, [this] { ComboBoxPlantillaChange(); });
    connect(BitBtnContinuar, &QPushButton::clicked, this, &QDialog::accept);
    installHelpKey(this);
}

// Both boxes end here: the model refreshes from what the user typed or picked.
void TPlantillas::ComboBoxPlantillaChange() {
    model_.setLanguageText(fromQt(ComboBoxValCast->currentText()));
    model_.setTemplateText(fromQt(ComboBoxPlantilla->currentText()));
    showModel();
}

void TPlantillas::showModel() {
    // Without the blockers, setEditText would emit editTextChanged and re-enter
    // ComboBoxPlantillaChange from inside showModel; both blockers are released when the function
    // returns.
    const QSignalBlocker blockTemplate(ComboBoxPlantilla);
    const QSignalBlocker blockLanguage(ComboBoxValCast);
    setTextIfChanged(ComboBoxPlantilla, toQt(model_.templateText()));
    setTextIfChanged(ComboBoxValCast, toQt(model_.languageText()));
    LabelNombre->setText(toQt(model_.description()));
    LabelTurno->setText(toQt(model_.turn()));
    templateNote_->setText(toQt(model_.templateNote()));
    // Continuar is enabled only while the model says the template is known.
    BitBtnContinuar->setEnabled(model_.templateIsKnown());
    // The session list is rebuilt from scratch on every refresh.
    ListBox1->clear();
    for (const auto& entry : model_.sessions()) ListBox1->addItem(toQt(entry));
}

}  // namespace shell::qt
