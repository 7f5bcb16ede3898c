// The rules that several conversion steps share.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dbase/dbf.h"
#include "runs/lookups.h"
#include "to_timetable/conversion_context.h"
#include "xml/xml.h"

namespace to_timetable {

// The language rule: the Valencian attribute when the language choice is exactly "VALENCIÁ", the
// Castilian one for any other text.
text::AnsiString nameInLanguage(const xml::XmlElement& element, const text::AnsiString& language,
                                std::string_view valencian, std::string_view castilian);

// The first 8 characters followed by the last 2.
text::AnsiString firstEightLastTwo(const text::AnsiString& code);

// The codes a step has given so far, compared without regard to letter case (accented letters too).
class StepCodeList {
public:
    bool contains(const text::AnsiString& code) const;
    void add(const text::AnsiString& code);
    // `base` followed by 1, 2, 3... in decimal: the first that is not in the list.
    text::AnsiString numbered(const text::AnsiString& base) const;

private:
    std::unordered_set<std::string> folded_;
};

// What a lookup in a table the step does not change gave for each value of an attribute, found once per
// value as the document holds it: the timetable lines name the same teachers, rooms and occupations again
// and again.
class RememberedLookups {
public:
    // `find` gives the code for the attribute's value (XmlElement::attribute), or nullopt when the table
    // has none.
    template <typename Find>
    const std::optional<text::AnsiString>& get(const xml::XmlElement& element, xml::Name attribute,
                                               Find find) {
        const std::string_view stored = element.stored(attribute);
        auto it = known_.find(stored);
        if (it == known_.end()) it = known_.emplace(stored, find(element.attribute(attribute))).first;
        return it->second;
    }

private:
    std::unordered_map<std::string, std::optional<text::AnsiString>, runs::ViewHash, std::equal_to<>> known_;
};

// The code in `result` of the first row of `table` whose `by` equals `value`; nullopt for none (an empty
// value finds none).
std::optional<text::AnsiString> codeOf(const dbase::DbfTable& table, std::string_view by,
                                       const text::AnsiString& value, std::string_view result);

// The first element, in document order, whose attribute equals a value exactly; an empty value finds none.
class FirstByAttribute {
public:
    FirstByAttribute(const std::vector<xml::XmlElement>& elements, std::string_view attribute);
    std::optional<xml::XmlElement> find(const text::AnsiString& value) const;

private:
    std::unordered_map<std::string, xml::XmlElement> first_;
};

}  // namespace to_timetable
