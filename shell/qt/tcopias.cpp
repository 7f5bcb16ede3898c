/*
 * A dialog that lists the backup copies in the work folder, shows the selected copy's report and
 * restores it on request. showCopies reloads copies_ and refills the list, whose rows match
 * copies_ index for index. ListBoxCopiasChange follows the current row. BRestaurarClick hands the
 * chosen copy to runs::restoreCopy with dialogs_, which shows its questions and boxes over this
 * dialog. restored_ records a finished restore, for the caller to read after exec returns.
 */
#include "shell/qt/tcopias.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/controls.h"
#include "shell/qt/gradient_panel.h"
#include "shell/qt/help.h"
#include "shell/qt/table_controls.h"
#include "shell/qt/text.h"
#include "text/translation.h"

namespace shell::qt {
namespace {

namespace kw = copies_window;

// The table's width is only a minimum, so a longer translated text can still widen the button.
QPushButton* button(const Control& control, QWidget* parent) {
    auto* widget = made<QPushButton>(control, parent);
    widget->setText(qtText(text::tr(control.text)));
    widget->setMinimumWidth(control.width);
    return widget;
}

}  // namespace

// dialogs_ is built on this dialog, so the restore's boxes appear over it. state_ is held by
// reference and must outlive the dialog.
TCopias::TCopias(runs::MainWindowState& state, std::filesystem::path workFolder, QWidget* parent)
    : QDialog(parent), state_(state), workFolder_(std::move(workFolder)), dialogs_(this, state) {
    setObjectName(qtText(kw::kName));
    setWindowTitle(qtText(text::tr(kw::kCaption)));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setHelpContext(this, kw::kHelpContext);
    resize(kw::kWidth, kw::kHeight);

    // The gradient panel fills the whole dialog through the zero-margin outer layout, and parents
    // every other control.
    auto* Draw3D5 =
        new GradientPanel(QColor::fromRgb(kw::kColours[0]), QColor::fromRgb(kw::kColours[1]), this);
    Draw3D5->setObjectName(qtText(kw::Draw3D5.name));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Draw3D5);

    auto* LabelCopias = label(kw::LabelCopias, Draw3D5);
    ListBoxCopias = made<QListWidget>(kw::ListBoxCopias, Draw3D5);
    auto* LabelInforme = label(kw::LabelInforme, Draw3D5);
    MemoInforme = made<QPlainTextEdit>(kw::MemoInforme, Draw3D5);
    MemoInforme->setReadOnly(true);
    MemoInforme->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoInforme->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    LabelCopias->setBuddy(ListBoxCopias);
    LabelInforme->setBuddy(MemoInforme);
    BRestaurar = button(kw::BRestaurar, Draw3D5);
    BRestaurar->setDefault(true);  // Enter restores the selected copy, after the question
    BCerrar = button(kw::BCerrar, Draw3D5);

    auto* layout = new QVBoxLayout(Draw3D5);
    layout->addWidget(LabelCopias);
    layout->addWidget(ListBoxCopias, 3);
    layout->addWidget(LabelInforme);
    layout->addWidget(MemoInforme, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BRestaurar);
    buttons->addWidget(BCerrar);
    layout->addLayout(buttons);
    setTabOrder(ListBoxCopias, MemoInforme);
    setTabOrder(MemoInforme, BRestaurar);
    setTabOrder(BRestaurar, BCerrar);

    // A change of current row updates the report and whether Restaurar is enabled.
    connect(ListBoxCopias, &QListWidget::currentRowChanged, this, [this] { ListBoxCopiasChange(); });
    connect(BRestaurar, &QPushButton::clicked, this, [this] { BRestaurarClick(); });
    connect(BCerrar, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
    // The list is filled before the dialog is first shown, so it opens with a copy's report
    // already in view.
    showCopies();
}

// The list read anew, the newest copy selected.
void TCopias::showCopies() {
    copies_ = runs::backupCopies(workFolder_);
    // The blocker keeps clear, addItem and setCurrentRow from calling ListBoxCopiasChange while
    // copies_ and the rows disagree. The one explicit call at the end updates everything once.
    const QSignalBlocker block(ListBoxCopias);
    ListBoxCopias->clear();
    for (const runs::BackupCopy& copy : copies_) ListBoxCopias->addItem(QString::fromStdString(copy.row()));
    if (copies_.empty()) {
        auto* none = new QListWidgetItem(QString::fromStdString(runs::noCopiesText(workFolder_)));
        // Leaving out ItemIsSelectable keeps this informational row from being selected. The
        // copies_.empty() checks keep it from ever indexing copies_.
        none->setFlags(Qt::ItemIsEnabled);
        ListBoxCopias->addItem(none);
    } else {
        ListBoxCopias->setCurrentRow(0);
    }
    ListBoxCopias->setFocus();
    ListBoxCopiasChange();
}

void TCopias::ListBoxCopiasChange() {
    // Row -1 stands for "no copy". Example: with copies_ empty and the placeholder at row 0, row
    // becomes -1, the report is cleared and Restaurar is disabled. A copy whose problem text is
    // not empty shows its report but cannot be restored.
    const int row = copies_.empty() ? -1 : ListBoxCopias->currentRow();
    const runs::BackupCopy* copy = row >= 0 ? &copies_[static_cast<std::size_t>(row)] : nullptr;
    MemoInforme->setPlainText(copy ? QString::fromStdString(runs::copyReport(*copy)) : QString());
    BRestaurar->setEnabled(copy && copy->problem.empty());
}

// The restore's questions, boxes and errors stop here: none may cross into Qt's event loop.
void TCopias::BRestaurarClick() {
    const int row = ListBoxCopias->currentRow();
    // Repeats ListBoxCopiasChange's rules, so no missing row and no copy with a problem is passed
    // to restoreCopy.
    if (copies_.empty() || row < 0 || !BRestaurar->isEnabled()) return;
    try {
        const runs::RunReport report =
            runs::restoreCopy(state_, dialogs_, workFolder_, copies_[static_cast<std::size_t>(row)]);
        // Any outcome other than Finished leaves restored_ and the list as they were.
        if (report.outcome != runs::RunOutcome::Finished) return;
    } catch (const std::exception& e) {
        // The restore may throw while the wait cursor is on, so the cursor is reset before the
        // error box appears.
        dialogs_.busy(false);
        dialogs_.fail(e.what());
        return;
    }
    restored_ = true;
    // Embedded, a finished restore ends the converter as a finished run does: the host reloads its tables.
    if (state_.embedded) return accept();
    // When not embedded, the list is read again, because the restore may have changed the copies
    // in the work folder.
    showCopies();
}

}  // namespace shell::qt
