// Exact lookups as both runs make them.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dbase/dbf.h"

namespace runs {

// An exact lookup that finds nothing when any of its values is empty: an empty code names nothing.
inline std::optional<dbase::RecNo> lookupNonEmpty(const dbase::DbfTable& table,
                                                  std::initializer_list<dbase::FieldMatch> matches) {
    for (const auto& m : matches) {
        if (m.value.empty()) return std::nullopt;
    }
    return table.locate(matches);
}

// lookupNonEmpty through one field of a table that does not change meanwhile, made once per value: the
// rows of a solution name the same groups, subjects, teachers and rooms again and again.
class RememberedRows {
public:
    RememberedRows(const dbase::DbfTable& table, std::string_view field) : table_(table), field_(field) {}

    std::optional<dbase::RecNo> find(const text::AnsiString& value) {
        auto [it, first] = known_.try_emplace(value.bytes());
        if (first) it->second = lookupNonEmpty(table_, {{field_, value}});
        return it->second;
    }

private:
    const dbase::DbfTable& table_;
    std::string_view field_;
    std::unordered_map<std::string, std::optional<dbase::RecNo>> known_;
};

}  // namespace runs
