// The locks' logic that is the same on every system, over the primitives of locks_posix.cpp or
// locks_win32.cpp.
#include "platform/locks.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/error.h"
#include "platform/process.h"
#include "platform/system.h"
#include "text/text.h"
#include "text/translation.h"

using text::trimControl;

namespace platform {

using namespace os;
using Kind = FileOperations::Kind;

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

FileLock::FileLock(const fs::path& path, For purpose) {
    Descriptor file(openToLock(path));
    if (file.valid()) {
        switch (lockExclusively(file.get())) {
            case Lock::HeldElsewhere:
                throw Held{};
            case Lock::Unsupported:
                break;
            case Lock::Taken:
                file_ = file.release();
        }
    }
    if (purpose == For::Replacing && heldUnshared(path)) {
        release();
        throw Held{};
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
                text::tr("El archivo de bloqueo \"%1\" no es un archivo normal (es un enlace, una "
                         "carpeta u otra cosa): el programa no lo usa. Bórrelo y vuelva a empezar.",
                         {shown(path)}));
        }
        if (!file.valid())
            fail(text::translatable("No se puede crear el archivo \"%1\": %2"), path, lastReason());
        const Lock lock = lockExclusively(file.get());
        if (lock == Lock::HeldElsewhere) throw Held{holderOf(file.get())};
        // Lock::Unsupported, a file system without locks: go on unlocked rather than refuse every run.
        if (lock == Lock::Taken && !sameFile(file.get(), path)) {
            continue;  // the owner before us removed the file after we opened it: lock the new one
        }
        try {
            if (proceed(Kind::Write, path) &&
                !replaceContents(file.get(), std::to_string(currentProcessId()))) {
                fail(text::translatable("No se puede escribir el archivo \"%1\": %2"), path, lastReason());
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

}  // namespace platform
