/*
 * Loads a whole dBase file into memory: the header bytes and the record bytes are kept as two
 * strings, and the field list parsed from the header gets a 64-slot table for fast lookup by name.
 * Opening registers the file's normalized path in a process-wide set, so a second open of that
 * file fails, then reads the file and takes a read lock on it. Creating builds a header from field
 * definitions and marks the table dirty. Every write edits data_ in place, calls unindex before a
 * cell changes and sets dirty_. close writes the file atomically only when dirty_ is set, then
 * drops the lock and the registration.
 */
#include "dbase/dbf.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "dbase/codepage.h"
#include "dbase/dbf_index.h"
#include "dbase/dbf_layout.h"
#include "platform/error.h"
#include "platform/locks.h"
#include "platform/process.h"
#include "text/translation.h"

namespace fs = std::filesystem;
using platform::DateTime;
using platform::Error;
using platform::FileLock;
using platform::Flush;
using platform::localDateTime;
using platform::readWholeFile;
using platform::shown;
using platform::writeFileAtomically;
using text::AnsiString;

namespace dbase {
namespace {

using namespace dbf_layout;

// Only ASCII letters are folded, so bytes above 0x7F must match exactly in searchField's
// case-insensitive pass.
char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// `value` with `decimals` digits after the point, as std::to_chars writes it in fixed notation; its
// length, or 0 when it does not fit. Whole numbers, which are most, are written as integers first.
std::size_t fixedText(char* out, std::size_t room, double value, int decimals) {
    // Negative zero is kept out so that to_chars writes its sign. The 1e15 bound keeps the cast to
    // long long exact. Example: 3.0 with 2 decimals is written "3", then ".00", giving "3.00" with
    // length 4.
    const bool whole =
        value == std::floor(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value));
    if (!whole) {
        const auto [end, ec] = std::to_chars(out, out + room, value, std::chars_format::fixed, decimals);
        return ec == std::errc() ? static_cast<std::size_t>(end - out) : 0;
    }
    auto [end, ec] = std::to_chars(out, out + room, static_cast<long long>(value));
    // Room is checked before the point and the zeros are added, so fill_n never runs past `room`.
    if (ec != std::errc() || static_cast<std::size_t>(end - out) + 1 + decimals > room) return 0;
    if (decimals > 0) {
        *end++ = '.';
        end = std::fill_n(end, decimals, '0');
    }
    return static_cast<std::size_t>(end - out);
}

// A text as a `C` field of `width` keeps it: cut to the width, without trailing padding.
std::string_view cutToWidth(std::string_view bytes, std::size_t width) {
    return stripTrailingPadding(bytes.substr(0, width));
}

// The records of a table's bytes that are not deleted.
std::size_t liveRecords(std::string_view bytes, const Header& header) {
    std::size_t live = 0;
    for (std::size_t r = 0; r < header.recordCount; ++r) {
        // The first byte of each record is its deletion flag. Records start at headerLength and
        // are recordLength apart, so with 97 and 20 the flag of record r=1 is at byte 117.
        live += bytes[header.headerLength + r * header.recordLength] == kDeleted ? 0 : 1;
    }
    return live;
}

// The tables held open in this process: a second open of the same file is refused.
std::set<std::string>& openTables() {
    // Holds the keys made by registryKey, one for each live Registration.
    static std::set<std::string> tables;
    return tables;
}

std::string registryKey(const fs::path& path) {
    std::error_code ec;
    // weakly_canonical resolves the part of the path that exists, so two spellings of one file
    // give the same key. If it fails, the absolute, lexically normalized path is used instead.
    fs::path key = fs::weakly_canonical(path, ec);
    if (ec) key = fs::absolute(path).lexically_normal();
    return key.string();
}

// A table another program holds is named in the message that stops the run.
FileLock lockOrRefuse(const fs::path& path, FileLock::For purpose) {
    try {
        // Only FileLock::Held becomes the "open by another program" message; any other failure
        // passes through unchanged.
        return FileLock(path, purpose);
    } catch (const FileLock::Held&) {
        throw Error(text::tr("La tabla \"%1\" está abierta por otro programa", {shown(path)}));
    }
}

// Where a name falls in byName_: field names are short words of capitals and digits, which their length
// and three of their letters tell apart (the fields of each of the work folder's tables fall in slots of
// their own).
std::size_t nameSlot(std::string_view name) {
    // An empty name goes to slot 0. Example: "DIA" gives 3 + 'D'(68) + 'I'(73)*19 + 'A'(65)*5 =
    // 1783, and 1783 % 64 = 55.
    if (name.empty()) return 0;
    const auto at = [name](std::size_t i) {
        return static_cast<std::size_t>(static_cast<unsigned char>(name[i]));
    };
    return (name.size() + at(0) + at(name.size() / 2) * 19 + at(name.size() - 1) * 5) % 64;
}

}  // namespace

