/*
 * Gives the interface's texts from a compiled gettext catalogue. fromMo checks a .mo file's header
 * and tables through MoReader and copies each non-empty pair into the catalogue's map;
 * useCatalogue sets the single file-wide pointer that tr() reads. tr() looks up the Spanish text
 * there and falls back to the Spanish itself. The forms with arguments fill %1 to %9 only after
 * the lookup, so a catalogue is keyed by the pattern rather than the filled text, and trAnsi
 * converts the result to Windows-1252 last.
 */
#include "text/translation.h"

#include <cstdint>
#include <cstring>

namespace text {
namespace {

// The catalogue tr() reads. It is null until useCatalogue is called, and while it is null every
// text stays Spanish; it does not own the catalogue.
const Catalogue* active = nullptr;

// A .mo file: a signature, then the number of strings and the offsets of two tables of (length, offset)
// pairs, the Spanish texts and their translations, in the byte order the signature is read in.
constexpr std::uint32_t kMoSignature = 0x950412de;

class MoReader {
public:
    explicit MoReader(std::string_view bytes) : bytes_(bytes) {}

    bool readHeader() {
        if (bytes_.size() < 20) return false;
        const std::uint32_t signature = word(0);
        // The signature is first read as stored. If it does not match, swapped_ is set and word(0)
        // is read again byte-reversed, so a file in either byte order is accepted and anything
        // else is refused.
        swapped_ = signature != kMoSignature;
        if (swapped_ && word(0) != kMoSignature) return false;
        count_ = word(8);
        originals_ = word(12);
        translations_ = word(16);
        // Both tables must hold count_ eight-byte entries inside the bytes, which lets string()
        // read any entry below count_ without a further bound check.
        return tableFits(originals_) && tableFits(translations_);
    }
    std::uint32_t count() const { return count_; }
    std::optional<std::string_view> original(std::uint32_t i) const { return string(originals_, i); }
    std::optional<std::string_view> translation(std::uint32_t i) const { return string(translations_, i); }

private:
    std::uint32_t word(std::size_t at) const {
        std::uint32_t w;
        std::memcpy(&w, bytes_.data() + at, 4);
        if (swapped_) w = __builtin_bswap32(w);
        return w;
    }
    // Divides rather than multiplying count_ by 8, so a huge count cannot overflow: with 100 bytes
    // and a table at 20, (100 - 20) / 8 = 10 entries fit.
    bool tableFits(std::uint32_t at) const {
        return at <= bytes_.size() && (bytes_.size() - at) / 8 >= count_;
    }
    // The string's length is stated without its terminating NUL, which must be there too.
    std::optional<std::string_view> string(std::uint32_t table, std::uint32_t i) const {
        // Read as 64-bit, so offset plus length cannot wrap. Requiring at + length to be below the
        // size also leaves room for the NUL checked at that index.
        const std::uint64_t length = word(table + 8 * std::size_t{i});
        const std::uint64_t at = word(table + 8 * std::size_t{i} + 4);
        if (at + length >= bytes_.size() || bytes_[at + length] != '\0') return std::nullopt;
        return bytes_.substr(at, length);
    }

    std::string_view bytes_;
    bool swapped_ = false;
    std::uint32_t count_ = 0, originals_ = 0, translations_ = 0;
};

// Copies the pattern, replacing %N (N from 1 to 9) by argument N-1. With args {"a", "b"}, "%2 de
// %1" gives "b de a". "%3" stays as written because there is no third argument, and "%0" or a
// trailing % is copied unchanged. Only one digit is read, so "%10" becomes argument 1 followed by
// 0.
std::string fill(std::string_view pattern, std::initializer_list<Arg> args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t n = pattern[i + 1] - '1';
            if (n < args.size()) {
                out += (args.begin() + n)->text;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

std::optional<Catalogue> Catalogue::fromMo(std::string_view bytes) {
    MoReader mo(bytes);
    if (!mo.readHeader()) return std::nullopt;
    Catalogue catalogue;
    for (std::uint32_t i = 0; i < mo.count(); ++i) {
        const auto original = mo.original(i);
        const auto translation = mo.translation(i);
        // One entry that points outside the bytes or lacks its NUL refuses the whole catalogue
        // rather than keeping the other entries.
        if (!original || !translation) return std::nullopt;
        // The entry without a text is the catalogue's header.
        if (original->empty() || translation->empty()) continue;
        catalogue.translations_.emplace(*original, *translation);
    }
    return catalogue;
}

std::optional<std::string_view> Catalogue::find(std::string_view spanish) const {
    const auto it = translations_.find(std::string(spanish));
    if (it == translations_.end()) return std::nullopt;
    return it->second;
}

void useCatalogue(const Catalogue* catalogue) {
    active = catalogue;
}

// Without arguments nothing is filled: a %1 in the text stays as written.
std::string tr(std::string_view spanish) {
    if (active) {
        if (const auto translation = active->find(spanish)) return std::string(*translation);
    }
    return std::string(spanish);
}

std::string tr(std::string_view spanish, std::initializer_list<Arg> args) {
    if (active) {
        if (const auto translation = active->find(spanish)) return fill(*translation, args);
    }
    return fill(spanish, args);
}

// The UTF-8 result is converted last, so a character Windows-1252 cannot hold becomes "?".
AnsiString trAnsi(std::string_view spanish) {
    return AnsiString::fromUtf8(tr(spanish));
}

AnsiString trAnsi(std::string_view spanish, std::initializer_list<Arg> args) {
    return AnsiString::fromUtf8(tr(spanish, args));
}

}  // namespace text
