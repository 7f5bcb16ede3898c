#include "shell/win32/modal.h"

#include <algorithm>

#include "shell/win32/dpi.h"
#include "shell/win32/forms.h"
#include "shell/win32/text.h"

namespace shell::win32 {
namespace {

bool isPushButton(HWND window) {
    const LONG type = ::GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    return isClass(window, L"Button") && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

constexpr wchar_t kDefaultButton[] = L"TTIDefaultButton";

// Enter presses the focused button, or else the form's default button when it has one (the main window
// has none); Esc tells the form IDCANCEL, which each form takes its own way. An open drop-down list
// keeps both keys, to close itself.
bool isEnterOrEsc(HWND form, const MSG& message) {
    if (message.message != WM_KEYDOWN || (message.wParam != VK_RETURN && message.wParam != VK_ESCAPE))
        return false;
    HWND focus = ::GetFocus();
    for (HWND box = focus; box && box != form; box = ::GetParent(box)) {
        if (::SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) == TRUE) return false;
    }
    if (message.wParam == VK_ESCAPE) {
        ::SendMessageW(form, WM_COMMAND, IDCANCEL, 0);
        return true;
    }
    HWND button = focus && ::IsChild(form, focus) && isPushButton(focus)
                      ? focus
                      : static_cast<HWND>(::GetPropW(form, kDefaultButton));
    if (button && ::IsWindowEnabled(button)) ::SendMessageW(button, BM_CLICK, 0, 0);
    return true;
}

constexpr wchar_t kModalOwner[] = L"TTIModalOwner";

}  // namespace

HWND createCentredPopup(HWND owner, const wchar_t* windowClass, std::string_view titleUtf8, int width,
                        int height, bool resizable) {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | (resizable ? WS_THICKFRAME : 0);
    const int dpi = dpiOf(owner);
    const SIZE frame = frameSize(width, height, style, WS_EX_DLGMODALFRAME, dpi);
    RECT ownerArea{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (owner) ::GetWindowRect(owner, &ownerArea);
    HWND window =
        ::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, windowClass, wide(titleUtf8).c_str(),
                          style, std::max<LONG>(0, (ownerArea.left + ownerArea.right - frame.cx) / 2),
                          std::max<LONG>(0, (ownerArea.top + ownerArea.bottom - frame.cy) / 2), frame.cx,
                          frame.cy, owner, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    setLaidOutAt(window, dpi);
    return window;
}

void setDefaultButton(HWND form, HWND button) {
    ::SetPropW(form, kDefaultButton, button);
}

bool isFormMessage(MSG& message) {
    HWND form = ownForm(message.hwnd);
    if (!form) return false;
    return isEnterOrEsc(form, message) || ::IsDialogMessageW(form, &message);
}

void runModal(HWND owner, HWND window) {
    if (owner) {
        ::EnableWindow(owner, FALSE);
        ::SetPropW(window, kModalOwner, owner);
    }
    ::ShowWindow(window, SW_SHOW);
    MSG message;
    while (::IsWindow(window)) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending (its window went with the host's): the main loop must see it too.
            if (got == 0) ::PostQuitMessage(static_cast<int>(message.wParam));
            closeModal(window);
            break;
        }
        if (isFormMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    if (owner && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
}

void closeModal(HWND window) {
    // The owner is enabled first, so that Windows gives the activation back to it and not to another
    // program's window.
    if (HWND owner = static_cast<HWND>(::RemovePropW(window, kModalOwner)); owner && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    ::DestroyWindow(window);
}

}  // namespace shell::win32
