#include "shell/qt/message_box.h"

#include <algorithm>

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include "shell/controls.h"
#include "shell/qt/text.h"

namespace shell::qt {

void informBox(QWidget* parent, const QString& text, const QString& details) {
    QMessageBox box(QMessageBox::NoIcon, qtText(kApplicationTitle), text, QMessageBox::NoButton, parent);
    box.addButton("Aceptar", QMessageBox::AcceptRole);
    if (!details.isEmpty()) {
        box.setDetailedText(details);
        // The report has a line per table and per reason: a box wide enough for its lines. (QMessageBox sizes
        // the details from their own height hint; a taller minimum would only clip them.)
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            grid->addItem(new QSpacerItem(640, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                          0, 1, grid->columnCount());
        }
    }
    box.exec();
}

bool questionBox(QWidget* parent, const QString& title, const QString& text, bool defaultsToNo) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton("&Si", QMessageBox::YesRole);
    QPushButton* no = box.addButton("&No", QMessageBox::NoRole);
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
    box.addButton("Aceptar", QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace shell::qt