FileLock DbfTable::lockToReplace(const fs::path& path) {
    return lockOrRefuse(path, FileLock::For::Replacing);
}

class DbfTable::Registration {
public:
    // Inserting the key throws if it is already there. Copying is deleted, so a key is erased only
    // once, by the object that inserted it.
    Registration(const fs::path& path, const fs::path& shownAs) : key_(registryKey(path)) {
        if (!openTables().insert(key_).second) {
            throw Error(text::tr("La tabla \"%1\" ya está abierta", {shown(shownAs)}));
        }
    }
    ~Registration() { openTables().erase(key_); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    std::string key_;
};

DbfTable::DbfTable() = default;
DbfTable::DbfTable(DbfTable&&) noexcept = default;
DbfTable& DbfTable::operator=(DbfTable&&) noexcept = default;
DbfTable::~DbfTable() = default;

// After this, registration_ is null, so a later close returns at once.
void DbfTable::release() noexcept {
    lock_.release();
    registration_.reset();
}

DbfTable DbfTable::create(const fs::path& path, const std::vector<FieldDef>& fields,
                          const fs::path& shownAs) {
    DbfTable t;
    t.path_ = path;
    t.shownAs_ = shownAs.empty() ? path : shownAs;
    // The header is built before the path is registered, so invalid field definitions throw
    // without claiming the path. No lock is taken for a created table.
    const std::string header = buildHeader(fields, shown(t.shownAs_));
    t.registration_ = std::make_unique<Registration>(path, t.shownAs_);
    t.parse(header);
    // A header alone parses to zero records, and dirty_ makes close write the file even if no row
    // is ever appended.
    t.dirty_ = true;
    return t;
}

DbfTable DbfTable::open(const fs::path& path, const fs::path& shownAs) {
    DbfTable t;
    t.path_ = path;
    t.shownAs_ = shownAs.empty() ? path : shownAs;
    // The path is registered before the file is read, and the lock is taken only after the read.
    t.registration_ = std::make_unique<Registration>(path, t.shownAs_);
    const std::string bytes = readWholeFile(path);
    t.lock_ = lockOrRefuse(path, FileLock::For::Reading);
    t.parse(bytes);
    return t;
}

std::size_t DbfTable::rowsIn(const fs::path& path) {
    // Neither registers nor locks the file; it counts the records whose flag byte is not kDeleted.
    const std::string bytes = readWholeFile(path);
    return liveRecords(bytes, parseHeader(bytes, shown(path)));
}

void DbfTable::parse(const std::string& bytes) {
    Header header = parseHeader(bytes, shown(shownAs_));
    level7_ = header.level7;
    fieldDefs_ = header.fields;
    fieldList_.clear();
    // Each slot stores a field index plus one, so 0 means empty. The first field to hash into a
    // slot keeps it, and a later field that collides is found only through searchField.
    byName_.fill(0);
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        fieldList_.push_back({header.fields[i], header.offsets[i]});
        std::uint16_t& slot = byName_[nameSlot(header.fields[i].name)];
        if (slot == 0 && i < UINT16_MAX) slot = static_cast<std::uint16_t>(i + 1);
    }
    recordLength_ = header.recordLength;
    recordCount_ = header.recordCount;
    header_ = bytes.substr(0, header.headerLength);
    // Exactly recordCount × recordLength bytes after the header are kept, so the end-of-file mark
    // is not part of data_.
    data_ = bytes.substr(header.headerLength, recordCount_ * recordLength_);
    liveCount_ = liveRecords(bytes, header);
    codePage_ = codePageOfDriver(static_cast<unsigned char>(header_[kLanguageDriverAt]),
                                 driverName(header_, level7_));
}

std::size_t DbfTable::width(std::string_view name) const {
    return field(name).def.length;
}

// The steps name fields row after row: the field whose name falls in the name's slot is tried first,
// before the whole list.
std::size_t DbfTable::fieldNumber(std::string_view name) const {
    // The slot may hold a different name with the same hash, so its exact spelling is checked. A
    // case-only match also falls through to the linear search.
    const std::size_t slotted = byName_[nameSlot(name)];
    if (slotted != 0 && std::string_view(fieldList_[slotted - 1].def.name) == name) return slotted - 1;
    return searchField(name);
}

// A field by its exact spelling first, then without regard to letter case.
std::size_t DbfTable::searchField(std::string_view name) const {
    const auto sameName = [name](const Field& f) {
        const std::string& n = f.def.name;
        return n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                   return a == b || upperAscii(a) == upperAscii(b);
               });
    };
    // The exact spelling is searched first, so when two fields differ only in case, the one
    // spelled exactly as asked wins.
    auto it = std::find_if(fieldList_.begin(), fieldList_.end(),
                           [name](const Field& f) { return std::string_view(f.def.name) == name; });
    if (it == fieldList_.end()) it = std::find_if(fieldList_.begin(), fieldList_.end(), sameName);
    if (it == fieldList_.end()) {
        throw Error(text::tr("La tabla \"%1\" no tiene el campo %2", {shown(shownAs_), name}));
    }
    return static_cast<std::size_t>(it - fieldList_.begin());
}

