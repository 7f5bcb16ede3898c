#include "platform/files.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <shellapi.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>

#include "platform/error.h"
#include "text/text.h"

namespace formats {
namespace {

// The system's reason in Spanish for the common cases; its own (English) words only as a last resort.
std::string systemReason(int err) {
    switch (err) {
        case ENOSPC:
            return "no queda espacio en el disco";
#ifdef EDQUOT
        case EDQUOT:
            return "se ha agotado la cuota de disco";
#endif
        case EACCES:
        case EPERM:
            return "permiso denegado";
        case ENOENT:
            return "no existe";
        case EROFS:
            return "el disco es de solo lectura";
        case EBUSY:
#ifdef ETXTBSY
        case ETXTBSY:
#endif
            return "está en uso";
        case EEXIST:
        case ENOTEMPTY:
            return "ya existe";
        case EISDIR:
            return "es una carpeta";
        case ENOTDIR:
            return "una parte de la ruta no es una carpeta";
        case EIO:
            return "error de entrada/salida del disco";
        case ENAMETOOLONG:
            return "el nombre o la ruta es demasiado largo";
        case ELOOP:
            return "es un enlace";
        default:
            return std::strerror(err);
    }
}

#ifdef _WIN32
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

// The reason for the last failed system call.
std::string lastReason() {
    return windowsReason(::GetLastError());
}

// An error of std::filesystem: an errno value, or on Windows a system error code.
std::string reasonOf(const std::error_code& ec) {
    return ec.category() == std::generic_category() ? systemReason(ec.value())
                                                    : windowsReason(static_cast<DWORD>(ec.value()));
}
#else
std::string lastReason() {
    return systemReason(errno);
}

std::string reasonOf(const std::error_code& ec) {
    return systemReason(ec.value());
}
#endif

[[noreturn]] void fail(const std::string& what, const fs::path& path, const std::string& reason) {
    throw Error(what + " \"" + shown(path) + "\": " + reason);
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return asciiLower(a) == asciiLower(b);
}

// The state of the file-operation seam.
struct Seam {
    bool armed = false;
    std::size_t failAt = 0, stopAt = 0, count = 0;
    bool stopped = false;
    std::vector<FileOperations::Record> log;
};

Seam& seam() {
    static Seam s;
    return s;
}

// Counts one operation. False when the program was stopped: the caller then does nothing.
bool proceed(FileOperations::Kind kind, const fs::path& path) {
    Seam& s = seam();
    if (!s.armed) return true;
    if (s.stopped) return false;
    ++s.count;
    s.log.push_back({kind, path});
    if (s.count == s.stopAt) {
        s.stopped = true;
        throw FileOperations::Stopped{};
    }
    if (s.count == s.failAt) fail("No se puede completar la operación sobre", path, systemReason(ENOSPC));
    return true;
}

using Kind = FileOperations::Kind;

}  // namespace

std::string shown(const fs::path& path) {
    return utf8Of(path);
}

fs::path pathFromUtf8(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void FileOperations::arm(std::size_t failAt, std::size_t stopAt) {
    seam() = Seam{true, failAt, stopAt, 0, false, {}};
}

void FileOperations::disarm() {
    seam() = Seam{};
}

const std::vector<FileOperations::Record>& FileOperations::log() {
    return seam().log;
}

bool FileOperations::stopped() {
    return seam().stopped;
}

std::vector<fs::path> folderEntries(const fs::path& dir) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        found.push_back(it->path());
    }
    if (ec) fail("No se puede leer la carpeta", dir, reasonOf(ec));
    std::sort(found.begin(), found.end());
    return found;
}

bool isPresent(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::vector<fs::path> caseVariants(const fs::path& dir, std::string_view name) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (sameIgnoringCase(utf8Of(it->path().filename()), name)) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<fs::path> findCaseInsensitive(const fs::path& dir, std::string_view name) {
    std::error_code ec;
    const fs::path exact = dir / pathFromUtf8(name);
    if (fs::exists(exact, ec)) return exact;
    auto variants = caseVariants(dir, name);
    if (variants.empty()) return std::nullopt;
    return variants.front();
}

void writeFileAtomically(const fs::path& target, std::string_view bytes, Flush flush,
                         const std::function<void()>& beforeRename) {
    fs::path temp = target;
    temp += ".tmp-" + std::to_string(currentProcessId());
    try {
        writeFile(temp, bytes);
        if (flush == Flush::Yes) flushFile(temp);
        if (beforeRename) beforeRename();
        renameFile(temp, target);
    } catch (const Error&) {
        try {
            removeFile(temp);
        } catch (const Error&) {
            // the temporary file stays; a later run removes it
        }
        throw;
    }
}

void removeFolder(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(path, ec))) return removeFile(path);
    for (const fs::path& entry : folderEntries(path)) removeFolder(entry);
    removeFile(path);
}

FileLock::FileLock(FileLock&& other) noexcept : file_(std::exchange(other.file_, kNoFile)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        file_ = std::exchange(other.file_, kNoFile);
    }
    return *this;
}

