// The interface's texts in the user's language. The program's own texts are written in Spanish (UTF-8) and
// found by that Spanish in a compiled gettext catalogue; a text the catalogue lacks stays Spanish.
#pragma once

#include <concepts>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/text.h"

namespace text {

// The translations of one compiled gettext catalogue (a .mo file's bytes).
class Catalogue {
public:
    // nullopt when the bytes are not a catalogue: a wrong signature, or a table that points outside them.
    static std::optional<Catalogue> fromMo(std::string_view bytes);
    // The translation of `spanish`, if the catalogue has one that is not empty.
    std::optional<std::string_view> find(std::string_view spanish) const;
    std::size_t size() const { return translations_.size(); }

private:
    std::unordered_map<std::string, std::string> translations_;
};

// The catalogue tr() reads; nullptr (the start) is Spanish. The catalogue must outlive its use.
void useCatalogue(const Catalogue* catalogue);

// A value for a place of a text: words, or a number written in digits.
struct Arg {
    Arg(std::string_view s) : text(s) {}
    Arg(const std::string& s) : text(s) {}
    Arg(const char* s) : text(s) {}
    template <std::integral N>
    Arg(N n) : text(std::to_string(n)) {}
    std::string text;
};

// `spanish` in the interface language. Places %1 to %9 are filled from `args` by their numbers, so that a
// translation may put them in any order; a % that is not followed by the number of an argument stays.
std::string tr(std::string_view spanish);
std::string tr(std::string_view spanish, std::initializer_list<Arg> args);

// The same in Windows-1252, as the windows and the tables hold text.
AnsiString trAnsi(std::string_view spanish);
AnsiString trAnsi(std::string_view spanish, std::initializer_list<Arg> args);

// Marks a text written where it cannot be translated yet (a table of constants) for the catalogue; it is
// translated where it is shown, with tr().
constexpr std::string_view translatable(std::string_view spanish) {
    return spanish;
}

}  // namespace text