const DbfTable::Field& DbfTable::field(std::string_view name) const {
    return fieldList_[fieldNumber(name)];
}

void DbfTable::failRow(RecNo row) const {
    throw Error(text::tr("La tabla \"%1\" no tiene el registro %2", {shown(shownAs_), row}));
}

bool DbfTable::isDeleted(RecNo row) const {
    checkRow(row);
    // Rows are 1-based: row 1 starts at byte 0 of data_.
    return data_[(row - 1) * recordLength_] == kDeleted;
}

// nextRow(0) gives the first live row; 0 means there are no more. pack iterates this way.
RecNo DbfTable::nextRow(RecNo after) const {
    for (RecNo r = after + 1; r <= recordCount_; ++r) {
        if (data_[(r - 1) * recordLength_] != kDeleted) return r;
    }
    return 0;
}

std::string_view DbfTable::cell(RecNo row, const Field& f) const {
    checkRow(row);
    // The view points into data_, so it stays valid only until data_ grows, for example through
    // append.
    return std::string_view(data_.data() + (row - 1) * recordLength_ + f.offset, f.def.length);
}

void DbfTable::failField(RecNo row, const Field& f, const std::string& what) const {
    throw Error(
        text::tr("La tabla \"%1\", registro %2, campo %3: %4", {shown(shownAs_), row, f.def.name, what}));
}

void DbfTable::checkWritable() const {
    if (!level7_) {
        throw Error(
            text::tr("La tabla \"%1\" no es de nivel 7 y este programa no la modifica", {shown(shownAs_)}));
    }
}

// `encode` writes the field's new bytes, all of its width, into a buffer. A write that changes nothing
// leaves the indexes alone.
template <typename Encode>
void DbfTable::writeCell(RecNo row, std::size_t fieldNo, Encode encode) {
    checkWritable();
    checkRow(row);
    const Field& f = fieldList_[fieldNo];
    char bytes[256];  // a field is at most 255 bytes wide
    encode(f, bytes);
    char* stored = &data_[(row - 1) * recordLength_ + f.offset];
    // The comparison happens before unindex, so a value written unchanged costs no index work.
    if (std::memcmp(stored, bytes, f.def.length) == 0) return;
    unindex(row, fieldNo);
    std::memcpy(stored, bytes, f.def.length);
    dirty_ = true;
}

void DbfTable::setText(RecNo row, std::string_view fieldName, const AnsiString& value) {
    setText(row, column(fieldName), value);
}

// A text goes into its cell in place, cut to the width and followed by blanks; in a table of a DOS code
// page, converted first.
void DbfTable::setText(RecNo row, Column field, const AnsiString& value) {
    // With a code page, the converted bytes are built in writeCell's buffer. Without one, the
    // branch below compares and copies straight from the value's bytes.
    if (codePage_) {
        return writeCell(row, field.number_, [&](const Field& f, char* out) {
            if (f.def.type != 'C') failField(row, f, text::tr("no es un campo de texto"));
            const std::size_t n = std::min<std::size_t>(value.size(), f.def.length);
            for (std::size_t i = 0; i < n; ++i)
                out[i] = static_cast<char>(codePage_->fromAnsi[static_cast<unsigned char>(value[i])]);
            std::memset(out + n, ' ', f.def.length - n);
        });
    }
    checkWritable();
    checkRow(row);
    const Field& f = fieldList_[field.number_];
    if (f.def.type != 'C') failField(row, f, text::tr("no es un campo de texto"));
    const std::string_view text = std::string_view(value.bytes()).substr(0, f.def.length);
    char* stored = &data_[(row - 1) * recordLength_ + f.offset];
    // Example: for width 5 holding "AB   ", writing "AB" matches the prefix and finds only blanks
    // after it, so nothing changes.
    if (std::string_view(stored, text.size()) == text &&
        onlyBlanks(std::string_view(stored + text.size(), f.def.length - text.size())))
        return;  // as writeCell, a write that changes nothing leaves the indexes alone
    unindex(row, field.number_);
    std::memcpy(stored, text.data(), text.size());
    std::memset(stored + text.size(), ' ', f.def.length - text.size());
    dirty_ = true;
}

void DbfTable::setNumber(RecNo row, std::string_view fieldName, double value) {
    setNumber(row, column(fieldName), value);
}

