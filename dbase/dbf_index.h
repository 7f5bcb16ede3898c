// The index of a table's rows by the hash of a key of its fields, for DbfTable's lookups. Only dbase/
// includes it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dbase/dbf.h"

namespace dbase {

// The rows of a table by the hash of their key, for lookups through the key's fields. The rows of one
// hash form a chain in table order; the chains start from an open-addressed table, so that filing a row
// allocates nothing. A row changed in a field of the key leaves its chain at once and waits to be filed
// again, under its new key, until the next lookup through the index: a row written field by field is
// filed once.
class DbfTable::FieldIndex {
public:
    explicit FieldIndex(const std::vector<std::size_t>& fieldNos) : fieldNos(fieldNos) {}

    bool isFiled(RecNo row) const { return row < filed_.size() && filed_[row]; }

    // Room for the rows up to `rows` under as many hashes, made at once.
    void reserve(RecNo rows) {
        filed_.resize(rows + 1, 0);
        hashes_.resize(rows + 1, 0);
        next_.resize(rows + 1, 0);
        std::size_t size = 16;
        while (size < 2 * (rows + 1)) size *= 2;
        slots_.resize(size);
    }

    void add(RecNo row, std::uint64_t hash) {
        if (row >= filed_.size()) {  // room for twice the rows, as a table grows by a row at a time
            const std::size_t size = std::max<std::size_t>(row + 1, 2 * filed_.size());
            filed_.resize(size, 0);
            hashes_.resize(size, 0);
            next_.resize(size, 0);
        }
        Slot& slot = slotFor(hash);
        RecNo previous = 0, at = slot.first;
        if (slot.last != 0 && slot.last < row) {
            previous = slot.last, at = 0;  // rows are mostly filed in table order
        }
        while (at != 0 && at < row) at = next_[previous = at];
        next_[row] = at;
        (previous ? next_[previous] : slot.first) = row;
        if (at == 0) slot.last = row;
        hashes_[row] = hash;
        filed_[row] = 1;
    }

    void remove(RecNo row) {
        Slot& slot = slots_[positionOf(hashes_[row])];
        RecNo previous = 0, at = slot.first;
        while (at != row) at = next_[previous = at];
        (previous ? next_[previous] : slot.first) = next_[row];
        if (slot.last == row) slot.last = previous;
        filed_[row] = 0;
    }

    // The first row filed under the hash, and the one after a row: 0 when there is none.
    RecNo first(std::uint64_t hash) const {
        if (slots_.empty()) return 0;
        const Slot& slot = slots_[positionOf(hash)];
        return slot.used ? slot.first : 0;
    }
    RecNo next(RecNo row) const { return next_[row]; }

    const std::vector<std::size_t> fieldNos;  // the fields of the key, in the lookup's order
    std::vector<RecNo> waiting;               // rows to file again

private:
    struct Slot {
        std::uint64_t hash = 0;
        RecNo first = 0, last = 0;  // the chain's ends
        bool used = false;
    };

    // Where the hash's slot is, or the free slot it would take.
    std::size_t positionOf(std::uint64_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = hash & mask;
        while (slots_[at].used && slots_[at].hash != hash) at = (at + 1) & mask;
        return at;
    }

    Slot& slotFor(std::uint64_t hash) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        Slot& slot = slots_[positionOf(hash)];
        if (!slot.used) {
            ++used_;
            slot = Slot{hash, 0, 0, true};
        }
        return slot;
    }

    // Twice the room; hashes whose chains emptied are left behind.
    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(16, 2 * slots_.size()));
        old.swap(slots_);
        used_ = 0;
        for (const Slot& slot : old) {
            if (slot.used && slot.first != 0) slotFor(slot.hash) = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::vector<std::uint64_t> hashes_;  // by record number: the hash a filed row is filed under
    std::vector<char> filed_;            // by record number (a byte each: read at every filing)
    std::vector<RecNo> next_;            // by record number: the next row of the same hash
};

}  // namespace dbase
