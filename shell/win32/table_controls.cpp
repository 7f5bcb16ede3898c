/*
 * Creates native child controls from table entries and works with combo boxes. Geometry is scaled
 * by the parent's layout DPI, texts are translated, and help ids and the form font are set.
 * comboText reads either the picked list item or the edit field, because the edit field lags
 * behind a pick.
 */
#include "shell/win32/table_controls.h"

#include "shell/win32/dpi.h"
#include "shell/win32/text.h"
#include "text/translation.h"

namespace shell::win32 {

HWND createControl(HWND parent, const Control& control, const wchar_t* windowClass, DWORD style, int id,
                   DWORD exStyle) {
    // The layout DPI of the parent is used, so the new controls match the DPI the form was laid
    // out at.
    const int dpi = layoutDpi(parent);
    HWND window = ::CreateWindowExW(
        exStyle, windowClass, wide(text::tr(control.text)).c_str(), WS_CHILD | WS_VISIBLE | style,
        scaled(control.x, dpi), scaled(control.y, dpi), scaled(control.width, dpi),
        scaled(control.height, dpi), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    // A help context of 0 means none, and the control keeps no help id.
    if (control.helpContext) ::SetWindowContextHelpId(window, static_cast<DWORD>(control.helpContext));
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(normalFont(dpi)), FALSE);
    return window;
}

void fillCombo(HWND box, const std::vector<text::AnsiString>& items) {
    for (const auto& item : items) {
        ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item).c_str()));
    }
}

std::wstring comboText(HWND box, bool picked) {
    const LRESULT index = ::SendMessageW(box, CB_GETCURSEL, 0, 0);
    // Typed text, or a box with no selection, is read from the edit field.
    if (!picked || index == CB_ERR) return windowText(box);
    // The +1 is room for the terminating null; the resize to the copied length drops it.
    std::wstring text(static_cast<std::size_t>(::SendMessageW(box, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

}  // namespace shell::win32
