// Native controls made from the table of controls: placed at its geometry, scaled to the form's DPI, with
// its text, help context and the forms' font.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "shell/controls.h"
#include "text/text.h"

namespace shell::win32 {

// Control ids: the position of a control in its form's table, from 100 (tests find controls by them).
// The table's geometry is at 96 DPI.
HWND createControl(HWND parent, const Control& control, const wchar_t* windowClass, DWORD style, int id,
                   DWORD exStyle = 0);

// Combo boxes: the items, and the box's text as the user leaves it (on a pick from the list, the item
// picked: the edit field is not updated yet when the box tells).
void fillCombo(HWND box, const std::vector<text::AnsiString>& items);
std::wstring comboText(HWND box, bool picked);

}  // namespace shell::win32
