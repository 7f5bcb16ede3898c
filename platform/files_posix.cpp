// The file primitives on Linux (POSIX).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/system.h"
#include "text/translation.h"

namespace platform {

using namespace os;
using Kind = FileOperations::Kind;

std::string os::lastReason() {
    // Must be called right after the failing call, before another call can change errno.
    return systemReason(errno);
}

std::string os::reasonOf(const std::error_code& ec) {
    // On Linux std::filesystem's codes are errno values, so they go through the same table.
    return systemReason(ec.value());
}

namespace os {

void writeAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        // write may take fewer bytes than asked for; the loop sends the rest.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // Interrupted by a signal before writing anything: the same bytes are tried again.
            if (errno == EINTR) continue;
            fail(text::translatable("No se puede escribir el archivo \"%1\": %2"), path, lastReason());
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void closeFile(NativeFile file) {
    ::close(file);
}

}  // namespace os

FileReader::FileReader(const fs::path& path)
    : path_(path), file_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (file_ == kNoFile)
        fail(text::translatable("No se puede abrir el archivo \"%1\": %2"), path, lastReason());
}

std::size_t FileReader::size() const {
    struct stat opened {};
    // fstat on the open descriptor gives the size of the file opened, even if its path was renamed
    // meanwhile.
    return ::fstat(file_, &opened) == 0 ? static_cast<std::size_t>(opened.st_size) : 0;
}

std::size_t FileReader::read(char* into, std::size_t size) {
    while (true) {
        // A short read is returned as it is; callers keep reading until 0.
        const ssize_t n = ::read(file_, into, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR)
            fail(text::translatable("No se puede leer el archivo \"%1\": %2"), path_, lastReason());
    }
}

void createFolder(const fs::path& path) {
    if (!proceed(Kind::Create, path)) return;
    // An entry already at the path is no error; mkdir's 0755 is still reduced by the umask.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        fail(text::translatable("No se puede crear la carpeta \"%1\": %2"), path, lastReason());
}

bool isLink(const fs::path& path) {
    struct stat named {};
    // lstat looks at the path itself, not at what a link points to.
    return ::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode);
}

std::size_t longestPath() {
    // PATH_MAX counts the terminating zero byte, hence one less.
    return PATH_MAX - 1;
}

namespace {

// `mode`: the new file's permission bits, kept whatever the umask; the umask's otherwise.
void writeWithMode(const fs::path& path, std::string_view bytes, std::optional<mode_t> mode) {
    // Two counted operations, Create then Write: a stop at Create leaves no file, a stop at Write
    // an empty one.
    if (!proceed(Kind::Create, path)) return;
    // O_TRUNC empties a file already there; the mode given to open applies only to a new file and
    // is cut by the umask.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode.value_or(0644)));
    // fchmod sets the exact bits past the umask, and also on a file that already existed.
    if (!fd.valid() || (mode && ::fchmod(fd.get(), *mode) != 0))
        fail(text::translatable("No se puede crear el archivo \"%1\": %2"), path, lastReason());
    if (!proceed(Kind::Write, path)) return;
    writeAll(fd.get(), bytes, path);
    // The close is checked too, and its failure reported as a failed write.
    if (::close(fd.release()) != 0)
        fail(text::translatable("No se puede escribir el archivo \"%1\": %2"), path, lastReason());
}

}  // namespace

void writeFile(const fs::path& path, std::string_view bytes) {
    writeWithMode(path, bytes, std::nullopt);
}

void writeFileLike(const fs::path& path, std::string_view bytes, const fs::path& like) {
    struct stat kept {};
    if (::stat(like.c_str(), &kept) != 0)
        fail(text::translatable("No se puede leer el archivo \"%1\": %2"), like, lastReason());
    // Only the permission bits of `like` carry over, e.g. a like of 0600 gives the new file 0600
    // whatever the umask.
    writeWithMode(path, bytes, kept.st_mode & 0777);
}

void flushFile(const fs::path& path) {
    if (!proceed(Kind::Flush, path)) return;
    // fsync on a read-only descriptor still flushes the data written through other descriptors.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid() || ::fsync(fd.get()) != 0)
        fail(text::translatable("No se puede guardar en disco el archivo \"%1\": %2"), path, lastReason());
}

void flushFolder(const fs::path& path) {
    if (!proceed(Kind::FlushFolder, path)) return;
    // O_DIRECTORY makes the open fail unless the path is a folder.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot flush a folder (EINVAL): their renames are as durable as they get.
    if (!fd.valid() || (::fsync(fd.get()) != 0 && errno != EINVAL)) {
        fail(text::translatable("No se puede guardar en disco la carpeta \"%1\": %2"), path, lastReason());
    }
}

void renameFile(const fs::path& from, const fs::path& to) {
    if (!proceed(Kind::Rename, from)) return;
    // rename replaces a file already at `to` in one step.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        throw Error(
            text::tr("No se puede renombrar \"%1\" como \"%2\": %3", {shown(from), shown(to), lastReason()}));
    }
}

void removeFile(const fs::path& path) {
    if (!proceed(Kind::Remove, path)) return;
    // Asked first: a read-only disk refuses even to remove what is not there.
    if (!isPresent(path)) return;
    // ENOENT, from an entry removed meanwhile, still counts as done.
    if (::remove(path.c_str()) != 0 && errno != ENOENT)
        fail(text::translatable("No se puede borrar \"%1\": %2"), path, lastReason());
}

}  // namespace platform
