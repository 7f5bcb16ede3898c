#include "shell/win32/dpi.h"

#include <map>
#include <utility>

#include "shell/win32/forms.h"

namespace shell::win32 {
namespace {

// The DPI a form is laid out at, kept on the form: the DPI of its monitor when its first control was
// made, until followDpi moves it to another.
constexpr wchar_t kLaidOutAt[] = L"TTILaidOutAt";
// The glyph a button carries (an icon id), to draw it again at another DPI.
// The glyph a button carries (an icon id), to draw it again at another DPI.
constexpr wchar_t kGlyph[] = L"TTIGlyph";

// A function of user32 that older Windows lack (GetDpiForWindow: Windows 10, 1607), or nullptr.
template <typename Function>
Function user32(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

// The message font, the bold one a seventh larger, at 96 DPI and then at `dpi`, so that the text keeps
// its proportions to the layout (the system gives the font at the system's DPI).
HFONT fontAt(int dpi, bool bold) {
    static std::map<std::pair<int, bool>, HFONT> made;  // they last as long as the program
    HFONT& font = made[{dpi, bold}];
    if (!font) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        LOGFONTW description = metrics.lfMessageFont;
        int height = ::MulDiv(description.lfHeight, 96, dpiOf(nullptr));
        if (bold) {
            description.lfWeight = FW_BOLD;
            height = height * 115 / 100;
        }
        description.lfHeight = scaled(height, dpi);
        font = ::CreateFontIndirectW(&description);
    }
    return font;
}

}  // namespace

void setLaidOutAt(HWND form, int dpi) {
    ::SetPropW(form, kLaidOutAt, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
}

// The DPI the form a window lies in is laid out at.
int layoutDpi(HWND window) {
    HWND form = ownForm(window);
    if (!form) return dpiOf(window);
    if (const auto dpi = reinterpret_cast<INT_PTR>(::GetPropW(form, kLaidOutAt)))
        return static_cast<int>(dpi);
    const int dpi = dpiOf(form);
    setLaidOutAt(form, dpi);
    return dpi;
}

int dpiOf(HWND window) {
    static const auto forWindow = user32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (window && forWindow) {
        if (const UINT dpi = forWindow(window)) return static_cast<int>(dpi);
    }
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

int scaled(int pixelsAt96, int dpi) {
    return ::MulDiv(pixelsAt96, dpi, 96);
}

SIZE frameSize(int width, int height, DWORD style, DWORD exStyle, int dpi) {
    static const auto forDpi =
        user32<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, width, height};
    if (forDpi) {
        forDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void followDpi(HWND form, int dpi, const RECT* suggested) {
    const int old = layoutDpi(form);
    if (dpi == old) return;
    setLaidOutAt(form, dpi);
    auto rescale = [&](int pixels) { return ::MulDiv(pixels, dpi, old); };
    for (HWND window : descendants(form)) {
        if (auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0))) {
            HFONT now = font == boldFont(old) ? boldFont(dpi) : normalFont(dpi);
            ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(now), FALSE);
        }
        if (const auto glyph = reinterpret_cast<INT_PTR>(::GetPropW(window, kGlyph)))
            setGlyph(window, static_cast<int>(glyph));
        RECT area = placeInParent(window);
        // A combo box's height is that of its list when dropped.
        if (isClass(window, L"ComboBox")) {
            RECT dropped;
            ::SendMessageW(window, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
            area.bottom = area.top + (dropped.bottom - dropped.top);
        }
        ::MoveWindow(window, rescale(area.left), rescale(area.top), rescale(area.right - area.left),
                     rescale(area.bottom - area.top), FALSE);
    }
    if (suggested) {
        ::SetWindowPos(form, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        RECT client;
        ::GetClientRect(form, &client);
        ::SetWindowPos(form, nullptr, 0, 0, rescale(client.right), rescale(client.bottom),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void setGlyph(HWND button, int id) {
    ::SetPropW(button, kGlyph, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(id)));
    if (HICON glyph = icon(id, scaled(16, layoutDpi(button))))
        ::SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(glyph));
}

HFONT normalFont(int dpi) {
    return fontAt(dpi, false);
}

HFONT boldFont(int dpi) {
    return fontAt(dpi, true);
}

void useBoldFont(HWND label) {
    ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont(layoutDpi(label))), FALSE);
}

}  // namespace shell::win32
