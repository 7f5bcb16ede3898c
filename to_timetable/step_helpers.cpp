/*
 * Puts into code the rules the steps share: which attribute to read for the language choice,
 * shortening a code, a case-folded set of given codes with numbered variants, an index of the
 * first element for each attribute value, and a table lookup for a code.
 */
#include "to_timetable/step_helpers.h"

#include "schema/literals.h"

using text::AnsiString;

namespace to_timetable {

AnsiString nameInLanguage(const xml::XmlElement& element, const AnsiString& language,
                          std::string_view valencian, std::string_view castilian) {
    return element.attribute(language == schema::literals::kValencia ? valencian : castilian);
}

AnsiString firstEightLastTwo(const AnsiString& code) {
    // For the twelve characters "ABCDEFGHIJKL" this gives "ABCDEFGH" + "KL" = "ABCDEFGHKL".
    return code.substr(0, 8) + code.substr(code.size() - 2);
}

bool StepCodeList::contains(const AnsiString& code) const {
    return folded_.count(text::foldCase(code).bytes());
}

void StepCodeList::add(const AnsiString& code) {
    folded_.insert(text::foldCase(code).bytes());
}

AnsiString StepCodeList::numbered(const AnsiString& base) const {
    // Counts up from 1 and stops at the first number not yet given. With "AULA1" and "aula2"
    // listed, "Aula" gives "Aula3", because case is folded.
    for (long long n = 1;; ++n) {
        AnsiString candidate = base + AnsiString(std::to_string(n));
        if (!contains(candidate)) return candidate;
    }
}

FirstByAttribute::FirstByAttribute(const std::vector<xml::XmlElement>& elements, std::string_view attribute) {
    // try_emplace never overwrites, so the earliest element with each value stays and later
    // duplicates are ignored.
    for (const auto& e : elements) first_.try_emplace(e.attribute(attribute).bytes(), e);
}

std::optional<xml::XmlElement> FirstByAttribute::find(const AnsiString& value) const {
    if (value.empty()) return std::nullopt;
    const auto it = first_.find(value.bytes());
    if (it == first_.end()) return std::nullopt;
    return it->second;
}

std::optional<AnsiString> codeOf(const dbase::DbfTable& table, std::string_view by, const AnsiString& value,
                                 std::string_view result) {
    const auto row = runs::lookupNonEmpty(table, {{by, value}});
    if (!row) return std::nullopt;
    return table.text(*row, result);
}

}  // namespace to_timetable
