/*
 * Re-parents a Qt widget's native window into a foreign window named by a handle, after first
 * checking that the handle is a real window. On Linux the X server is asked; on other platforms
 * any nonzero handle passes the check.
 */
#include "shell/qt/embedding.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(Q_OS_LINUX)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace shell::qt {
namespace {

// QWindow::fromWinId gives a window for any number, so the X server is asked whether it names one.
bool hostExists(WId host) {
#if defined(Q_OS_LINUX)
    // Under Wayland or offscreen platforms there is no X connection to ask, so embedding is
    // refused.
    if (QGuiApplication::platformName() != "xcb") return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* connection = x11->connection();
    const auto cookie = xcb_get_window_attributes(connection, static_cast<xcb_window_t>(host));
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(connection, cookie, &error);
    const bool exists = reply != nullptr;
    // xcb allocates both the reply and the error with malloc, so both are released with free.
    // Freeing a null pointer does nothing.
    std::free(reply);
    std::free(error);
    return exists;
#else
    return host != 0;
#endif
}

}  // namespace

bool embedInto(QWidget& window, WId host) {
    if (!hostExists(host)) return false;
    QWindow* hostWindow = QWindow::fromWinId(host);
    if (!hostWindow) return false;
    window.setWindowFlags(Qt::FramelessWindowHint);
    // Calling winId() creates the native window, so windowHandle() is not null when setParent is
    // called on it.
    window.winId();
    window.windowHandle()->setParent(hostWindow);
    window.move(0, 0);
    return true;
}

}  // namespace shell::qt
