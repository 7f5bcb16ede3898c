// Lookups: the rows of a table filed by the hash of their key, and found through it.
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "dbase/dbf.h"
#include "dbase/dbf_index.h"
#include "dbase/dbf_layout.h"

namespace dbase {
namespace {

using namespace dbf_layout;

// Adds one field's compare form to the hash of a lookup key: the bytes eight at a time, multiplied
// and folded, then the last few by loads of a fixed size (keys are short codes; a collision only costs a
// comparison).
inline void addKeyPart(std::uint64_t& hash, std::string_view part) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t h = (hash ^ part.size()) * kMultiplier;
    while (part.size() >= 8) {
        std::uint64_t word;
        std::memcpy(&word, part.data(), 8);
        h = (h ^ word) * kMultiplier;
        h ^= h >> 29;
        part.remove_prefix(8);
    }
    const auto byte = [part](std::size_t i) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(part[i]));
    };
    std::uint64_t rest = 0;
    if (part.size() >= 4) {  // the first four bytes and the last four, which may overlap
        std::uint32_t first, last;
        std::memcpy(&first, part.data(), 4);
        std::memcpy(&last, part.data() + part.size() - 4, 4);
        rest = (static_cast<std::uint64_t>(first) << 32) | last;
    } else if (!part.empty()) {
        rest = byte(0) | byte(part.size() / 2) << 8 | byte(part.size() - 1) << 16;
    }
    h = (h ^ rest) * kMultiplier;
    hash = h ^ (h >> 32);
}

}  // namespace

// compareForm, with the commonest case first: a text field of a Windows-1252 table.
inline std::string_view DbfTable::keyForm(RecNo row, const Field& f, std::string& scratch) const {
    if (f.def.type == 'C' && !codePage_)
        return stripTrailingPadding(
            std::string_view(data_.data() + (row - 1) * recordLength_ + f.offset, f.def.length));
    return compareForm(row, f, scratch);
}

// An index keeps the rows by the hash of their key; a lookup checks the rows under its hash field by field.
std::uint64_t DbfTable::hashOf(RecNo row, const std::vector<std::size_t>& fieldNos) const {
    std::uint64_t hash = 0;
    std::string scratch;
    for (std::size_t fieldNo : fieldNos) addKeyPart(hash, keyForm(row, fieldList_[fieldNo], scratch));
    return hash;
}

void DbfTable::file(FieldIndex& index, RecNo row) const {
    if (index.isFiled(row) || data_[(row - 1) * recordLength_] == kDeleted) return;
    index.add(row, hashOf(row, index.fieldNos));
}

DbfTable::FieldIndex& DbfTable::indexFor(const std::vector<std::size_t>& fieldNos) const {
    for (FieldIndex& existing : indexes_) {
        if (existing.fieldNos != fieldNos) continue;
        for (RecNo row : existing.waiting) file(existing, row);
        existing.waiting.clear();
        return existing;
    }
    FieldIndex& made = indexes_.emplace_back(fieldNos);
    made.reserve(recordCount_);
    for (RecNo r = firstRow(); r != 0; r = nextRow(r)) file(made, r);
    return made;
}

// Takes the row out of the indexes whose key holds the field, to be filed again.
void DbfTable::unindex(RecNo row, std::size_t fieldNo) {
    for (FieldIndex& index : indexes_) {
        if (!index.isFiled(row)) continue;
        if (std::find(index.fieldNos.begin(), index.fieldNos.end(), fieldNo) == index.fieldNos.end())
            continue;
        index.remove(row);
        index.waiting.push_back(row);
    }
}

void DbfTable::unindexAll(RecNo row) {
    for (FieldIndex& index : indexes_) {
        if (index.isFiled(row)) index.remove(row);
    }
}

// Lookups come by the thousand: the field numbers and the wanted forms are put together in buffers
// kept from one lookup to the next.
template <typename Match>
std::optional<RecNo> DbfTable::locateBy(std::initializer_list<Match> matches, RecNo after) const {
    thread_local std::vector<std::size_t> fieldNos;
    thread_local std::vector<std::string_view> wanted;
    fieldNos.clear();
    wanted.clear();
    std::uint64_t hash = 0;
    for (const Match& m : matches) {
        if constexpr (std::is_same_v<Match, ColumnMatch>) {
            fieldNos.push_back(m.field.number_);
        } else {
            fieldNos.push_back(fieldNumber(m.field));
        }
        wanted.push_back(storedView(fieldList_[fieldNos.back()], m.value));
        addKeyPart(hash, wanted.back());
    }
    const FieldIndex& index = indexFor(fieldNos);
    std::string scratch;
    for (RecNo row = index.first(hash); row != 0; row = index.next(row)) {  // in table order
        if (row <= after) continue;
        bool equal = true;
        for (std::size_t i = 0; equal && i < fieldNos.size(); ++i) {
            equal = keyForm(row, fieldList_[fieldNos[i]], scratch) == wanted[i];
        }
        if (equal) return row;
    }
    return std::nullopt;
}

std::optional<RecNo> DbfTable::locate(std::initializer_list<FieldMatch> matches, RecNo after) const {
    return locateBy(matches, after);
}

std::optional<RecNo> DbfTable::locate(std::initializer_list<ColumnMatch> matches, RecNo after) const {
    return locateBy(matches, after);
}

}  // namespace dbase
