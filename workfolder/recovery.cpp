// The recovery of what runs that were cut short left in the work folder, at the start of every run.
#include "platform/error.h"
#include "platform/files.h"
#include "workfolder/run_leftovers.h"

namespace formats {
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

}  // namespace

// Only one run holds the folder at a time, so whatever a run left here, of this process or another,
// belongs to no run in progress.
void recoverFolder(const fs::path& folder, std::vector<std::string>& warnings) {
    for (const fs::path& entry : folderEntries(folder)) {
        const std::string name = utf8Of(entry.filename());
        if (name.rfind(kStagingPrefix, 0) == 0 &&
            pidAfter(std::string_view(name).substr(kStagingPrefix.size())))
            recoverStaging(entry, warnings);
    }
    for (const fs::path& entry : folderEntries(folder)) {
        const std::string name = utf8Of(entry.filename());
        if (const auto pid = pidAfterInfix(name, kOldInfix);
            pid && isTableFile(name.substr(0, name.rfind(kOldInfix)))) {
            recoverOrphan(entry, *pid);
        } else if (const auto writer = pidAfterInfix(name, kTempInfix);
                   writer && (*writer == currentProcessId() || !processIsAlive(*writer))) {
            removeFolder(entry);
        }
    }
}

}  // namespace formats
