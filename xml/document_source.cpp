/*
 * DocumentSource hands on a file's bytes either as they are or through zlib's gzip inflater. The
 * constructor reads up to two bytes into head_ to test for the gzip signature, and those bytes are
 * not lost: read() gives them out first, or inflate() puts them at the front of its first input.
 * ParserInput::read adapts read() to libxml2's C input callback and keeps any exception instead of
 * letting it cross the parser.
 */
#include "xml/document_source.h"

#include <zlib.h>

#include <algorithm>

#include <vector>

#include "platform/error.h"
#include "text/translation.h"

namespace xml {

struct DocumentSource::Inflater {
    z_stream stream{};
    // The compressed bytes are read from the file in pieces of this size (64 KiB).
    std::vector<unsigned char> input = std::vector<unsigned char>(1 << 16);
    bool fileEnded = false;    // the compressed file has been read to its end
    bool streamEnded = false;  // the last member read so far ended where gzip says it does
    // The decompressed bytes of all members so far, checked against bound_ after each inflate
    // call.
    std::uint64_t produced = 0;
    Inflater() {
        if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();  // 16: gzip's wrapper
    }
    ~Inflater() { inflateEnd(&stream); }
};

DocumentSource::DocumentSource(const std::filesystem::path& path, std::uint64_t bound)
    : path_(path), file_(path), bound_(bound) {
    // A read may return fewer bytes than asked for, so it loops; a file shorter than two bytes
    // leaves head_ with zero or one byte and is never taken as compressed.
    char head[2];
    std::size_t got = 0;
    while (got < sizeof head) {
        const std::size_t n = file_.read(head + got, sizeof head - got);
        if (n == 0) break;
        got += n;
    }
    head_.assign(head, got);
    if (head_ == "\x1F\x8B") inflater_ = std::make_unique<Inflater>();
}

DocumentSource::~DocumentSource() = default;

void DocumentSource::refuse(const std::string& reason) const {
    throw platform::Error(text::tr("El archivo \"%1\" está comprimido y no se puede descomprimir: %2",
                                   {platform::shown(path_), reason}));
}

std::size_t DocumentSource::read(char* into, std::size_t size) {
    if (inflater_) return inflate(into, size);
    // The first bytes go with what follows them in one piece: the parser tells the encoding from the first
    // four it is handed.
    const std::size_t n = std::min(size, head_.size());
    head_.copy(into, n);
    head_.erase(0, n);
    // For example, with size 4096 and head_ holding two bytes, those two are copied and 4094 more
    // come from the file; later calls find head_ empty and read only the file.
    return n + (n < size ? file_.read(into + n, size - n) : 0);
}

// Loops until some output comes or the file is over, so 0 is returned only at the true end.
std::size_t DocumentSource::inflate(char* into, std::size_t size) {
    Inflater& z = *inflater_;
    z_stream& s = z.stream;
    while (true) {
        // The input is refilled only once zlib has taken all of it; on the first refill head_
        // holds the signature, which belongs to the gzip stream and goes first.
        if (s.avail_in == 0 && !z.fileEnded) {
            std::size_t n = head_.copy(reinterpret_cast<char*>(z.input.data()), head_.size());
            head_.clear();
            n += file_.read(reinterpret_cast<char*>(z.input.data()) + n, z.input.size() - n);
            z.fileEnded = n == 0;
            s.next_in = z.input.data();
            s.avail_in = static_cast<uInt>(n);
        }
        // With the file read to its end, a member that never reached Z_STREAM_END means the stream
        // was cut.
        if (s.avail_in == 0 && z.fileEnded) {
            if (!z.streamEnded) refuse(text::tr("está cortado, le falta el final"));
            return 0;
        }
        if (z.streamEnded) {  // another member follows, as `cat a.gz b.gz` writes
            // The reset keeps the gzip wrapper chosen in inflateInit2, so the next member's header
            // is parsed too.
            inflateReset(&s);
            z.streamEnded = false;
        }
        s.next_out = reinterpret_cast<Bytef*>(into);
        // avail_out is a uInt, so a very large size is capped at 1 GiB per call; the count of
        // produced bytes uses the same cap.
        s.avail_out = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        const int result = ::inflate(&s, Z_NO_FLUSH);
        const std::size_t produced = std::min<std::size_t>(size, 1u << 30) - s.avail_out;
        if (result == Z_STREAM_END) {
            z.streamEnded = true;
        } else if (result == Z_DATA_ERROR || result == Z_NEED_DICT) {
            refuse(text::tr("sus datos están dañados (%1)", {s.msg ? s.msg : "zlib"}));
        } else if (result == Z_MEM_ERROR) {
            refuse(text::tr("no hay memoria bastante"));
        }
        z.produced += produced;
        // With the default bound of 1 << 30 the message names 1024 MB (bound_ >> 20).
        if (z.produced > bound_) {
            refuse(text::tr(
                "descomprimido pasaría de %1 MB, mucho más de lo que ocupa el documento de un centro",
                {bound_ >> 20}));
        }
        // A call that produced nothing (it only consumed a header, say) goes round again for more
        // input instead of returning 0, which would mean the end.
        if (produced > 0) return produced;
    }
}

// The count returned fits an int because it is at most `size`; -1 makes the parser stop.
int ParserInput::read(void* input, char* into, int size) {
    auto* in = static_cast<ParserInput*>(input);
    try {
        return static_cast<int>(in->file.read(into, static_cast<std::size_t>(size)));
    } catch (...) {
        in->failure = std::current_exception();
        return -1;
    }
}

}  // namespace xml