FileLock::~FileLock() {
    release();
}

namespace {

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

// What an attempt to lock a file exclusively found.
enum class Lock { Taken, HeldElsewhere, Unsupported };

}  // namespace

#ifdef _WIN32

namespace {

// Files are opened sharing reading, writing and deleting, as the timetable program expects of others:
// keeping another program off a table is the lock's task (FileLock), never the share mode's.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

NativeFile openFile(const fs::path& path, DWORD access, DWORD disposition,
                    DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    const HANDLE file = ::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
    return file == INVALID_HANDLE_VALUE ? kNoFile : file;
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
    ::CloseHandle(file);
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
    if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return Lock::Taken;
    const DWORD err = ::GetLastError();
    return err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING ? Lock::HeldElsewhere : Lock::Unsupported;
}

bool isRegularFile(NativeFile file) {
    BY_HANDLE_FILE_INFORMATION about{};
    return ::GetFileInformationByHandle(file, &about) &&
           !(about.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
}

// A file another program holds open without sharing writing and deleting cannot be replaced.
bool heldUnshared(const fs::path& path) {
    const NativeFile file = openFile(path, GENERIC_WRITE | DELETE, OPEN_EXISTING);
    if (file == kNoFile) return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(file);
    return false;
}

std::size_t readAtStart(NativeFile file, char* buffer, std::size_t size) {
    OVERLAPPED at{};
    DWORD n = 0;
    return ::ReadFile(file, buffer, static_cast<DWORD>(size), &n, &at) ? n : 0;
}

bool sameFile(NativeFile file, const fs::path& path) {
    const NativeFile named = openFile(path, 0, OPEN_EXISTING);
    if (named == kNoFile) return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = ::GetFileInformationByHandle(file, &a) && ::GetFileInformationByHandle(named, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    ::CloseHandle(named);
    return same;
}

bool replaceContents(NativeFile file, std::string_view bytes) {
    DWORD written = 0;
    return ::SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           ::SetEndOfFile(file) &&
           ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

void removeNow(const fs::path& path) {
    ::DeleteFileW(path.c_str());
}

}  // namespace

FileReader::FileReader(const fs::path& path)
    : path_(path), file_(openFile(path, GENERIC_READ, OPEN_EXISTING)) {
    if (file_ == kNoFile) fail("No se puede abrir el archivo", path, lastReason());
}

std::size_t FileReader::size() const {
    LARGE_INTEGER size;
    return ::GetFileSizeEx(file_, &size) ? static_cast<std::size_t>(size.QuadPart) : 0;
}

std::size_t FileReader::read(char* into, std::size_t size) {
    DWORD n = 0;
    if (!::ReadFile(file_, into, static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30)), &n, nullptr)) {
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
    writeAll(file.get(), bytes, path);
    if (!::CloseHandle(file.release())) fail("No se puede escribir el archivo", path, lastReason());
}

void flushFile(const fs::path& path) {
    if (!proceed(Kind::Flush, path)) return;
    Descriptor file(openFile(path, GENERIC_WRITE, OPEN_EXISTING));
    if (!file.valid() || !::FlushFileBuffers(file.get())) {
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

#else

namespace {

void writeAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("No se puede escribir el archivo", path, lastReason());
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void closeFile(NativeFile file) {
    ::close(file);
}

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

}  // namespace

FileReader::FileReader(const fs::path& path)
    : path_(path), file_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (file_ == kNoFile) fail("No se puede abrir el archivo", path, lastReason());
}

std::size_t FileReader::size() const {
    struct stat opened {};
    return ::fstat(file_, &opened) == 0 ? static_cast<std::size_t>(opened.st_size) : 0;
}

std::size_t FileReader::read(char* into, std::size_t size) {
    while (true) {
        const ssize_t n = ::read(file_, into, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) fail("No se puede leer el archivo", path_, lastReason());
    }
}

void createFolder(const fs::path& path) {
    if (!proceed(Kind::Create, path)) return;
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        fail("No se puede crear la carpeta", path, lastReason());
}

bool isLink(const fs::path& path) {
    struct stat named {};
    return ::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode);
}

std::size_t longestPath() {
    return PATH_MAX - 1;
}

namespace {

// `mode`: the new file's permission bits, kept whatever the umask; the umask's otherwise.
void writeWithMode(const fs::path& path, std::string_view bytes, std::optional<mode_t> mode) {
    if (!proceed(Kind::Create, path)) return;
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode.value_or(0644)));
    if (!fd.valid() || (mode && ::fchmod(fd.get(), *mode) != 0))
        fail("No se puede crear el archivo", path, lastReason());
    if (!proceed(Kind::Write, path)) return;
    writeAll(fd.get(), bytes, path);
    if (::close(fd.release()) != 0) fail("No se puede escribir el archivo", path, lastReason());
}

}  // namespace

void writeFile(const fs::path& path, std::string_view bytes) {
    writeWithMode(path, bytes, std::nullopt);
}

