// The pieces both native windows are built from: UTF-16 text, controls placed from the shared table,
// gradient panels, fonts, and the program's own message box (MessageBoxW cannot rename its buttons).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/text.h"
#include "shell/controls.h"

namespace shell::win32 {

// Text crosses to Win32 here only: the program's Windows-1252 and its UTF-8 sources to UTF-16, and back.
std::wstring wide(std::string_view utf8);
std::wstring wide(const formats::AnsiString& text);
formats::AnsiString ansi(const std::wstring& text);
std::wstring windowText(HWND window);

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
void setText(HWND window, std::string_view utf8);
void setText(HWND window, const formats::AnsiString& text);

// Combo boxes: the items, and the box's text as the user leaves it (on a pick from the list, the item
// picked: the edit field is not updated yet when the box tells).
void fillCombo(HWND box, const std::vector<formats::AnsiString>& items);
std::wstring comboText(HWND box, bool picked);

// WM_CTLCOLORSTATIC of a label over a gradient: the text in `rgb` when given, over the background its
// panel gives it (a gradient panel gives the part of its gradient under the label).
LRESULT labelColours(HDC dc, const unsigned* rgb = nullptr);

// A popup window of `windowClass` with a client area of `width` x `height` pixels, laid out at the
// owner's DPI, centred over `owner`.
HWND createCentredPopup(HWND owner, const wchar_t* windowClass, std::string_view titleUtf8, int width,
                        int height);

// Puts a glyph (an icon id of resource_ids.h) on a button, beside its text; none in a program that
// carries no icons.
void setGlyph(HWND button, int id);

// Registers a window class of this program with the form's background: a form, whose keys the message
// loop hands to it (see isFormMessage).
void registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure);

// A window class painting a vertical gradient between two colours (0xRRGGBB): the panels. WM_COMMAND and
// the colour messages of its controls go on to the form that owns it; its labels get the gradient as
// their background.
void registerPanelClass(HINSTANCE instance);
HWND createPanel(HWND parent, const Control& control, const unsigned (&colours)[2], int id);

// A panel moved to the left edge of its window and made `width` wide (pixels), its gradient with it.
void stretchPanel(HWND panel, int width);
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

enum class BoxIcon { None, Question, Error };
// A box with a title, a text, optional details (a read-only text under it) and buttons; the number of the
// button pressed, `cancel` for Esc or the close button, kBoxTakenAway when something else destroyed it
// (its owner's window went with the host's).
inline constexpr int kBoxTakenAway = -1;
int messageBox(HWND owner, std::string_view titleUtf8, const std::wstring& text, const std::wstring& details,
               BoxIcon icon, const std::vector<std::wstring>& buttons, int defaultButton, int cancel);

COLORREF colourRef(unsigned rgb);

}  // namespace shell::win32
