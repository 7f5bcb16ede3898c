// Text crosses to Win32 here only: the program's Windows-1252 and its UTF-8 sources to UTF-16, and back.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "text/text.h"

namespace shell::win32 {

std::wstring wide(std::string_view utf8);
std::wstring wide(const text::AnsiString& text);
text::AnsiString ansi(const std::wstring& text);
std::wstring windowText(HWND window);
void setText(HWND window, std::string_view utf8);
void setText(HWND window, const text::AnsiString& text);

}  // namespace shell::win32
