// Exact lookups as both runs make them.
#pragma once

#include <initializer_list>
#include <optional>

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

}  // namespace runs
