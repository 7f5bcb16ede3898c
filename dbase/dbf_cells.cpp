// Reading a cell: the text and the number each field type stores, and the form a lookup compares.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "dbase/codepage.h"
#include "dbase/dbf.h"
#include "dbase/dbf_layout.h"
#include "platform/error.h"
#include "text/translation.h"

using text::AnsiString;

namespace dbase {
namespace {

using namespace dbf_layout;

// Level-7 integers (`I`, `+`) are big-endian with the sign bit flipped: 1 is 80 00 00 01.
std::int32_t decodeLevel7Integer(std::string_view b) {
    std::uint32_t v = 0;
    for (char c : b) v = (v << 8) | static_cast<unsigned char>(c);
    return static_cast<std::int32_t>(v ^ 0x80000000u);
}

std::int32_t decodeLittleEndianInteger(std::string_view b) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[i]);
    return static_cast<std::int32_t>(v);
}

// `O`: the level-7 document says "Double, 8 bytes, no conversions, stored as a double"; it is read as the
// IEEE 754 double in the file's own (little-endian) byte order.
double decodeDouble(std::string_view b) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[i]);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

// A level-7 binary number (`I`, `+`, `O`) whose bytes are all zero was never written (a written 0 is
// 80 00 00 00): it holds no value and reads as empty, as a blank `N` field does. Read as a number, it is
// 0, so a solution row with a blank `DIA` or `HORA` is not placed.
bool isBlankBinary(std::string_view b) {
    return std::all_of(b.begin(), b.end(), [](char c) { return c == '\0'; });
}

// A whole number as most cells hold one, digits perhaps followed by a point and zeros, read without the
// general parser while a double holds it exactly; nullopt for any other text.
std::optional<double> wholeNumber(std::string_view text) {
    std::uint64_t value = 0;
    std::size_t at = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10 + static_cast<unsigned>(text[at] - '0');
    if (at == 0 || at > 15) return std::nullopt;
    if (at < text.size()) {
        if (text[at] != '.') return std::nullopt;
        for (++at; at < text.size(); ++at) {
            if (text[at] != '0') return std::nullopt;
        }
    }
    return static_cast<double>(value);
}

}  // namespace

AnsiString DbfTable::text(RecNo row, std::string_view fieldName) const {
    return textOf(row, field(fieldName));
}

AnsiString DbfTable::text(RecNo row, Column field) const {
    return textOf(row, fieldList_[field.number_]);
}

double DbfTable::number(RecNo row, std::string_view fieldName) const {
    return numberOf(row, field(fieldName));
}

double DbfTable::number(RecNo row, Column field) const {
    return numberOf(row, fieldList_[field.number_]);
}

AnsiString DbfTable::textOf(RecNo row, const Field& f) const {
    const std::string_view bytes = cell(row, f);
    switch (f.def.type) {
        case 'C': {
            if (!codePage_) return AnsiString::ofBytes(stripTrailingPadding(bytes));
            std::string s(stripTrailingPadding(bytes));
            for (char& c : s) c = static_cast<char>(codePage_->toAnsi[static_cast<unsigned char>(c)]);
            return AnsiString(std::move(s));
        }
        case 'N':
        case 'F':
        case 'L':
        case 'D':
            return AnsiString::ofBytes(stripPadding(bytes));
        case 'I':
        case '+':
        case 'O':
            if (level7_ && isBlankBinary(bytes)) return AnsiString();
            return AnsiString(numberText(numberOf(row, f)));
        default:
            failField(row, f,
                      text::tr("el tipo de campo '%1' no se puede leer", {std::string(1, f.def.type)}));
    }
}

double DbfTable::parseNumber(RecNo row, const Field& f, std::string_view text) const {
    text = stripPadding(text);
    if (text.empty()) return 0;
    if (text.front() == '+') text.remove_prefix(1);
    if (const std::optional<double> whole = wholeNumber(text)) return *whole;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        failField(row, f, text::tr("\"%1\" no es un número", {AnsiString(std::string(text)).toUtf8()}));
    }
    return value;
}

double DbfTable::numberOf(RecNo row, const Field& f) const {
    const std::string_view bytes = cell(row, f);
    if (level7_ && fixedLengthOf(f.def.type) >= 4 && isBlankBinary(bytes)) return 0;
    switch (f.def.type) {
        case 'N':
        case 'F':
        case 'C':
        case 'D':
            return parseNumber(row, f, bytes);
        case 'I':
            return level7_ ? decodeLevel7Integer(bytes) : decodeLittleEndianInteger(bytes);
        case '+':
            if (!level7_) failField(row, f, text::tr("el tipo '+' solo existe en tablas de nivel 7"));
            return decodeLevel7Integer(bytes);
        case 'O':
            if (!level7_) failField(row, f, text::tr("el tipo 'O' solo existe en tablas de nivel 7"));
            return decodeDouble(bytes);
        default:
            failField(row, f, text::tr("el tipo de campo '%1' no es numérico", {std::string(1, f.def.type)}));
    }
}

long long DbfTable::integer(RecNo row, std::string_view fieldName) const {
    return integer(row, column(fieldName));
}

long long DbfTable::integer(RecNo row, Column field) const {
    const Field& f = fieldList_[field.number_];
    const double value = numberOf(row, f);
    if (value != std::floor(value) || std::fabs(value) > 9.0e15) {
        failField(row, f, text::tr("%1 no es un número entero", {numberText(value)}));
    }
    return static_cast<long long>(value);
}

bool DbfTable::boolean(RecNo row, std::string_view fieldName) const {
    const Field& f = field(fieldName);
    if (f.def.type != 'L') failField(row, f, text::tr("no es un campo lógico"));
    const char c = cell(row, f)[0];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

std::string_view DbfTable::raw(RecNo row, std::string_view fieldName) const {
    return cell(row, field(fieldName));
}

bool DbfTable::isBlank(RecNo row, Column field) const {
    const Field& f = fieldList_[field.number_];
    if (f.def.type == 'C' && !codePage_) return text::trimControl(cell(row, f)).empty();  // padding is blank
    return text::trimControl(textOf(row, f).bytes()).empty();
}

bool DbfTable::sameText(RecNo row, Column one, Column other) const {
    const Field& a = fieldList_[one.number_];
    const Field& b = fieldList_[other.number_];
    if (a.def.type == 'C' && b.def.type == 'C' && !codePage_) {  // the cells' bytes are their texts
        return stripTrailingPadding(cell(row, a)) == stripTrailingPadding(cell(row, b));
    }
    return textOf(row, a) == textOf(row, b);
}

// How a stored cell compares in a lookup: a text without its padding, a binary number as its value. The
// view is into the table, or into `scratch` for a form that had to be made.
std::string_view DbfTable::compareForm(RecNo row, const Field& f, std::string& scratch) const {
    switch (f.def.type) {
        case 'C':
            if (!codePage_) return stripTrailingPadding(cell(row, f));
            [[fallthrough]];
        case 'I':
        case '+':
        case 'O':
            return scratch = textOf(row, f).bytes();
        case 'N':
        case 'F':
        case 'L':
        case 'D':
            return stripPadding(cell(row, f));
        default:
            return cell(row, f);
    }
}

}  // namespace dbase
