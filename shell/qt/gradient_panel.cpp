/*
 * A raised panel frame that paints a top-to-bottom gradient and then lets QFrame draw its border
 * on top of it.
 */
#include "shell/qt/gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>

namespace shell::qt {

GradientPanel::GradientPanel(const QColor& top, const QColor& bottom, QWidget* parent)
    : QFrame(parent), top_(top), bottom_(bottom) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
}

void GradientPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, top_);
    gradient.setColorAt(1, bottom_);
    painter.fillRect(rect(), gradient);
    // The painter is ended first because QFrame::paintEvent opens its own painter on the same
    // widget.
    painter.end();
    QFrame::paintEvent(event);
}

}  // namespace shell::qt
