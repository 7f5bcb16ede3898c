// Locks: an operating-system lock on a file while an object lives, and a lock file that one holder at a
// time owns.
#pragma once

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace platform {

// An advisory operating-system lock on a file, held while the object lives. Best effort: it keeps a
// second instance of this program off the file, not a Windows program under Wine.
class FileLock {
public:
    // Replacing: on Windows the lock is also refused when another program holds the file open without
    // sharing writing and deleting (the file could not be replaced); that program takes no lock of ours.
    enum class For { Reading, Replacing };
    // Thrown when another process holds the file; the caller says what the file is.
    struct Held {};
    FileLock() = default;
    // Throws Held when another process holds the lock; a file that cannot be locked otherwise is left
    // unlocked.
    explicit FileLock(const fs::path& path, For purpose = For::Reading);
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();
    void release() noexcept;

private:
    NativeFile file_ = kNoFile;
};

// A lock file that one holder at a time owns, in this process or another: it holds the owner's process
// id while owned, and is removed, still locked, when the owner lets it go.
class OwnedLockFile {
public:
    // Thrown when another holder owns the file; `holder` is the process id the file names ("" when unknown).
    struct Held {
        std::string holder;
    };
    // A lock file that is a link, a folder or anything but a regular file is refused (platform::Refusal):
    // it is never opened through a link.
    explicit OwnedLockFile(const fs::path& path);
    ~OwnedLockFile();
    OwnedLockFile(const OwnedLockFile&) = delete;
    OwnedLockFile& operator=(const OwnedLockFile&) = delete;

private:
    fs::path path_;
    NativeFile file_ = kNoFile;
};

}  // namespace platform