void writeFileLike(const fs::path& path, std::string_view bytes, const fs::path& like) {
    struct stat kept {};
    if (::stat(like.c_str(), &kept) != 0) fail("No se puede leer el archivo", like, lastReason());
    writeWithMode(path, bytes, kept.st_mode & 0777);
}

void flushFile(const fs::path& path) {
    if (!proceed(Kind::Flush, path)) return;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid() || ::fsync(fd.get()) != 0)
        fail("No se puede guardar en disco el archivo", path, lastReason());
}

void flushFolder(const fs::path& path) {
    if (!proceed(Kind::FlushFolder, path)) return;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot flush a folder (EINVAL): their renames are as durable as they get.
    if (!fd.valid() || (::fsync(fd.get()) != 0 && errno != EINVAL)) {
        fail("No se puede guardar en disco la carpeta", path, lastReason());
    }
}

void renameFile(const fs::path& from, const fs::path& to) {
    if (!proceed(Kind::Rename, from)) return;
    if (::rename(from.c_str(), to.c_str()) != 0) {
        throw Error("No se puede renombrar \"" + shown(from) + "\" como \"" + shown(to) +
                    "\": " + lastReason());
    }
}

void removeFile(const fs::path& path) {
    if (!proceed(Kind::Remove, path)) return;
    // Asked first: a read-only disk refuses even to remove what is not there.
    if (!isPresent(path)) return;
    if (::remove(path.c_str()) != 0 && errno != ENOENT) fail("No se puede borrar", path, lastReason());
}

DateTime localDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

long currentProcessId() {
    return static_cast<long>(::getpid());
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool processIsAlive(long pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

#endif

FileLock::FileLock(const fs::path& path, For purpose) {
    const auto held = [&] {
        return Error("La tabla \"" + shown(path) + "\" está abierta por otro programa");
    };
    Descriptor file(openToLock(path));
    if (file.valid()) {
        switch (lockExclusively(file.get())) {
            case Lock::HeldElsewhere:
                throw held();
            case Lock::Unsupported:
                break;
            case Lock::Taken:
                file_ = file.release();
        }
    }
    if (purpose == For::Replacing && heldUnshared(path)) {
        release();
        throw held();
    }
}

namespace {

// The process id an owner wrote into its lock file. The owner writes it just after it locks the file,
// so a file found empty is read again for a moment.
std::string holderOf(NativeFile file) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        char buffer[32];
        const std::string text(
            trimControl(std::string_view(buffer, readAtStart(file, buffer, sizeof buffer))));
        if (!text.empty()) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

}  // namespace

OwnedLockFile::OwnedLockFile(const fs::path& path) : path_(path) {
    while (true) {
        if (!proceed(Kind::Create, path)) return;
        Descriptor file(openLockFile(path));
        if ((!file.valid() && isLink(path)) || (file.valid() && !isRegularFile(file.get()))) {
            throw Refusal(
                "El archivo de bloqueo \"" + shown(path) +
                "\" no es un archivo normal (es un enlace, una carpeta u otra cosa): el programa no "
                "lo usa. Bórrelo y vuelva a empezar.");
        }
        if (!file.valid()) fail("No se puede crear el archivo", path, lastReason());
        const Lock lock = lockExclusively(file.get());
        if (lock == Lock::HeldElsewhere) throw Held{holderOf(file.get())};
        // Lock::Unsupported, a file system without locks: go on unlocked rather than refuse every run.
        if (lock == Lock::Taken && !sameFile(file.get(), path)) {
            continue;  // the owner before us removed the file after we opened it: lock the new one
        }
        try {
            if (proceed(Kind::Write, path) &&
                !replaceContents(file.get(), std::to_string(currentProcessId()))) {
                fail("No se puede escribir el archivo", path, lastReason());
            }
        } catch (const Error&) {
            removeNow(path);  // still locked: no other run can have taken it
            throw;
        }
        file_ = file.release();
        return;
    }
}

void FileLock::release() noexcept {
    if (file_ != kNoFile) closeFile(file_);
    file_ = kNoFile;
}

OwnedLockFile::~OwnedLockFile() {
    if (file_ == kNoFile) return;
    try {
        removeFile(path_);
    } catch (...) {
        // Left behind, the file does no harm: the next owner takes it over.
    }
    closeFile(file_);
}

// Read straight into a string of the file's size; a file that grows meanwhile is read to its end.
std::string readWholeFile(const fs::path& path) {
    FileReader file(path);
    std::string bytes(file.size(), '\0');
    std::size_t filled = 0;
    char more[1 << 12];  // what the file holds beyond its size when opened
    while (true) {
        const bool full = filled == bytes.size();
        const std::size_t n =
            full ? file.read(more, sizeof more) : file.read(bytes.data() + filled, bytes.size() - filled);
        if (n == 0) break;
        if (full) bytes.append(more, n);
        filled += n;
    }
    bytes.resize(filled);
    return bytes;
}

FileReader::~FileReader() {
    if (file_ != kNoFile) closeFile(file_);
}

}  // namespace formats
