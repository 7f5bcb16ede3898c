// The panels: windows painting a vertical gradient between two colours (0xRRGGBB), whose labels take the
// part of the gradient under them as their background.
#pragma once

#include <windows.h>

#include "shell/controls.h"

namespace shell::win32 {

// WM_COMMAND and the colour messages of a panel's controls go on to the form that owns it.
void registerPanelClass(HINSTANCE instance);
HWND createPanel(HWND parent, const Control& control, const unsigned (&colours)[2], int id);
// A panel moved to the left edge of its window and made `width` wide (pixels), its gradient with it.
void stretchPanel(HWND panel, int width);

// A colour of the table (0xRRGGBB) as Windows takes it.
COLORREF colourRef(unsigned rgb);

// WM_CTLCOLORSTATIC of a label over a gradient: the text in `rgb` when given, over the background its
// panel gives it.
LRESULT labelColours(HDC dc, const unsigned* rgb = nullptr);

}  // namespace shell::win32
