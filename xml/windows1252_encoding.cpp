#include "xml/windows1252_encoding.h"

#include <libxml/encoding.h>

#include <cstring>
#include <string>

#include "text/text.h"

using text::AnsiString;

namespace xml {
namespace {

// Centre documents may declare windows-1252. A libxml2 built without iconv (the Windows build) has no
// converter for it: it gets one made from the program's own Windows-1252 tables.
int windows1252ToUtf8(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
    int read = 0, written = 0;
    for (; read < *inLength; ++read) {
        const std::string utf8 = AnsiString(std::string(1, static_cast<char>(in[read]))).toUtf8();
        if (written + static_cast<int>(utf8.size()) > *outLength) break;
        std::memcpy(out + written, utf8.data(), utf8.size());
        written += static_cast<int>(utf8.size());
    }
    *inLength = read;
    *outLength = written;
    return written;
}

int utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Returns -2 at a character that Windows-1252 cannot hold: libxml2 then writes a character reference.
int utf8ToWindows1252(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
    int read = 0, written = 0, result = 0;
    while (read < *inLength && written < *outLength) {
        const int length = utf8SequenceLength(in[read]);
        if (read + length > *inLength) break;  // the rest of the character comes with the next call
        const std::string_view sequence(reinterpret_cast<const char*>(in + read),
                                        static_cast<std::size_t>(length));
        const auto ansi = AnsiString::fromUtf8Strict(sequence);
        if (!ansi || ansi->size() != 1 || ((*ansi)[0] == '?' && sequence != "?")) {
            result = -2;
            break;
        }
        out[written++] = (*ansi)[0];
        read += length;
    }
    *inLength = read;
    *outLength = written;
    return result == 0 ? written : result;
}

}  // namespace

void provideWindows1252() {
    static const bool provided = [] {
        if (xmlCharEncodingHandlerPtr known = xmlFindCharEncodingHandler("windows-1252")) {
            xmlCharEncCloseFunc(known);
            return false;
        }
        xmlNewCharEncodingHandler("WINDOWS-1252", windows1252ToUtf8, utf8ToWindows1252);
        xmlAddEncodingAlias("WINDOWS-1252", "CP1252");
        return true;
    }();
    (void)provided;
}

}  // namespace xml
