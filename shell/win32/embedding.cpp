/*
 * Turns the converter's window into a frameless child of the host window at its top-left corner,
 * keeping its client size, then rescales it to the DPI it now has.
 */
#include "shell/win32/embedding.h"

#include "shell/win32/dpi.h"

namespace shell::win32 {

bool embedInto(HWND window, std::uint64_t host) {
    HWND parent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(host));
    if (!::IsWindow(parent)) return false;
    // Measured before restyling, because the frame is dropped.
    RECT client;
    ::GetClientRect(window, &client);
    ::SetWindowLongPtrW(window, GWL_STYLE, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    ::SetWindowLongPtrW(window, GWL_EXSTYLE, WS_EX_CONTROLPARENT);
    ::SetParent(window, parent);
    ::SetWindowPos(window, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_FRAMECHANGED);
    followDpi(window, dpiOf(window));  // the host's, when its monitor's is another
    return true;
}

}  // namespace shell::win32
