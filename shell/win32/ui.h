// The pieces the native windows are built from: forms and their keys, modal windows, controls placed
// from the shared table at the monitor's DPI, fonts and glyphs.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/controls.h"
#include "text/text.h"

namespace shell::win32 {

// The forms are laid out for 96 DPI and scaled to the DPI of the monitor their window is on (the program
// is aware of each monitor's DPI): 150 % display scaling is 144 DPI.
int dpiOf(HWND window);  // nullptr: the system's
int scaled(int pixelsAt96, int dpi);
// A form follows its window to another DPI: every window in it moved and sized by the ratio, with the font
// and glyph of the new DPI; the form itself takes `suggested` (WM_DPICHANGED's rectangle) or grows in place.
void followDpi(HWND form, int dpi, const RECT* suggested = nullptr);
// The size of a window whose client area is `width` x `height` at `dpi`.
SIZE frameSize(int width, int height, DWORD style, DWORD exStyle, int dpi);

// Control ids: the position of a control in its form's table, from 100 (tests find controls by them).
// The table's geometry is at 96 DPI.
HWND createControl(HWND parent, const Control& control, const wchar_t* windowClass, DWORD style, int id,
                   DWORD exStyle = 0);

// Combo boxes: the items, and the box's text as the user leaves it (on a pick from the list, the item
// picked: the edit field is not updated yet when the box tells).
void fillCombo(HWND box, const std::vector<text::AnsiString>& items);
std::wstring comboText(HWND box, bool picked);

// A popup window of `windowClass` with a client area of `width` x `height` pixels, laid out at the
// owner's DPI, centred over `owner`.
HWND createCentredPopup(HWND owner, const wchar_t* windowClass, std::string_view titleUtf8, int width,
                        int height);

// Puts a glyph (an icon id of resource_ids.h) on a button, beside its text; none in a program that
// carries no icons.
void setGlyph(HWND button, int id);

// Registers a window class of this program with the form's background and the program's icon; its atom.
ATOM registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure);
// The same for a form, whose keys the message loop hands to it (see isFormMessage) and which follows its
// window to a monitor of another DPI (WM_DPICHANGED) before `procedure` sees a message.
void registerFormClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure);

bool isClass(HWND window, const wchar_t* name);
// Every window under `parent`, at any depth, parents before their children.
std::vector<HWND> descendants(HWND parent);
// A window's rectangle in its parent's client area.
RECT placeInParent(HWND window);
// A window moved `dx` pixels to the right and made `dwidth` wider, in its parent.
void moveBy(HWND window, int dx, int dwidth);

// The forms' font at a DPI (the system's message font) and its bold variant, made once for each DPI.
HFONT normalFont(int dpi);
HFONT boldFont(int dpi);
void useBoldFont(HWND label);

// Runs a window as modal over `owner`: the owner is disabled until `window` is closed by closeModal.
void runModal(HWND owner, HWND window);
// Ends a modal window: its owner is enabled again before the window is destroyed.
void closeModal(HWND window);
// The converter's own form a window lies in: the nearest window above it (or itself) of a class
// registered as a form; in embedded mode the converter's form, never the host's window above it.
HWND ownForm(HWND window);
// The button Enter presses when the focus is on no button (the main window has none).
void setDefaultButton(HWND form, HWND button);
// The message loop's handling of Tab, Enter, Esc and mnemonics ("&Salir") for the converter's own form
// or the modal window that is up; the host's window never sees them.
bool isFormMessage(MSG& message);

COLORREF colourRef(unsigned rgb);

}  // namespace shell::win32
