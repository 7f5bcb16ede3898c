// The files' logic that is the same on every system, over the primitives of files_posix.cpp or
// files_win32.cpp.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/error.h"
#include "platform/process.h"
#include "platform/system.h"
#include "text/text.h"
#include "text/translation.h"

using text::asciiLower;

namespace platform {

// The system's reason in the interface language for the common cases; its own words only as a last
// resort.
std::string os::systemReason(int err) {
    // Each common errno gets a translated phrase; EDQUOT and ETXTBSY are cases only where the
    // system defines them, and any other value falls back to strerror's text.
    switch (err) {
        case ENOSPC:
            return text::tr("no queda espacio en el disco");
#ifdef EDQUOT
        case EDQUOT:
            return text::tr("se ha agotado la cuota de disco");
#endif
        case EACCES:
        case EPERM:
            return text::tr("permiso denegado");
        case ENOENT:
            return text::tr("no existe");
        case EROFS:
            return text::tr("el disco es de solo lectura");
        case EBUSY:
#ifdef ETXTBSY
        case ETXTBSY:
#endif
            return text::tr("está en uso");
        case EEXIST:
        case ENOTEMPTY:
            return text::tr("ya existe");
        case EISDIR:
            return text::tr("es una carpeta");
        case ENOTDIR:
            return text::tr("una parte de la ruta no es una carpeta");
        case EIO:
            return text::tr("error de entrada/salida del disco");
        case ENAMETOOLONG:
            return text::tr("el nombre o la ruta es demasiado largo");
        case ELOOP:
            return text::tr("es un enlace");
        default:
            return std::strerror(err);
    }
}

[[noreturn]] void os::fail(std::string_view sentence, const fs::path& path, const std::string& reason) {
    // The shown path fills %1 and the reason %2 of the translated sentence.
    throw Error(text::tr(sentence, {shown(path), reason}));
}

using namespace os;
using Kind = FileOperations::Kind;

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return asciiLower(a) == asciiLower(b);
}

}  // namespace

fs::path pathFromUtf8(std::string_view utf8) {
    // Built from a u8string, so the bytes are taken as UTF-8 whatever the system's narrow
    // encoding.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path& path) {
    // u8string gives the path's UTF-8 form; its char8_t bytes are copied unchanged into a plain
    // string.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::vector<fs::path> folderEntries(const fs::path& dir) {
    std::vector<fs::path> found;
    std::error_code ec;
    // The error_code forms never throw: a failure to open or to advance ends the loop with ec set.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        found.push_back(it->path());
    }
    // Any such failure, even after some entries were found, becomes an Error naming the folder.
    if (ec) fail(text::translatable("No se puede leer la carpeta \"%1\": %2"), dir, reasonOf(ec));
    // Sorted, so callers get the same order whatever order the system lists entries in.
    std::sort(found.begin(), found.end());
    return found;
}

bool isPresent(const fs::path& path) {
    std::error_code ec;
    // symlink_status does not follow a link, so a broken link still counts as present; when the
    // status cannot be read the answer is false.
    return fs::exists(fs::symlink_status(path, ec));
}

std::vector<fs::path> caseVariants(const fs::path& dir, std::string_view name) {
    std::vector<fs::path> found;
    std::error_code ec;
    // Unlike folderEntries, a folder that cannot be read is no error: the entries found so far,
    // possibly none, are returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (sameIgnoringCase(utf8Of(it->path().filename()), name)) found.push_back(it->path());
    }
    // Sorted, so of names that differ only in case the same one always comes first, e.g. on Linux
    // SOLUC.DBF before soluc.dbf.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<fs::path> findCaseInsensitive(const fs::path& dir, std::string_view name) {
    std::error_code ec;
    const fs::path exact = dir / pathFromUtf8(name);
    // The exact name wins even when case variants also exist; an error from exists counts as
    // absent.
    if (fs::exists(exact, ec)) return exact;
    auto variants = caseVariants(dir, name);
    if (variants.empty()) return std::nullopt;
    // Of several variants, the first in name order is taken.
    return variants.front();
}

void writeFileAtomically(const fs::path& target, std::string_view bytes, Flush flush,
                         const std::function<void()>& beforeRename) {
    // The temporary name carries the process id, e.g. SOLUC.DBF.tmp-1234, so two processes writing
    // the same target never share a temporary file.
    fs::path temp = target;
    temp += ".tmp-" + std::to_string(currentProcessId());
    try {
        writeFile(temp, bytes);
        if (flush == Flush::Yes) flushFile(temp);
        // Runs once the bytes, and the flush when asked for, are in place but before the target
        // changes; an Error it throws is handled as one from the writes.
        if (beforeRename) beforeRename();
        renameFile(temp, target);
    } catch (const Error&) {
        try {
            removeFile(temp);
        } catch (const Error&) {
            // the temporary file stays; a later run removes it
        }
        // The original error is rethrown, never one from the removal.
        throw;
    }
}

void removeFolder(const fs::path& path) {
    std::error_code ec;
    // symlink_status keeps a link to a folder from being followed, so the link itself is removed
    // as a file; anything else that is not a folder goes straight to removeFile.
    if (!fs::is_directory(fs::symlink_status(path, ec))) return removeFile(path);
    // Children are removed first, so each folder is empty when removeFile reaches it.
    for (const fs::path& entry : folderEntries(path)) removeFolder(entry);
    removeFile(path);
}

// Read straight into a string of the file's size; a file that grows meanwhile is read to its end.
std::string readWholeFile(const fs::path& path) {
    FileReader file(path);
    // Sized by the size at opening; when the system cannot tell (0), every byte comes through the
    // 4096-byte buffer instead.
    std::string bytes(file.size(), '\0');
    std::size_t filled = 0;
    char more[1 << 12];  // what the file holds beyond its size when opened
    while (true) {
        // Once the expected size is filled, reads go to the buffer and are appended, so a file
        // that grew is still read to its end.
        const bool full = filled == bytes.size();
        const std::size_t n =
            full ? file.read(more, sizeof more) : file.read(bytes.data() + filled, bytes.size() - filled);
        // A read of 0 is the end of file; if the file shrank, filled stays below the string's
        // size.
        if (n == 0) break;
        if (full) bytes.append(more, n);
        filled += n;
    }
    // Drops the zero bytes left unfilled when the file ended before its size at opening.
    bytes.resize(filled);
    return bytes;
}

FileReader::~FileReader() {
    if (file_ != kNoFile) closeFile(file_);
}

}  // namespace platform
