// Qt widgets made from the table of controls: named as the table names them, with its text and help
// context.
#pragma once

#include <QLabel>
#include <QWidget>

#include "shell/controls.h"
#include "shell/qt/help.h"
#include "shell/qt/text.h"

namespace shell {

template <typename Widget>
Widget* made(const Control& control, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(qtText(control.name));
    if (control.helpContext) setHelpContext(widget, control.helpContext);
    return widget;
}

inline QLabel* label(const Control& control, QWidget* parent) {
    auto* widget = made<QLabel>(control, parent);
    widget->setText(qtText(control.text));
    return widget;
}

}  // namespace shell
