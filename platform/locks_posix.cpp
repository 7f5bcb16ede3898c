// The lock primitives on Linux (POSIX).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system.h"

namespace platform::os {

NativeFile openToLock(const fs::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

// Never through a link (ELOOP), and without waiting on anything but a regular file.
NativeFile openLockFile(const fs::path& path) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
}

bool isRegularFile(NativeFile file) {
    struct stat opened {};
    return ::fstat(file, &opened) == 0 && S_ISREG(opened.st_mode);
}

// Another program's use of a file never keeps it from being replaced (renamed over) on Linux.
bool heldUnshared(const fs::path&) {
    return false;
}

Lock lockExclusively(NativeFile file) {
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
    return errno == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Unsupported;
}

std::size_t readAtStart(NativeFile file, char* buffer, std::size_t size) {
    const ssize_t n = ::pread(file, buffer, size, 0);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool sameFile(NativeFile file, const fs::path& path) {
    struct stat opened {
    }, named{};
    return ::fstat(file, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool replaceContents(NativeFile file, std::string_view bytes) {
    return ::ftruncate(file, 0) == 0 &&
           ::pwrite(file, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
}

void removeNow(const fs::path& path) {
    ::remove(path.c_str());
}

}  // namespace platform::os
