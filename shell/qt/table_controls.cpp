/*
 * Makes a label from a control's table entry: named, with help context, and its text translated
 * through text::tr.
 */
#include "shell/qt/table_controls.h"
#include "text/translation.h"

namespace shell::qt {

QLabel* label(const Control& control, QWidget* parent) {
    auto* widget = made<QLabel>(control, parent);
    widget->setText(qtText(text::tr(control.text)));
    return widget;
}

}  // namespace shell::qt
