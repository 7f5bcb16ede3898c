// A file read as the document it holds: as it is, or decompressed when its first bytes are gzip's
// signature, whatever its name (schools keep ITACA's exports as they were downloaded).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/files.h"

namespace xml {

// What a compressed document may decompress to: far beyond any school's export, short of the memory.
inline constexpr std::uint64_t kDecompressedBound = std::uint64_t(1) << 30;

class DocumentSource {
public:
    // An error naming the file when it cannot be opened.
    explicit DocumentSource(const std::filesystem::path& path, std::uint64_t bound = kDecompressedBound);
    ~DocumentSource();
    DocumentSource(const DocumentSource&) = delete;
    DocumentSource& operator=(const DocumentSource&) = delete;

    // Up to `size` bytes of the document into `into`; 0 at its end. An error naming the file when it
    // cannot be read, or, compressed, when its stream is damaged or cut, or decompresses past the bound.
    std::size_t read(char* into, std::size_t size);
    bool compressed() const { return inflater_ != nullptr; }

private:
    struct Inflater;
    std::size_t inflate(char* into, std::size_t size);
    [[noreturn]] void refuse(const std::string& reason) const;

    std::filesystem::path path_;
    platform::FileReader file_;
    std::string head_;  // the first bytes, read to look for the signature and not handed on yet
    std::unique_ptr<Inflater> inflater_;
    std::uint64_t bound_;
};

// A source as libxml2's input callback reads it. An exception cannot cross the parser's C code: a failure
// is kept, and the caller rethrows it once the parse is over (what the parser read is then not the file).
struct ParserInput {
    DocumentSource file;
    std::exception_ptr failure;
    static int read(void* input, char* into, int size);
};

}  // namespace xml
