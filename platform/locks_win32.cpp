// The lock primitives on Windows (Win32).
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/system_win32.h"

namespace platform::os {

NativeFile openToLock(const fs::path& path) {
    return openFile(path, GENERIC_READ, OPEN_EXISTING);
}

// Waits a moment while a previous owner's removal of the file is still pending: Windows refuses to open
// a file that is being deleted. A link is opened as itself, never followed.
NativeFile openLockFile(const fs::path& path) {
    for (int attempt = 0;; ++attempt) {
        const NativeFile file = openFile(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
        if (file != kNoFile || ::GetLastError() != ERROR_ACCESS_DENIED || attempt == 100) return file;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A lock on one byte far past the end of any table: a second copy of this program, which asks for the same
// byte, is kept off, while the timetable program, which locks no such byte, reads and writes as before.
Lock lockExclusively(NativeFile file) {
    OVERLAPPED at{};
    at.OffsetHigh = 0x40000000;
    if (::LockFileEx(handle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return Lock::Taken;
    const DWORD err = ::GetLastError();
    return err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING ? Lock::HeldElsewhere : Lock::Unsupported;
}

bool isRegularFile(NativeFile file) {
    BY_HANDLE_FILE_INFORMATION about{};
    return ::GetFileInformationByHandle(handle(file), &about) &&
           !(about.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
}

// A file another program holds open without sharing writing and deleting cannot be replaced.
bool heldUnshared(const fs::path& path) {
    const NativeFile file = openFile(path, GENERIC_WRITE | DELETE, OPEN_EXISTING);
    if (file == kNoFile) return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(handle(file));
    return false;
}

std::size_t readAtStart(NativeFile file, char* buffer, std::size_t size) {
    OVERLAPPED at{};
    DWORD n = 0;
    return ::ReadFile(handle(file), buffer, static_cast<DWORD>(size), &n, &at) ? n : 0;
}

bool sameFile(NativeFile file, const fs::path& path) {
    const NativeFile named = openFile(path, 0, OPEN_EXISTING);
    if (named == kNoFile) return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = ::GetFileInformationByHandle(handle(file), &a) &&
                      ::GetFileInformationByHandle(handle(named), &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    ::CloseHandle(handle(named));
    return same;
}

bool replaceContents(NativeFile file, std::string_view bytes) {
    DWORD written = 0;
    return ::SetFilePointer(handle(file), 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           ::SetEndOfFile(handle(file)) &&
           ::WriteFile(handle(file), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

void removeNow(const fs::path& path) {
    ::DeleteFileW(path.c_str());
}

}  // namespace platform::os