void DbfTable::setNumber(RecNo row, Column field, double value) {
    writeCell(row, field.number_, [&](const Field& f, char* out) {
        if (f.def.type != 'N' && f.def.type != 'F') failField(row, f, text::tr("no es un campo numérico"));
        char buf[400];
        const std::size_t n = fixedText(buf, sizeof buf, value, f.def.decimals);
        // n is 0 when to_chars failed or the integer form did not fit buf. Example: 123 in a field
        // of width 5 with 2 decimals gives "123.00", 6 bytes, and is refused.
        if (n == 0 || n > f.def.length) {
            failField(row, f, text::tr("el número %1 no cabe en el campo", {numberText(value)}));
        }
        // Example: 7 in a field of width 4 with 0 decimals is stored "   7".
        std::memset(out, ' ', f.def.length - n);  // right-aligned
        std::memcpy(out + (f.def.length - n), buf, n);
    });
}

void DbfTable::setInteger(RecNo row, std::string_view fieldName, long long value) {
    setNumber(row, fieldName, static_cast<double>(value));
}

void DbfTable::setBoolean(RecNo row, std::string_view fieldName, bool value) {
    writeCell(row, fieldNumber(fieldName), [&](const Field& f, char* out) {
        if (f.def.type != 'L') failField(row, f, text::tr("no es un campo lógico"));
        out[0] = value ? 'T' : 'F';
    });
}

RecNo DbfTable::append() {
    checkWritable();
    // The new record is all blanks, flag byte included. Its number is the new record count, so the
    // first append to an empty table gives row 1.
    data_.append(recordLength_, ' ');
    const RecNo row = ++recordCount_;
    ++liveCount_;
    // Each index gets the new row in its waiting list rather than being updated now.
    for (FieldIndex& index : indexes_) index.waiting.push_back(row);
    dirty_ = true;
    return row;
}

RecNo DbfTable::appendCopy(RecNo row) {
    checkRow(row);
    const RecNo copy = append();
    // Copying starts at byte 1, skipping the flag, so the copy keeps append's flag even when the
    // source row is deleted.
    std::memcpy(&data_[(copy - 1) * recordLength_ + 1], &data_[(row - 1) * recordLength_ + 1],
                recordLength_ - 1);
    return copy;
}

void DbfTable::remove(RecNo row) {
    checkWritable();
    // Removing a row that is already deleted changes nothing, so liveCount_ is decremented only
    // once per row.
    if (isDeleted(row)) return;
    unindexAll(row);
    data_[(row - 1) * recordLength_] = kDeleted;
    --liveCount_;
    dirty_ = true;
}

void DbfTable::pack() {
    checkWritable();
    std::string packed;
    // Live rows keep their order but are renumbered from 1, which is why every index is dropped
    // below.
    packed.reserve(liveCount_ * recordLength_);
    for (RecNo r = firstRow(); r != 0; r = nextRow(r))
        packed.append(data_, (r - 1) * recordLength_, recordLength_);
    data_ = std::move(packed);
    recordCount_ = liveCount_;
    indexes_.clear();
    dirty_ = true;
}

std::string numberText(double value) {
    // Whole numbers print without a decimal part. Other values use to_chars' shortest form that
    // reads back to the same double.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

AnsiString textAsStored(const AnsiString& value, std::size_t width) {
    return AnsiString::ofBytes(cutToWidth(value.bytes(), width));
}

AnsiString DbfTable::asStored(std::string_view field, const AnsiString& value) const {
    return storedForm(this->field(field), value);
}

AnsiString DbfTable::storedForm(const Field& f, const AnsiString& value) const {
    return AnsiString::ofBytes(storedView(f, value));
}

std::string_view DbfTable::storedView(const Field& f, const AnsiString& value) const {
    const std::string_view bytes = value.bytes();
    // `C` values are cut to the field width and lose their trailing padding; values of every other
    // type go through stripPadding.
    return f.def.type == 'C' ? cutToWidth(bytes, f.def.length) : stripPadding(bytes);
}

std::string DbfTable::fileBytes() const {
    std::string bytes;
    bytes.reserve(header_.size() + data_.size() + 1);
    bytes = header_;
    const DateTime today = localDateTime();
    // The record count and today's date are stamped into a copy of the header; header_ itself is
    // left as it was.
    stampHeader(bytes, static_cast<std::uint32_t>(recordCount_), today.year, today.month, today.day);
    bytes += data_;
    bytes += static_cast<char>(kEndOfFile);
    return bytes;
}

void DbfTable::close() {
    // A table that is already closed, moved from or default-built holds no registration, so
    // closing it again does nothing.
    if (!registration_) return;
    try {
        // No flush here: a run's commit flushes every table it stages, once.
        if (dirty_) writeFileAtomically(path_, fileBytes(), Flush::No, [this] { lock_.release(); });
    } catch (...) {
        release();
        throw;
    }
    release();
}

}  // namespace dbase
