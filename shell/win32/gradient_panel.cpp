#include "shell/win32/gradient_panel.h"

#include <commctrl.h>

#include "shell/win32/forms.h"
#include "shell/win32/table_controls.h"

namespace shell::win32 {
namespace {

constexpr wchar_t kPanelClass[] = L"TTIGradientPanel";

// A panel's gradient, made once as a brush of its size: the panel fills itself with it, and its labels
// fill their backgrounds with the part under them, so that each window paints all of itself whatever
// the order the windows repaint in.
HBRUSH gradientBrush(int width, int height, const unsigned (&colours)[2]) {
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    auto vertex = [](LONG x, LONG y, unsigned rgb) {
        return TRIVERTEX{x,
                         y,
                         static_cast<COLOR16>(((rgb >> 16) & 0xFF) << 8),
                         static_cast<COLOR16>(((rgb >> 8) & 0xFF) << 8),
                         static_cast<COLOR16>((rgb & 0xFF) << 8),
                         0};
    };
    TRIVERTEX corners[2] = {vertex(0, 0, colours[0]), vertex(width, height, colours[1])};
    GRADIENT_RECT rect{0, 1};
    ::GradientFill(memory, corners, 2, &rect, 1, GRADIENT_FILL_RECT_V);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    HBRUSH brush = ::CreatePatternBrush(bitmap);
    ::DeleteObject(bitmap);  // the brush keeps its own copy
    return brush;
}

// A panel's colours, and its gradient at its present size.
struct Panel {
    unsigned colours[2];
    HBRUSH brush = nullptr;
};

void paintGradient(HWND window, Panel& panel) {
    RECT area;
    ::GetClientRect(window, &area);
    if (panel.brush) ::DeleteObject(panel.brush);
    panel.brush = gradientBrush(area.right, area.bottom, panel.colours);
    ::InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* panel = reinterpret_cast<Panel*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    HBRUSH brush = panel ? panel->brush : nullptr;
    switch (message) {
        case WM_SIZE:
            if (panel) paintGradient(window, *panel);
            break;
        case WM_ERASEBKGND:
            if (!brush) break;  // not given its gradient by createPanel yet
            RECT area;
            ::GetClientRect(window, &area);
            ::FillRect(reinterpret_cast<HDC>(wParam), &area, brush);
            return 1;
        case WM_CTLCOLORSTATIC: {
            // The form chooses the text's colour; the background is the gradient under the label.
            const LRESULT formBrush = ::SendMessageW(::GetParent(window), message, wParam, lParam);
            const auto label = reinterpret_cast<HWND>(lParam);
            if (!brush || !(isClass(label, L"Static") || isClass(label, WC_LINK))) return formBrush;
            POINT origin{0, 0};
            ::MapWindowPoints(label, window, &origin, 1);
            ::SetBrushOrgEx(reinterpret_cast<HDC>(wParam), -origin.x, -origin.y, nullptr);
            return reinterpret_cast<LRESULT>(brush);
        }
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            return ::SendMessageW(::GetParent(window), message, wParam, lParam);
        case WM_NCDESTROY:
            if (brush) ::DeleteObject(brush);
            delete panel;
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

LRESULT labelColours(HDC dc, const unsigned* rgb) {
    ::SetBkMode(dc, TRANSPARENT);
    if (rgb) ::SetTextColor(dc, colourRef(*rgb));
    return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
}

void registerPanelClass(HINSTANCE instance) {
    registerWindowClass(instance, kPanelClass, panelProc);  // paints its own background
}

HWND createPanel(HWND parent, const Control& control, const unsigned (&colours)[2], int id) {
    HWND window = createControl(parent, control, kPanelClass, WS_CLIPCHILDREN, id, WS_EX_CONTROLPARENT);
    auto* panel = new Panel{{colours[0], colours[1]}};  // deleted with its window
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(panel));
    paintGradient(window, *panel);
    return window;
}

void stretchPanel(HWND panel, int width) {
    const RECT area = placeInParent(panel);
    ::MoveWindow(panel, 0, area.top, width, area.bottom - area.top, TRUE);  // its gradient follows its size
}

COLORREF colourRef(unsigned rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace shell::win32
