/*
 * Converts text between UTF-8, the program's AnsiString and the UTF-16 that Win32 takes. Each
 * conversion calls the Windows API twice: once to measure the output, once to fill it. AnsiString
 * goes through UTF-8 in both directions, and the window-text helpers read and set control text
 * through the same conversions.
 */
#include "shell/win32/text.h"

namespace shell::win32 {

std::wstring wide(std::string_view utf8) {
    // Empty input returns at once, because a zero-length conversion call fails and would yield no
    // size.
    if (utf8.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::wstring wide(const text::AnsiString& text) {
    return wide(text.toUtf8());
}

text::AnsiString ansi(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr,
                          nullptr);
    // UTF-16 goes to UTF-8 first, then becomes an AnsiString through fromUtf8.
    return text::AnsiString::fromUtf8(utf8);
}

std::wstring windowText(HWND window) {
    // The +1 is room for the terminating null; the resize to the copied count drops it.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void setText(HWND window, std::string_view utf8) {
    ::SetWindowTextW(window, wide(utf8).c_str());
}

void setText(HWND window, const text::AnsiString& text) {
    setText(window, text.toUtf8());
}

}  // namespace shell::win32
