// The recovery of what runs that were cut short left in the work folder, at the start of every run.
#include "platform/error.h"
#include "platform/files.h"
#include "platform/process.h"
#include "workfolder/run_leftovers.h"

using platform::currentProcessId;
using platform::folderEntries;
using platform::isPresent;
using platform::pathFromUtf8;
using platform::processIsAlive;
using platform::removeFile;
using platform::removeFolder;
using platform::renameFile;
using platform::utf8Of;

namespace workfolder {
namespace {

void recoverStaging(const fs::path& staging, std::vector<std::string>& warnings) {
    const std::vector<Move> moves = readPlan(staging);
    if (isPresent(staging / kDoneFile)) return finishForward(moves, staging);
    rollBack(moves);
    discardStaging(staging, warnings);
}

// Replaced files whose staging folder is gone: the commit had ended, unless the file was never put back.
void recoverOrphan(const fs::path& old, long pid) {
    const std::string name = utf8Of(old.filename());
    const fs::path target =
        old.parent_path() / pathFromUtf8(name.substr(0, name.size() - withPid(kOldInfix, pid).size()));
    if (isPresent(target)) {
        removeFile(old);
    } else {
        renameFile(old, target);
    }
}

bool isStagingFolder(const std::string& name) {
    return name.rfind(kStagingPrefix, 0) == 0 &&
           pidAfter(std::string_view(name).substr(kStagingPrefix.size()));
}

// A table moved aside by a commit: the process id that moved it.
std::optional<long> orphanOf(const std::string& name) {
    const auto pid = pidAfterInfix(name, kOldInfix);
    if (pid && isTableFile(name.substr(0, name.rfind(kOldInfix)))) return pid;
    return std::nullopt;
}

// A temporary file or folder whose writer is no longer at work.
bool isDeadTemporary(const std::string& name) {
    const auto writer = pidAfterInfix(name, kTempInfix);
    return writer && (*writer == currentProcessId() || !processIsAlive(*writer));
}

}  // namespace

// Only one run holds the folder at a time, so whatever a run left here, of this process or another,
// belongs to no run in progress.
void recoverFolder(const fs::path& folder, std::vector<std::string>& warnings) {
    for (const fs::path& entry : folderEntries(folder)) {
        if (isStagingFolder(utf8Of(entry.filename()))) recoverStaging(entry, warnings);
    }
    for (const fs::path& entry : folderEntries(folder)) {
        const std::string name = utf8Of(entry.filename());
        if (const auto pid = orphanOf(name)) {
            recoverOrphan(entry, *pid);
        } else if (isDeadTemporary(name)) {
            removeFolder(entry);
        }
    }
}

bool hasLeftovers(const fs::path& folder) {
    for (const fs::path& entry : folderEntries(folder)) {
        const std::string name = utf8Of(entry.filename());
        if (isStagingFolder(name) || orphanOf(name) || isDeadTemporary(name)) return true;
    }
    return false;
}

}  // namespace workfolder
