// The program's own message box (MessageBoxW cannot rename its buttons): a title, a text, optional details
// in a read-only text under it, and buttons.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace shell::win32 {

void registerMessageBoxClass(HINSTANCE instance);

enum class BoxIcon { None, Question, Error };
// The number of the button pressed, `cancel` for Esc or the close button, kBoxTakenAway when something
// else destroyed it (its owner's window went with the host's).
inline constexpr int kBoxTakenAway = -1;
int messageBox(HWND owner, std::string_view titleUtf8, const std::wstring& text, const std::wstring& details,
               BoxIcon icon, const std::vector<std::wstring>& buttons, int defaultButton, int cancel);

// A plain box with the application title and "Aceptar".
void informBox(HWND owner, const std::wstring& text, const std::wstring& details = {});

}  // namespace shell::win32
