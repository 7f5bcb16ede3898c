// The help file ITACA.chm in the program's folder, opened with the system's HtmlHelp viewer.
#pragma once

#include <windows.h>

namespace shell::win32 {

// The help context of a control: its own, or the nearest of the windows it lies in.
int helpContextOf(HWND control);

// Opens the help file at a help context (0: its contents), or says in a box what is missing.
void showHelp(HWND owner, int context);
// WM_HELP (F1): the help at the context of the control it names.
void showHelpFor(HWND window, LPARAM helpInfo);

// What opens the help: HtmlHelpW, or another function of its kind (the tests read what was asked).
using HelpViewer = HWND(WINAPI*)(HWND caller, const wchar_t* file, UINT command, DWORD_PTR data);
void setHelpViewer(HelpViewer viewer);

}  // namespace shell::win32
