// The file primitives on Windows (Win32).
#include <windows.h>

#include <algorithm>
#include <optional>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/system_win32.h"
#include "text/translation.h"

namespace platform {

using namespace os;
using Kind = FileOperations::Kind;

namespace {

// The same reasons for Windows' error codes.
std::string windowsReason(DWORD err) {
    // Maps Windows codes onto the errno values whose phrases systemReason already has, so a full
    // disk or a locked file reads the same on both systems.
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
            // A folder that is not empty reads as already existing, as ENOTEMPTY does on Linux.
            return systemReason(EEXIST);
        case ERROR_DIRECTORY:
            return systemReason(ENOTDIR);
        case ERROR_FILENAME_EXCED_RANGE:
            return systemReason(ENAMETOOLONG);
        default:
            // Any other code is named by its number, e.g. code 1234 gives "error del sistema
            // 1234".
            return text::tr("error del sistema %1", {std::to_string(err)});
    }
}

}  // namespace

// The reason for the last failed system call.
std::string os::lastReason() {
    // Must be called right after the failing call, before another call replaces the last error.
    return windowsReason(::GetLastError());
}

// An error of std::filesystem: an errno value, or on Windows a system error code.
std::string os::reasonOf(const std::error_code& ec) {
    // generic_category holds errno values; a code of any other category is taken as a Windows
    // error code.
    return ec.category() == std::generic_category() ? systemReason(ec.value())
                                                    : windowsReason(static_cast<DWORD>(ec.value()));
}

namespace os {

// Files are opened sharing reading, writing and deleting, as the timetable program expects of others:
// keeping another program off a table is the lock's task (FileLock), never the share mode's.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

NativeFile openFile(const fs::path& path, DWORD access, DWORD disposition, DWORD flags) {
    const HANDLE file = ::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
    return reinterpret_cast<NativeFile>(file);  // INVALID_HANDLE_VALUE is kNoFile
}

void writeAll(HANDLE file, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        // WriteFile takes a DWORD count, so the bytes go in pieces of at most 1 GiB (1u << 30).
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            fail(text::translatable("No se puede escribir el archivo \"%1\": %2"), path, lastReason());
        }
        // A partial write leaves the rest for the next pass.
        bytes.remove_prefix(written);
    }
}

void closeFile(NativeFile file) {
    ::CloseHandle(handle(file));
}

}  // namespace os

FileReader::FileReader(const fs::path& path)
    : path_(path), file_(openFile(path, GENERIC_READ, OPEN_EXISTING)) {
    if (file_ == kNoFile)
        fail(text::translatable("No se puede abrir el archivo \"%1\": %2"), path, lastReason());
}

std::size_t FileReader::size() const {
    LARGE_INTEGER size;
    // GetFileSizeEx gives the 64-bit size of the open handle; on failure the size is 0.
    return ::GetFileSizeEx(handle(file_), &size) ? static_cast<std::size_t>(size.QuadPart) : 0;
}

std::size_t FileReader::read(char* into, std::size_t size) {
    DWORD n = 0;
    // At most 1 GiB per call, as the DWORD count requires; callers keep reading until 0.
    if (!::ReadFile(handle(file_), into, static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30)), &n,
                    nullptr)) {
        fail(text::translatable("No se puede leer el archivo \"%1\": %2"), path_, lastReason());
    }
    // At end of file ReadFile succeeds with n at 0, which callers take as the end.
    return n;
}

void createFolder(const fs::path& path) {
    if (!proceed(Kind::Create, path)) return;
    // An entry already at the path (ERROR_ALREADY_EXISTS) is no error.
    if (!::CreateDirectoryW(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        fail(text::translatable("No se puede crear la carpeta \"%1\": %2"), path, lastReason());
    }
}

bool isLink(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // Any reparse point counts, links and junctions alike; a path whose attributes cannot be read
    // is not a link.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::size_t longestPath() {
    return MAX_PATH - 1;  // the program does not declare itself aware of longer paths
}

void writeFileLike(const fs::path& path, std::string_view bytes, const fs::path&) {
    // Nothing of `like` is read; the new file gets whatever rights the folder gives.
    writeFile(path, bytes);
}

void writeFile(const fs::path& path, std::string_view bytes) {
    // Create and Write are counted apart, as on Linux, so a stop at Write leaves an empty file.
    if (!proceed(Kind::Create, path)) return;
    // CREATE_ALWAYS makes the file, or empties one already there.
    Descriptor file(openFile(path, GENERIC_WRITE, CREATE_ALWAYS));
    if (!file.valid())
        fail(text::translatable("No se puede crear el archivo \"%1\": %2"), path, lastReason());
    if (!proceed(Kind::Write, path)) return;
    writeAll(handle(file.get()), bytes, path);
    // The close is checked too, and its failure reported as a failed write.
    if (!::CloseHandle(handle(file.release())))
        fail(text::translatable("No se puede escribir el archivo \"%1\": %2"), path, lastReason());
}

void flushFile(const fs::path& path) {
    if (!proceed(Kind::Flush, path)) return;
    // FlushFileBuffers needs write access, hence GENERIC_WRITE on the existing file.
    Descriptor file(openFile(path, GENERIC_WRITE, OPEN_EXISTING));
    if (!file.valid() || !::FlushFileBuffers(handle(file.get()))) {
        fail(text::translatable("No se puede guardar en disco el archivo \"%1\": %2"), path, lastReason());
    }
}

void flushFolder(const fs::path& path) {
    // Nothing to do: every rename was written through (MOVEFILE_WRITE_THROUGH), and Windows offers no
    // flush of a folder. Still an operation, so that a stop here is tested as on Linux.
    proceed(Kind::FlushFolder, path);
}

void renameFile(const fs::path& from, const fs::path& to) {
    if (!proceed(Kind::Rename, from)) return;
    // MOVEFILE_REPLACE_EXISTING lets the rename replace a file at `to`, as rename does on Linux;
    // MOVEFILE_WRITE_THROUGH returns only once the move is on disk, which is why flushFolder has
    // nothing to do.
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throw Error(
            text::tr("No se puede renombrar \"%1\" como \"%2\": %3", {shown(from), shown(to), lastReason()}));
    }
}

void removeFile(const fs::path& path) {
    if (!proceed(Kind::Remove, path)) return;
    // The attributes tell a folder from a file, since DeleteFileW does not remove folders.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = ::GetLastError();
        // Nothing there, or a missing parent folder, is no error; any other failure is reported
        // with the code read here.
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return;
        fail(text::translatable("No se puede borrar \"%1\": %2"), path, windowsReason(err));
    }
    // RemoveDirectoryW removes only an empty folder; removeFolder empties it first.
    const bool removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ::RemoveDirectoryW(path.c_str())
                                                                 : ::DeleteFileW(path.c_str());
    if (!removed) fail(text::translatable("No se puede borrar \"%1\": %2"), path, lastReason());
}

}  // namespace platform
