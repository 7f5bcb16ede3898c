// What a run leaves in the work folder while it works, and how the commit and the recovery of a run that
// was cut short read and undo it. Only workfolder/ includes it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workfolder {

namespace fs = std::filesystem;

// What a run leaves in the work folder while it works: its lock file, its staging folder
// ".transtavelinoitaca-<pid>", and during a commit the replaced files as "<file>.old-<pid>". The staging
// folder holds the staged tables, the list of the staged files that live outside it, the commit's plan
// (every rename, written before the first) and, once every rename is made, its "done" mark. The done mark
// is the commit point, once its folder is flushed: without it a later run undoes the renames of the plan,
// with it the commit is finished forward. The clean-up after the commit point removes the replaced files and
// then the plan, so no kill ever leaves a plan without its done mark behind a finished commit.
inline constexpr std::string_view kLockFile = ".transtavelinoitaca.lock";
inline constexpr std::string_view kStagingPrefix = ".transtavelinoitaca-";
inline constexpr std::string_view kOldInfix = ".old-";
inline constexpr std::string_view kTempInfix = ".tmp-";
inline constexpr std::string_view kPlanFile = "commit-plan";
inline constexpr std::string_view kDoneFile = "commit-done";
inline constexpr std::string_view kStagedFilesList = "staged-files";

// One rename of a commit: a file moved aside (to "<file>.old-<pid>") or a staged file moved into place.
struct Move {
    bool aside;
    fs::path from, to;
};

// The process id a name carries after `infix` ("<file>.old-<pid>"), when it ends so; "<infix><pid>".
std::optional<long> pidAfter(std::string_view text);
std::optional<long> pidAfterInfix(const std::string& name, std::string_view infix);
std::string withPid(std::string_view infix, long pid);
bool isTableFile(std::string_view name);

// Lists of paths in a file (UTF-8, each followed by a zero byte), and the commit's plan.
std::string encodePaths(const std::vector<fs::path>& paths);
std::vector<fs::path> readPaths(const fs::path& file);
std::string encodePlan(const std::vector<Move>& moves);
std::vector<Move> readPlan(const fs::path& staging);

// Undoes the renames of a plan as far as they went, last first.
void rollBack(const std::vector<Move>& moves);
// Removes a staging folder whose files were never committed, or were put back; what of it cannot go
// outside the work folder is named in `leftBehind`.
void discardStaging(const fs::path& staging, std::vector<std::string>& leftBehind);
// The clean-up after the commit point.
void finishForward(const std::vector<Move>& moves, const fs::path& staging);

// Puts right what runs that were cut short left in the work folder; what it had to leave is named in
// `warnings`.
void recoverFolder(const fs::path& folder, std::vector<std::string>& warnings);
// Whether a run that was cut short left anything there for recoverFolder to put right.
bool hasLeftovers(const fs::path& folder);

}  // namespace workfolder
