#include "shell/qt/message_box.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "shell/controls.h"
#include "shell/qt/text.h"
#include "text/translation.h"

namespace shell::qt {

namespace {

// The report's view shows this many lines at most before it scrolls, until the box is enlarged.
constexpr int kReportLines = 20;

}  // namespace

ReportBox::ReportBox(QWidget* parent, const QString& text, const QString& report) : QDialog(parent) {
    setObjectName("ReportBox");
    setWindowTitle(qtText(kApplicationTitle));
    setSizeGripEnabled(true);
    label_ = new QLabel(text, this);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The report's last line break would leave an empty line to scroll to.
    const QString shownReport = report.endsWith('\n') ? report.chopped(1) : report;
    view_ = new QPlainTextEdit(shownReport, this);
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // As tall as the report's lines, up to kReportLines; a short report keeps the box small.
    const int lines = std::clamp(static_cast<int>(shownReport.count('\n')) + 1, 1, kReportLines);
    const int frame = view_->frameWidth() * 2 + static_cast<int>(view_->document()->documentMargin() * 2);
    // As wide as its longest line, within three quarters of the screen.
    int longest = 0;
    for (const QString& line : shownReport.split('\n'))
        longest = std::max(longest, view_->fontMetrics().horizontalAdvance(line));
    const int widest =
        (parent ? parent->screen() : QApplication::primaryScreen())->availableGeometry().width();
    const int width = longest + frame + view_->verticalScrollBar()->sizeHint().width();
    const int shown = std::clamp(width, 600, std::max(600, widest * 3 / 4));
    view_->setMinimumSize(shown, (2 * lines + 1) * view_->fontMetrics().lineSpacing() / 2 + frame +
                                     (shown < width ? view_->horizontalScrollBar()->sizeHint().height() : 0));
    auto* accept = new QPushButton(qtText(text::tr(words::kOk)), this);
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    resize(minimumSizeHint());  // the view's own hint would make a short report's box taller
    accept->setFocus();
}

QString ReportBox::text() const {
    return label_->text();
}

void informBox(QWidget* parent, const QString& text, const QString& details) {
    if (!details.isEmpty()) {
        ReportBox box(parent, text, details);
        box.exec();
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, qtText(kApplicationTitle), text, QMessageBox::NoButton, parent);
    box.addButton(qtText(text::tr(words::kOk)), QMessageBox::AcceptRole);
    box.exec();
}

bool questionBox(QWidget* parent, const QString& title, const QString& text, bool defaultsToNo) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(qtText(text::tr(words::kYes)), QMessageBox::YesRole);
    QPushButton* no = box.addButton(qtText(text::tr(words::kNo)), QMessageBox::NoRole);
    // The questions are set in lines of their own: the text is as wide as its longest line, within three
    // quarters of the screen, so that the lines break where the text breaks them (QMessageBox would wrap
    // them at half the screen's width).
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) {
        int longest = 0;
        for (const QString& line : text.split('\n'))
            longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
        const int screen = box.screen()->availableGeometry().width();
        label->setMinimumWidth(std::min(longest + label->fontMetrics().averageCharWidth(), screen * 3 / 4));
    }
    box.setDefaultButton(defaultsToNo ? no : yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void errorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, qtText(kApplicationTitle), text, QMessageBox::NoButton, parent);
    box.addButton(qtText(text::tr(words::kOk)), QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace shell::qt
