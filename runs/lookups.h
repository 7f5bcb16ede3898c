// Exact lookups as both runs make them.
#pragma once

#include <functional>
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

// The hash of keys kept as strings and looked up by views, with no string made for the lookup.
struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
};

// lookupNonEmpty through one field of a table that does not change meanwhile, by the text of a cell of
// another table, made once per cell as stored: the rows of a solution name the same groups, subjects,
// teachers and rooms again and again.
class RememberedRows {
public:
    RememberedRows(const dbase::DbfTable& table, std::string_view field) : table_(table), field_(field) {}

    // The row whose field equals the text of the cell of `from` at `row` and `column`.
    std::optional<dbase::RecNo> find(const dbase::DbfTable& from, dbase::RecNo row,
                                     dbase::DbfTable::Column column) {
        const std::string_view stored = from.raw(row, column);  // the same bytes read as the same text
        auto it = known_.find(stored);
        if (it == known_.end()) {
            it = known_.emplace(stored, lookupNonEmpty(table_, {{field_, from.text(row, column)}})).first;
        }
        return it->second;
    }

private:
    const dbase::DbfTable& table_;
    std::string_view field_;
    std::unordered_map<std::string, std::optional<dbase::RecNo>, ViewHash, std::equal_to<>> known_;
};

}  // namespace runs
