#include "shell/win32/forms.h"

#include "resource_ids.h"

#include <map>

#include "shell/win32/dpi.h"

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

// The project's icon, or Windows' own for a program that carries none (the tests).
HICON programIcon(int size) {
    HICON own = icon(TTI_ICON_PROGRAM, size);
    return own ? own : ::LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

// One of the program's icons (resource_ids.h) at a size; nullptr for a program that carries none.
HICON icon(int id, int size) {
    return static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_SHARED));
}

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

void moveBy(HWND window, int dx, int dwidth) {
    const RECT area = placeInParent(window);
    ::MoveWindow(window, area.left + dx, area.top, area.right - area.left + dwidth, area.bottom - area.top,
                 TRUE);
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

HWND ownForm(HWND window) {
    for (HWND w = window; w && w != ::GetDesktopWindow(); w = ::GetAncestor(w, GA_PARENT)) {
        if (forms().count(classOf(w))) return w;
    }
    return nullptr;
}

}  // namespace shell::win32
