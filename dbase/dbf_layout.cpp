/*
 * Reads and writes the bytes of a dBase header. parseHeader takes the version byte to pick a
 * level, and the level picks the descriptor layout in kLevel3 or kLevel7. It then reads the
 * little-endian counts and walks the field descriptors up to the terminator, checking each bound
 * before it reads. It returns the fields with their offsets in a record. buildHeader makes the
 * zero-filled level-7 header of a new table, which stampHeader later patches with a date and a
 * record count. stripPadding and onlyBlanks skip blanks eight bytes at a time by comparing words
 * with kEightBlanks.
 */
#include "dbase/dbf_layout.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "dbase/dbf.h"
#include "platform/error.h"
#include "text/translation.h"

using platform::Error;

namespace dbase::dbf_layout {
namespace {

// Windows ANSI: the language driver dBase names "'ascii' ANSI" (DBWINUS0, code page 1252), whose mark in
// byte 29 is 0x57 ("ANSI" in the language driver ID tables of dBase and ESRI).
constexpr unsigned char kAnsiDriverId = 0x57;
// buildHeader copies only these eight bytes. The rest of the driver-name area stays zero from the
// zero-filled header, so driverName can cut the name at the first NUL.
constexpr std::string_view kAnsiDriverName = "DBWINUS0";
// Only the low three bits of the version byte are compared with this. For example, 0x8C & 0x07 is
// 4, so that table is level 7, while 0x83 & 0x07 is 3, so that table is not.
constexpr unsigned char kLevel7Version = 0x04;

// Version bytes of dBase III to 7 (and the FoxPro files that share their layout). Those that flag a memo
// file (0x83, 0x8B, 0x8C, 0xF5, ...) open without it: no memo field is read.
constexpr unsigned char kKnownVersions[] = {0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43,
                                            0x63, 0x83, 0x8B, 0x8C, 0xCB, 0xF5, 0xFB};

bool isKnownVersion(unsigned char v) {
    return std::find(std::begin(kKnownVersions), std::end(kKnownVersions), v) != std::end(kKnownVersions);
}

// The caller must have checked that at + 3 lies inside `b`. parseHeader reads with this only after
// its size checks.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

void putLe32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putLe16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// When no NUL is present, find returns npos and the whole view is kept.
std::string_view cString(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

// A result of 0 means the width comes from the descriptor. parseHeader rejects a fixed type stored
// at another width, and numberOf treats a result of 4 or more as a binary number.
int fixedLengthOf(char type) {
    switch (type) {
        case 'I':
        case '+':
            return 4;
        case 'O':
            return 8;
        case 'L':
            return 1;
        default:
            return 0;
    }
}

Header parseHeader(const std::string& bytes, const std::string& table) {
    // Each sentence names the table as %1, and may have two more values.
    const auto fail = [&table](std::string_view sentence, text::Arg second = "", text::Arg third = "") {
        throw Error(text::tr(sentence, {table, second, third}));
    };
    if (bytes.size() < kLevel3.first)
        fail(text::translatable("La tabla \"%1\" está truncada o no es una tabla dBase"));
    const auto version = static_cast<unsigned char>(bytes[kVersionAt]);
    if (!isKnownVersion(version)) fail(text::translatable("La tabla \"%1\" no es una tabla dBase"));
    Header h;
    // For example, version 0x04 or 0x8C reads as level 7, while 0x03 or 0x83 reads as level III.
    h.level7 = (version & 0x07) == kLevel7Version;
    const Descriptors& d = h.level7 ? kLevel7 : kLevel3;
    if (bytes.size() < d.first)
        fail(text::translatable("La tabla \"%1\" está truncada: falta parte de la cabecera"));

    h.recordCount = le32(bytes, kRecordCountAt);
    h.headerLength = le16(bytes, kHeaderLengthAt);
    h.recordLength = le16(bytes, kRecordLengthAt);
    if (h.headerLength > bytes.size())
        fail(text::translatable("La tabla \"%1\" está truncada: la cabecera pasa del final del archivo"));
    // The header must reach at least one byte past the first descriptor position, to hold the
    // terminator.
    if (h.headerLength < d.first + 1)
        fail(text::translatable("La tabla \"%1\" tiene una longitud de cabecera no válida"));

    // Byte 0 of each record is the deletion flag, so the first field's offset is 1.
    std::size_t sum = 1;  // the deletion flag
    for (std::size_t at = d.first;; at += d.size) {
        // Both checks run before a descriptor is read. A header that ends inside a descriptor, or
        // that never holds the terminator, fails here instead of reading past headerLength.
        if (at >= h.headerLength)
            fail(text::translatable("La tabla \"%1\" tiene los descriptores de campo sin terminador"));
        if (static_cast<unsigned char>(bytes[at]) == kTerminator) break;
        if (at + d.size > h.headerLength)
            fail(text::translatable("La tabla \"%1\" tiene los descriptores de campo sin terminador"));
        FieldDef def;
        def.name = cString(std::string_view(bytes).substr(at, d.nameLength));
        def.type = bytes[at + d.typeAt];
        def.length = static_cast<std::uint8_t>(bytes[at + d.lengthAt]);
        def.decimals = static_cast<std::uint8_t>(bytes[at + d.decimalsAt]);
        const int fixed = fixedLengthOf(def.type);
        // For example, an 'I' field with length 8 fails here, because fixedLengthOf('I') is 4. A
        // 'C' field of any length from 1 to 255 passes.
        if (def.length == 0 || (fixed != 0 && def.length != fixed)) {
            fail(text::translatable("La tabla \"%1\" tiene el campo %2 con una longitud no válida"),
                 def.name);
        }
        h.fields.push_back(def);
        h.offsets.push_back(sum);
        sum += def.length;
    }
    if (h.fields.empty()) fail(text::translatable("La tabla \"%1\" no tiene campos"));
    // The offsets pushed above are sound only when the descriptors add up to the declared record
    // length.
    if (sum != h.recordLength) {
        fail(text::translatable(
                 "La tabla \"%1\" tiene una longitud de registro (%2) que no cuadra con sus campos (%3)"),
             h.recordLength, sum);
    }
    // The product is taken in 64 bits because a count near 2^32 times a length near 65535 would
    // overflow 32 bits. The subtraction cannot wrap, since headerLength is at most the size
    // (checked above).
    if (std::uint64_t{h.recordCount} * h.recordLength > bytes.size() - h.headerLength) {
        fail(text::translatable(
                 "La tabla \"%1\" está truncada: su número de registros (%2) pasa del final del archivo"),
             h.recordCount);
    }
    return h;
}

std::string buildHeader(const std::vector<FieldDef>& fields, const std::string& table) {
    if (fields.empty()) throw Error(text::tr("La tabla \"%1\" no tiene campos", {table}));
    // The header holds the fixed part, one descriptor per field and one terminator byte.
    // Zero-filling leaves every unused byte, name padding included, as NUL.
    std::string header(kLevel7.first + kLevel7.size * fields.size() + 1, '\0');
    header[kVersionAt] = static_cast<char>(kLevel7Version);
    header[kLanguageDriverAt] = static_cast<char>(kAnsiDriverId);
    std::memcpy(&header[kDriverNameAt], kAnsiDriverName.data(), kAnsiDriverName.size());
    std::size_t recordLength = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        // A name must be shorter than its slot, so at least one NUL follows it. parseHeader's
        // cString relies on that NUL to end the name.
        if (f.name.empty() || f.name.size() >= kLevel7.nameLength || f.length == 0) {
            throw Error(text::tr("Definición de campo no válida en la tabla \"%1\": %2", {table, f.name}));
        }
        const std::size_t at = kLevel7.first + kLevel7.size * i;
        std::memcpy(&header[at], f.name.data(), f.name.size());
        header[at + kLevel7.typeAt] = f.type;
        header[at + kLevel7.lengthAt] = static_cast<char>(f.length);
        header[at + kLevel7.decimalsAt] = static_cast<char>(f.decimals);
        recordLength += f.length;
    }
    header.back() = static_cast<char>(kTerminator);
    putLe16(header, kHeaderLengthAt, static_cast<std::uint16_t>(header.size()));
    putLe16(header, kRecordLengthAt, static_cast<std::uint16_t>(recordLength));
    return header;
}

void stampHeader(std::string& header, std::uint32_t recordCount, int year, int month, int day) {
    // The year is kept as a single byte counting years from 1900.
    header[kDateAt] = static_cast<char>(year - 1900);
    header[kDateAt + 1] = static_cast<char>(month);
    header[kDateAt + 2] = static_cast<char>(day);
    putLe32(header, kRecordCountAt, recordCount);
}

std::string_view driverName(const std::string& header, bool level7) {
    // Level III to 5 headers carry no driver name here, so they yield an empty view.
    if (!level7) return {};
    return cString(std::string_view(header).substr(kDriverNameAt, kDriverNameLength));
}

std::string_view stripPadding(std::string_view s) {
    // Numbers stand right-aligned: the blanks before them go a word of eight bytes at a time first.
    for (std::uint64_t first; s.size() >= 8; s.remove_prefix(8)) {
        std::memcpy(&first, s.data(), 8);
        if (first != kEightBlanks) break;
    }
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
    return stripTrailingPadding(s);
}

bool onlyBlanks(std::string_view s) {
    // Only spaces count as blanks here; a NUL makes the result false. An empty view is all blanks.
    for (std::uint64_t word; s.size() >= 8; s.remove_prefix(8)) {
        std::memcpy(&word, s.data(), 8);
        if (word != kEightBlanks) return false;
    }
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

}  // namespace dbase::dbf_layout
