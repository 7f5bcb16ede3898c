#include "shell/win32/message_box.h"

#include <algorithm>

#include "shell/controls.h"
#include "shell/win32/dpi.h"
#include "shell/win32/forms.h"
#include "shell/win32/modal.h"
#include "shell/win32/text.h"

namespace shell::win32 {
namespace {

constexpr wchar_t kBoxClass[] = L"TTIMessageBox";

struct Box {
    int pressed;
    bool answered = false;
};

LRESULT CALLBACK boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = reinterpret_cast<Box*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_COMMAND:
            // A button (ids from 100) answers with its number; Esc (IDCANCEL) with the box's cancel.
            if (box &&
                (LOWORD(wParam) == IDCANCEL || (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= 100))) {
                if (LOWORD(wParam) != IDCANCEL) box->pressed = LOWORD(wParam) - 100;
                box->answered = true;
                closeModal(window);
            }
            return 0;
        case WM_CLOSE:
            if (box) box->answered = true;
            closeModal(window);
            return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void registerMessageBoxClass(HINSTANCE instance) {
    registerFormClass(instance, kBoxClass, boxProc);
}

int messageBox(HWND owner, std::string_view titleUtf8, const std::wstring& text, const std::wstring& details,
               BoxIcon icon, const std::vector<std::wstring>& buttons, int defaultButton, int cancel) {
    const int dpi = dpiOf(owner);
    const int margin = scaled(16, dpi), iconSize = icon == BoxIcon::None ? 0 : scaled(32, dpi),
              buttonWidth = scaled(96, dpi), buttonHeight = scaled(28, dpi), gap = scaled(8, dpi);
    const int textLeft = margin + (iconSize ? iconSize + margin : 0);

    // As wide as the longest line of the text needs, so that lines break only where the text breaks
    // them, within the screen; then the text's height at that width.
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, normalFont(dpi));
    RECT longest{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), -1, &longest, DT_CALCRECT | DT_NOPREFIX);
    const int widest = ::GetSystemMetrics(SM_CXSCREEN) - 2 * margin;
    const int width =
        std::clamp<int>(textLeft + longest.right + margin, scaled(details.empty() ? 420 : 640, dpi), widest);
    RECT measured{0, 0, width - textLeft - margin, 0};
    ::DrawTextW(dc, text.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    const int textHeight = std::max<int>(measured.bottom, iconSize);
    const int detailsTop = margin + textHeight + margin,
              detailsHeight = details.empty() ? 0 : scaled(240, dpi);
    const int buttonsTop = detailsTop + (details.empty() ? 0 : detailsHeight + margin);
    const int height = buttonsTop + buttonHeight + margin;

    HWND window = createCentredPopup(owner, kBoxClass, titleUtf8, width, height);
    Box box{cancel};
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&box));
    auto child = [&](const wchar_t* windowClass, const std::wstring& caption, DWORD childStyle, int x, int y,
                     int w, int h, int id) {
        HWND control = ::CreateWindowExW(
            0, windowClass, caption.c_str(), WS_CHILD | WS_VISIBLE | childStyle, x, y, w, h, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(normalFont(dpi)), FALSE);
        return control;
    };
    if (iconSize) {
        HWND picture = child(L"STATIC", L"", SS_ICON, margin, margin, iconSize, iconSize, 0);
        ::SendMessageW(picture, STM_SETICON,
                       reinterpret_cast<WPARAM>(
                           ::LoadImageW(nullptr, icon == BoxIcon::Question ? IDI_QUESTION : IDI_ERROR,
                                        IMAGE_ICON, iconSize, iconSize, LR_SHARED)),
                       0);
    }
    child(L"STATIC", text, SS_LEFT | SS_NOPREFIX, textLeft, margin, width - textLeft - margin, textHeight, 0);
    if (!details.empty()) {
        std::wstring lines;
        for (wchar_t c : details) lines += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
        child(L"EDIT", lines,
              WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, margin,
              detailsTop, width - 2 * margin, detailsHeight, 0);
    }
    const int count = static_cast<int>(buttons.size());
    HWND focus = nullptr;
    for (int i = 0; i < count; ++i) {
        const int x = width - margin - (count - i) * buttonWidth - (count - i - 1) * gap;
        HWND button = child(L"BUTTON", buttons[static_cast<std::size_t>(i)],
                            WS_TABSTOP | (i == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x,
                            buttonsTop, buttonWidth, buttonHeight, 100 + i);
        if (i == defaultButton) {
            focus = button;
            setDefaultButton(window, button);
        }
    }
    ::ShowWindow(window, SW_SHOW);
    if (focus) ::SetFocus(focus);
    runModal(owner, window);
    return box.answered ? box.pressed : kBoxTakenAway;
}

void informBox(HWND owner, const std::wstring& text, const std::wstring& details) {
    messageBox(owner, kApplicationTitle, text, details, BoxIcon::None, {L"Aceptar"}, 0, 0);
}

}  // namespace shell::win32
