// The characters of a DOS code page's upper half, from the system's own tables: iconv on Linux
// (dos_characters_posix.cpp), the code page functions on Windows (dos_characters_win32.cpp).
#pragma once

#include <array>
#include <optional>
#include <string>

namespace dbase {

// The UTF-8 of bytes 0x80 to 0xFF ("" for a byte the code page has no character for); nullopt when the
// system does not have the code page.
std::optional<std::array<std::string, 128>> dosCharacters(int number);

}  // namespace dbase
