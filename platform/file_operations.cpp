/*
 * One process-wide Seam holds the fault seam's state: arm sets the fail and stop points, each
 * counted operation calls proceed, and disarm clears it.
 */
#include "platform/files.h"

#include <cerrno>

#include "platform/system.h"
#include "text/translation.h"

namespace platform {
namespace {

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

}  // namespace

// Counts one operation. False when the program was stopped: the caller then does nothing.
bool os::proceed(FileOperations::Kind kind, const fs::path& path) {
    Seam& s = seam();
    // Disarmed, operations are neither counted nor logged.
    if (!s.armed) return true;
    if (s.stopped) return false;
    ++s.count;
    s.log.push_back({kind, path});
    // The stop is checked before the failure, so when failAt equals stopAt the operation stops; a
    // 0 never matches, since count is at least 1 here.
    if (s.count == s.stopAt) {
        s.stopped = true;
        throw FileOperations::Stopped{};
    }
    if (s.count == s.failAt)
        fail(text::translatable("No se puede completar la operación sobre \"%1\": %2"), path,
             systemReason(ENOSPC));
    return true;
}

void FileOperations::arm(std::size_t failAt, std::size_t stopAt) {
    // The count starts again at 0, so the first operation after arm is number 1.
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

}  // namespace platform
