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

    // "El archivo "<file>" no es un XML bien formado (línea N): <the reason>". The reason of an error that
    // real documents meet is ours, in the interface language; any other keeps the parser's own words.
    std::string notWellFormed(const std::filesystem::path& shownAs) const;

private:
    std::string reason() const;

    bool seen_ = false;
    int code_ = 0, line_ = 0;
    int number_ = 0;             // a line or a character's code, for some errors
    std::string name_, other_;  // the names the error is about, for some errors
    std::string words_;
};

}  // namespace xml
