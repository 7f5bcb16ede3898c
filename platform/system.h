// What the shared files of platform/ (files.cpp, locks.cpp) ask of the operating system, given by the
// _posix files on Linux and by the _win32 files on Windows (CMake builds one of each pair), and the few
// pieces they all share. Only platform/ includes it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/files.h"

namespace platform::os {

namespace fs = std::filesystem;

// The system's reason in Spanish for an errno value; the reason for the last failed system call; the
// reason of an error of std::filesystem.
std::string systemReason(int err);
std::string lastReason();
std::string reasonOf(const std::error_code& ec);
// An error naming the file: `sentence`, a text marked translatable, with the path as %1 and the reason
// as %2.
[[noreturn]] void fail(std::string_view sentence, const fs::path& path, const std::string& reason);

// Counts one file operation for the seam (see FileOperations), failing or stopping it when armed so.
// False when the program was stopped: the caller then does nothing.
bool proceed(FileOperations::Kind kind, const fs::path& path);

void closeFile(NativeFile file);

// An open file, closed when it goes out of scope unless released.
class Descriptor {
public:
    explicit Descriptor(NativeFile file) : file_(file) {}
    ~Descriptor() {
        if (valid()) closeFile(file_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    NativeFile get() const { return file_; }
    bool valid() const { return file_ != kNoFile; }
    NativeFile release() { return std::exchange(file_, kNoFile); }

private:
    NativeFile file_;
};

// The lock primitives (locks_posix.cpp, locks_win32.cpp).

// What an attempt to lock a file exclusively found.
enum class Lock { Taken, HeldElsewhere, Unsupported };

NativeFile openToLock(const fs::path& path);
// Opens or creates a lock file, never through a link.
NativeFile openLockFile(const fs::path& path);
Lock lockExclusively(NativeFile file);
bool isRegularFile(NativeFile file);
// Whether another program holds the file open so that it cannot be replaced (on Windows only).
bool heldUnshared(const fs::path& path);
std::size_t readAtStart(NativeFile file, char* buffer, std::size_t size);
bool sameFile(NativeFile file, const fs::path& path);
bool replaceContents(NativeFile file, std::string_view bytes);
void removeNow(const fs::path& path);

}  // namespace platform::os
