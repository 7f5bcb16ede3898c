// The file primitives on Windows (Win32).
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/files_system.h"

namespace platform {

using namespace os;
using Kind = FileOperations::Kind;

namespace {

// The same reasons for Windows' error codes.
std::string windowsReason(DWORD err) {
    switch (err) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return systemReason(ENOSPC);
        case ERROR_ACCESS_DENIED:
            return systemReason(EACCES);
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return systemReason(ENOENT);
        case ERROR_WRITE_PROTECT:
            return systemReason(EROFS);
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return systemReason(EBUSY);
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
        case ERROR_DIR_NOT_EMPTY:
            return systemReason(EEXIST);
        case ERROR_DIRECTORY:
            return systemReason(ENOTDIR);
        case ERROR_FILENAME_EXCED_RANGE:
            return systemReason(ENAMETOOLONG);
        default:
            return "error del sistema " + std::to_string(err);
    }
}

}  // namespace

// The reason for the last failed system call.
std::string os::lastReason() {
    return windowsReason(::GetLastError());
}

// An error of std::filesystem: an errno value, or on Windows a system error code.
std::string os::reasonOf(const std::error_code& ec) {
    return ec.category() == std::generic_category() ? systemReason(ec.value())
                                                    : windowsReason(static_cast<DWORD>(ec.value()));
}

namespace os {

HANDLE handle(NativeFile file) {
    return reinterpret_cast<HANDLE>(file);
}

// Files are opened sharing reading, writing and deleting, as the timetable program expects of others:
// keeping another program off a table is the lock's task (FileLock), never the share mode's.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

NativeFile openFile(const fs::path& path, DWORD access, DWORD disposition,
                    DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    const HANDLE file = ::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
    return reinterpret_cast<NativeFile>(file);  // INVALID_HANDLE_VALUE is kNoFile
}

void writeAll(HANDLE file, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            fail("No se puede escribir el archivo", path, lastReason());
        }
        bytes.remove_prefix(written);
    }
}

void closeFile(NativeFile file) {
    ::CloseHandle(handle(file));
}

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

}  // namespace os

FileReader::FileReader(const fs::path& path)
    : path_(path), file_(openFile(path, GENERIC_READ, OPEN_EXISTING)) {
    if (file_ == kNoFile) fail("No se puede abrir el archivo", path, lastReason());
}

std::size_t FileReader::size() const {
    LARGE_INTEGER size;
    return ::GetFileSizeEx(handle(file_), &size) ? static_cast<std::size_t>(size.QuadPart) : 0;
}

std::size_t FileReader::read(char* into, std::size_t size) {
    DWORD n = 0;
    if (!::ReadFile(handle(file_), into, static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30)), &n,
                    nullptr)) {
        fail("No se puede leer el archivo", path_, lastReason());
    }
    return n;
}

void createFolder(const fs::path& path) {
    if (!proceed(Kind::Create, path)) return;
    if (!::CreateDirectoryW(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        fail("No se puede crear la carpeta", path, lastReason());
    }
}

bool isLink(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::size_t longestPath() {
    return MAX_PATH - 1;  // the program does not declare itself aware of longer paths
}

void writeFileLike(const fs::path& path, std::string_view bytes, const fs::path&) {
    writeFile(path, bytes);
}

void writeFile(const fs::path& path, std::string_view bytes) {
    if (!proceed(Kind::Create, path)) return;
    Descriptor file(openFile(path, GENERIC_WRITE, CREATE_ALWAYS));
    if (!file.valid()) fail("No se puede crear el archivo", path, lastReason());
    if (!proceed(Kind::Write, path)) return;
    writeAll(handle(file.get()), bytes, path);
    if (!::CloseHandle(handle(file.release()))) fail("No se puede escribir el archivo", path, lastReason());
}

void flushFile(const fs::path& path) {
    if (!proceed(Kind::Flush, path)) return;
    Descriptor file(openFile(path, GENERIC_WRITE, OPEN_EXISTING));
    if (!file.valid() || !::FlushFileBuffers(handle(file.get()))) {
        fail("No se puede guardar en disco el archivo", path, lastReason());
    }
}

void flushFolder(const fs::path& path) {
    // Nothing to do: every rename was written through (MOVEFILE_WRITE_THROUGH), and Windows offers no
    // flush of a folder. Still an operation, so that a stop here is tested as on Linux.
    proceed(Kind::FlushFolder, path);
}

void renameFile(const fs::path& from, const fs::path& to) {
    if (!proceed(Kind::Rename, from)) return;
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throw Error("No se puede renombrar \"" + shown(from) + "\" como \"" + shown(to) +
                    "\": " + lastReason());
    }
}

void removeFile(const fs::path& path) {
    if (!proceed(Kind::Remove, path)) return;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return;
        fail("No se puede borrar", path, windowsReason(err));
    }
    const bool removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ::RemoveDirectoryW(path.c_str())
                                                                 : ::DeleteFileW(path.c_str());
    if (!removed) fail("No se puede borrar", path, lastReason());
}

DateTime localDateTime() {
    SYSTEMTIME local{};
    ::GetLocalTime(&local);
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

long currentProcessId() {
    return static_cast<long>(::GetCurrentProcessId());
}

std::vector<std::string> utf8Arguments(int, char**) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i) args.push_back(utf8Of(fs::path(wide[i])));
    ::LocalFree(wide);
    return args;
}

bool processIsAlive(long pid) {
    if (pid <= 0) return false;
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;  // another user's process
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

std::optional<fs::path> nativeWorkFolder() {
    return fs::path("C:\\TTEMP");
}

}  // namespace platform
