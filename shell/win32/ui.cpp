#include "shell/win32/ui.h"

#include "resource_ids.h"

#include "shell/win32/text.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace shell::win32 {
namespace {

// The classes of the converter's forms (the main window, the chooser, the boxes) by their atom, with the
// procedure of each.
std::map<ATOM, WNDPROC>& forms() {
    static std::map<ATOM, WNDPROC> classes;
    return classes;
}

ATOM classOf(HWND window) {
    return static_cast<ATOM>(::GetClassWord(window, GCW_ATOM));
}

// Every form follows its window to a monitor of another DPI; the rest is the form's own procedure.
LRESULT CALLBACK formProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DPICHANGED) {
        followDpi(window, HIWORD(wParam), reinterpret_cast<RECT*>(lParam));
        return 0;
    }
    return ::CallWindowProcW(forms().at(classOf(window)), window, message, wParam, lParam);
}

// One of the program's icons (resource_ids.h) at a size; nullptr for a program that carries none.
HICON icon(int id, int size) {
    return static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_SHARED));
}

// The project's icon, or Windows' own for a program that carries none (the tests).
HICON programIcon(int size) {
    HICON own = icon(TTI_ICON_PROGRAM, size);
    return own ? own : ::LoadIconW(nullptr, IDI_APPLICATION);
}

// The DPI a form is laid out at, kept on the form: the DPI of its monitor when its first control was
// made, until followDpi moves it to another.
constexpr wchar_t kLaidOutAt[] = L"TTILaidOutAt";
// The glyph a button carries (an icon id), to draw it again at another DPI.
constexpr wchar_t kGlyph[] = L"TTIGlyph";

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

// A function of user32 that older Windows lack (GetDpiForWindow: Windows 10, 1607), or nullptr.
template <typename Function>
Function user32(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

std::vector<HWND> descendants(HWND parent) {
    std::vector<HWND> found;
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

bool isClass(HWND window, const wchar_t* name) {
    wchar_t kind[64] = L"";
    ::GetClassNameW(window, kind, 64);
    return ::lstrcmpiW(kind, name) == 0;
}

RECT placeInParent(HWND window) {
    RECT area;
    ::GetWindowRect(window, &area);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&area), 2);
    return area;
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

void registerFormClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
    if (const ATOM atom = registerWindowClass(instance, name, formProc)) forms()[atom] = procedure;
}

ATOM registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = programIcon(32);
    wc.hIconSm = programIcon(16);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    if (const ATOM atom = ::RegisterClassExW(&wc)) return atom;
    // Registered before (the tests register the classes once per suite): its atom.
    return static_cast<ATOM>(::GetClassInfoExW(instance, name, &wc));
}

COLORREF colourRef(unsigned rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

HWND createControl(HWND parent, const Control& control, const wchar_t* windowClass, DWORD style, int id,
                   DWORD exStyle) {
    const int dpi = layoutDpi(parent);
    HWND window = ::CreateWindowExW(
        exStyle, windowClass, wide(control.text).c_str(), WS_CHILD | WS_VISIBLE | style,
        scaled(control.x, dpi), scaled(control.y, dpi), scaled(control.width, dpi),
        scaled(control.height, dpi), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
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
    if (!picked || index == CB_ERR) return windowText(box);
    std::wstring text(static_cast<std::size_t>(::SendMessageW(box, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

HWND createCentredPopup(HWND owner, const wchar_t* windowClass, std::string_view titleUtf8, int width,
                        int height) {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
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

void moveBy(HWND window, int dx, int dwidth) {
    const RECT area = placeInParent(window);
    ::MoveWindow(window, area.left + dx, area.top, area.right - area.left + dwidth, area.bottom - area.top,
                 TRUE);
}

namespace {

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

HFONT normalFont(int dpi) {
    return fontAt(dpi, false);
}

HFONT boldFont(int dpi) {
    return fontAt(dpi, true);
}

void useBoldFont(HWND label) {
    ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont(layoutDpi(label))), FALSE);
}

HWND ownForm(HWND window) {
    for (HWND w = window; w && w != ::GetDesktopWindow(); w = ::GetAncestor(w, GA_PARENT)) {
        if (forms().count(classOf(w))) return w;
    }
    return nullptr;
}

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
