// The DOS code pages on Linux: iconv.
#include <iconv.h>

#include "dbase/dos_characters.h"

namespace dbase {

// Asks iconv for a converter from "CP" plus the number to UTF-8, then converts each upper-half
// byte on its own; a byte iconv refuses keeps its empty string.
std::optional<std::array<std::string, 128>> dosCharacters(int number) {
    const iconv_t cd = ::iconv_open("UTF-8", ("CP" + std::to_string(number)).c_str());
    // iconv_open returns (iconv_t)-1 when it knows no such conversion, which is reported as
    // nullopt.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::array<std::string, 128> characters;
    for (int b = 0x80; b < 0x100; ++b) {
        char byte = static_cast<char>(b), out[8];
        char* in = &byte;
        char* at = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // The state reset just above keeps one byte's failure from affecting the next.
        if (::iconv(cd, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1))
            characters[static_cast<std::size_t>(b - 0x80)].assign(out, static_cast<std::size_t>(at - out));
    }
    ::iconv_close(cd);
    return characters;
}

}  // namespace dbase
