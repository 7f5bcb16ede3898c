// DPI and fonts: the forms are laid out for 96 DPI and scaled to the DPI of the monitor their window is on
// (the program is aware of each monitor's DPI; 150 % display scaling is 144 DPI), with the font and the
// glyphs of that DPI.
#pragma once

#include <windows.h>

namespace shell::win32 {

int dpiOf(HWND window);  // nullptr: the system's
int scaled(int pixelsAt96, int dpi);
// The DPI the form a window lies in is laid out at: its monitor's when its first control was made, until
// followDpi moves it to another. A new form may be given its own.
int layoutDpi(HWND window);
void setLaidOutAt(HWND form, int dpi);
// A form follows its window to another DPI: every window in it moved and sized by the ratio, with the font
// and glyph of the new DPI; the form itself takes `suggested` (WM_DPICHANGED's rectangle) or grows in place.
void followDpi(HWND form, int dpi, const RECT* suggested = nullptr);
// The size of a window whose client area is `width` x `height` at `dpi`.
SIZE frameSize(int width, int height, DWORD style, DWORD exStyle, int dpi);

// The forms' font at a DPI (the system's message font) and its bold variant, made once for each DPI.
HFONT normalFont(int dpi);
HFONT boldFont(int dpi);
void useBoldFont(HWND label);
// Puts a glyph (an icon id of resource_ids.h) on a button, beside its text, at its form's DPI; none in a
// program that carries no icons.
void setGlyph(HWND button, int id);

}  // namespace shell::win32
