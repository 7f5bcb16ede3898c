// The program's window classes and the windows in them: forms registered with the program's icon, the
// form a window lies in, and the few lookups and moves the faces make on windows.
#pragma once

#include <windows.h>

#include <vector>

namespace shell::win32 {

// Registers a window class of this program with the form's background and the program's icon; its atom.
ATOM registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure);
// The same for a form, whose keys the message loop hands to it (see isFormMessage) and which follows its
// window to a monitor of another DPI (WM_DPICHANGED) before `procedure` sees a message.
void registerFormClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure);
// The converter's own form a window lies in: the nearest window above it (or itself) of a class
// registered as a form; in embedded mode the converter's form, never the host's window above it.
HWND ownForm(HWND window);

// One of the program's icons (resource_ids.h) at a size; nullptr for a program that carries none.
HICON icon(int id, int size);

bool isClass(HWND window, const wchar_t* name);
// Every window under `parent`, at any depth, parents before their children.
std::vector<HWND> descendants(HWND parent);
// A window's rectangle in its parent's client area.
RECT placeInParent(HWND window);
// A window moved `dx` pixels to the right and made `dwidth` wider, in its parent.
void moveBy(HWND window, int dx, int dwidth);

}  // namespace shell::win32
