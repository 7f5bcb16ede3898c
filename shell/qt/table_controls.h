// Qt widgets made from the table of controls: named as the table names them, with its text and help
// context.
#pragma once

#include <QLabel>
#include <QWidget>

#include "shell/controls.h"
#include "shell/qt/help.h"
#include "shell/qt/text.h"

namespace shell::qt {

template <typename Widget>
Widget* made(const Control& control, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(qtText(control.name));
    if (control.helpContext) setHelpContext(widget, control.helpContext);
    return widget;
}

// A label with the table's text.
QLabel* label(const Control& control, QWidget* parent);

}  // namespace shell::qt
