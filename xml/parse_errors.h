// The first error a parse meets, kept instead of printed: the one that explains the rest. Only xml/
// includes it.
#pragma once

#include <filesystem>
#include <string>

namespace xml {

class FirstParseError {
public:
    // Listens to libxml2's errors from here on, until it goes out of scope.
    FirstParseError();
    ~FirstParseError();
    FirstParseError(const FirstParseError&) = delete;
    FirstParseError& operator=(const FirstParseError&) = delete;

    // "El archivo "<file>" no es un XML bien formado (línea N): <the parser's words>".
    std::string notWellFormed(const std::filesystem::path& shownAs) const;

private:
    bool seen_ = false;
    int line_ = 0;
    std::string words_;
};

}  // namespace xml
