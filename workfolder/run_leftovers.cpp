#include "workfolder/run_leftovers.h"

#include "platform/error.h"
#include "platform/files.h"
#include "text/text.h"
#include "text/translation.h"

using platform::Error;
using platform::isPresent;
using platform::pathFromUtf8;
using platform::readWholeFile;
using platform::removeFile;
using platform::removeFolder;
using platform::renameFile;
using platform::utf8Of;
using text::asciiLower;

namespace workfolder {

std::optional<long> pidAfter(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    long pid = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// The process id after the last `infix` of a file name, when the name ends so.
std::optional<long> pidAfterInfix(const std::string& name, std::string_view infix) {
    const std::size_t at = name.rfind(infix);
    if (at == std::string::npos) return std::nullopt;
    return pidAfter(std::string_view(name).substr(at + infix.size()));
}

std::string withPid(std::string_view infix, long pid) {
    return std::string(infix) + std::to_string(pid);
}

namespace {

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

// Lists of paths are stored as UTF-8, each followed by a zero byte (which no path holds).
std::string encodePaths(const std::vector<fs::path>& paths) {
    std::string bytes;
    for (const fs::path& p : paths) bytes += utf8Of(p) + '\0';
    return bytes;
}

std::vector<fs::path> readPaths(const fs::path& file) {
    std::vector<fs::path> paths;
    if (!isPresent(file)) return paths;
    const std::string bytes = readWholeFile(file);
    for (std::size_t at = 0, end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1) {
        paths.push_back(pathFromUtf8(std::string_view(bytes).substr(at, end - at)));
    }
    return paths;
}

// The plan: for each move, "A" (aside) or "I" (into place), then its two paths.
std::string encodePlan(const std::vector<Move>& moves) {
    std::vector<fs::path> parts;
    for (const Move& m : moves) {
        parts.push_back(m.aside ? "A" : "I");
        parts.push_back(m.from);
        parts.push_back(m.to);
    }
    return encodePaths(parts);
}

std::vector<Move> readPlan(const fs::path& staging) {
    const std::vector<fs::path> parts = readPaths(staging / kPlanFile);
    std::vector<Move> moves;
    for (std::size_t i = 0; i + 3 <= parts.size(); i += 3) {
        moves.push_back({parts[i] == "A", parts[i + 1], parts[i + 2]});
    }
    return moves;
}

// Undoes the renames of a plan as far as they went, last first. A file is only ever renamed back, never
// removed: the staged tables go back into the staging folder, the replaced files get their names again.
void rollBack(const std::vector<Move>& moves) {
    for (auto m = moves.rbegin(); m != moves.rend(); ++m) {
        if (!isPresent(m->from) && isPresent(m->to)) renameFile(m->to, m->from);
    }
}

// Removes a staging folder whose files were never committed, or were put back: the plan first, so that
// a kill halfway never leaves a plan to undo, then the staged files that live outside it, then the rest.
// A staged file outside the work folder that cannot go (its folder became read-only) stays, named in
// `leftBehind`: it is only ever a temporary file or a backup folder never put in place, and keeping the
// staging folder for it would block every later run.
void discardStaging(const fs::path& staging, std::vector<std::string>& leftBehind) {
    removeFile(staging / kPlanFile);
    for (const fs::path& staged : readPaths(staging / kStagedFilesList)) {
        try {
            removeFolder(staged);
        } catch (const Error& e) {
            leftBehind.push_back(
                text::tr("No se ha podido borrar un archivo temporal de una conversión anterior; "
                         "bórrelo cuando se pueda. %1",
                         {e.what()}));
        }
    }
    removeFolder(staging);
}

// The clean-up after the commit point: the replaced files go (their backup is in place), then the list
// of what a discard would remove, then the plan, then the done mark.
void finishForward(const std::vector<Move>& moves, const fs::path& staging) {
    for (const Move& m : moves) {
        if (m.aside) removeFile(m.to);
    }
    removeFile(staging / kStagedFilesList);
    removeFile(staging / kPlanFile);
    removeFile(staging / kDoneFile);
    removeFolder(staging);
}

bool isTableFile(std::string_view name) {
    const std::string lower = asciiLower(name);
    return endsWith(lower, ".dbf") || endsWith(lower, ".mdx");
}

}  // namespace workfolder
