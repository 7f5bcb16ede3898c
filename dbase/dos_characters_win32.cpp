// The DOS code pages on Windows: the system's code page functions.
#include <windows.h>

#include "dbase/dos_characters.h"

namespace dbase {

// Converts each upper-half byte to UTF-16 with the code page, then to UTF-8.
std::optional<std::array<std::string, 128>> dosCharacters(int number) {
    const auto page = static_cast<UINT>(number);
    if (!::IsValidCodePage(page)) return std::nullopt;
    std::array<std::string, 128> characters;
    for (int b = 0x80; b < 0x100; ++b) {
        const char byte = static_cast<char>(b);
        wchar_t wide[2];
        // MB_ERR_INVALID_CHARS makes a byte the code page leaves undefined fail with 0, so it is
        // skipped and stays "".
        const int n = ::MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2);
        if (n <= 0) continue;
        char out[8];
        // Passing n converts exactly the wide characters written, with no terminator; a result of
        // 0 leaves the entry empty.
        const int m = ::WideCharToMultiByte(CP_UTF8, 0, wide, n, out, sizeof out, nullptr, nullptr);
        if (m > 0) characters[static_cast<std::size_t>(b - 0x80)].assign(out, static_cast<std::size_t>(m));
    }
    return characters;
}

}  // namespace dbase
