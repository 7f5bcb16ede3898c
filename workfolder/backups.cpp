/*
 * Writes and reads each run folder's list of what a run replaced and created, names new run
 * folders by local time, and orders and trims the run folders. The list is text with one entry per
 * line and tab-separated fields: "sustituido", the place and the kept file's name, or "creado" and
 * the place. runFolders sorts by stamp and then by number, newest first, so removeOldBackups can
 * drop every folder past the first kBackupsKept.
 */
#include "workfolder/backups.h"

#include <algorithm>
#include <cstdio>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/process.h"
#include "text/translation.h"

using platform::DateTime;
using platform::folderEntries;
using platform::isPresent;
using platform::localDateTime;
using platform::pathFromUtf8;
using platform::readWholeFile;
using platform::Refusal;
using platform::removeFolder;
using platform::shown;
using platform::utf8Of;

namespace workfolder {
namespace {

constexpr std::string_view kReplaced = "sustituido", kCreated = "creado";

// Splits on every tab and keeps empty fields: "a\t\tb" gives "a", "", "b", and an empty line gives
// one empty field.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t tab = line.find('\t', at);
        parts.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
        if (tab == std::string_view::npos) return parts;
        at = tab + 1;
    }
}

// A run folder's place in time: its stamp, then its number within the second (1 without one).
std::pair<std::string, long> runOrder(const std::string& name) {
    const std::size_t dash = name.rfind('-');
    long number = 1;
    // The number counts only when all that follows the last dash is one to seven digits, so stol
    // cannot overflow. A name ending "-exportar-3" gives 3. One ending "-exportar" gives 1, since
    // letters follow its dash.
    if (dash != std::string::npos && dash + 1 < name.size() &&
        name.find_first_not_of("0123456789", dash + 1) == std::string::npos && name.size() - dash < 9) {
        number = std::stol(name.substr(dash + 1));
    }
    // 19 is the length of "yyyy-mm-dd_hh-mm-ss", so comparing the pairs orders by second first and
    // then by number.
    return {name.substr(0, 19), number};
}

// A name that stays inside the folder it is joined to.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

std::string backupListText(const std::vector<BackupEntry>& entries) {
    std::string text;
    for (const BackupEntry& e : entries) {
        text += std::string(e.replaced ? kReplaced : kCreated) + '\t' + utf8Of(e.where);
        if (e.replaced) text += '\t' + e.file;
        text += '\n';
    }
    return text;
}

std::vector<BackupEntry> readBackupList(const std::filesystem::path& runFolder) {
    const std::filesystem::path list = runFolder / kBackupList;
    if (!isPresent(list)) {
        throw Refusal(
            text::tr("La copia \"%1\" está incompleta: le falta %2", {shown(runFolder), kBackupList}));
    }
    std::vector<BackupEntry> entries;
    const std::string text = readWholeFile(list);
    // A last line without its newline is still read. A text that ends in a newline yields no extra
    // empty line, because the loop stops at the text's end.
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const auto parts = fields(std::string_view(text).substr(at, end - at));
        const bool replaced = parts[0] == kReplaced;
        // A file of the work folder is named by itself; only the import document has a whole path.
        const bool wellPlaced =
            parts.size() >= 2 && (isPlainName(parts[1]) || pathFromUtf8(parts[1]).is_absolute());
        // A replaced entry needs exactly three fields and a plain kept name. A created entry needs
        // exactly two, so "creado\tX\tY" refuses the whole list.
        if (wellPlaced && ((replaced && parts.size() == 3 && isPlainName(parts[2])) ||
                           (parts[0] == kCreated && parts.size() == 2))) {
            entries.push_back({replaced, pathFromUtf8(parts[1]), replaced ? std::string(parts[2]) : ""});
        } else if (!(parts.size() == 1 && parts[0].empty())) {
            throw Refusal(text::tr("La lista \"%1\" no es válida", {shown(list)}));
        }
    }
    return entries;
}

std::filesystem::path entryPath(const BackupEntry& entry, const std::filesystem::path& workFolder) {
    return entry.where.is_absolute() ? entry.where : workFolder / entry.where;
}

std::string newRunFolderName(const std::filesystem::path& backupsFolder, std::string_view run) {
    const DateTime t = localDateTime();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    // Runs of the same second are numbered across run names, so that the number orders them.
    const std::string prefix = std::string(stamp) + "-";
    std::size_t sameSecond = 0;
    if (isPresent(backupsFolder)) {
        for (const std::filesystem::path& entry : folderEntries(backupsFolder)) {
            sameSecond += utf8Of(entry.filename()).rfind(prefix, 0) == 0 ? 1 : 0;
        }
    }
    const std::string name = prefix + std::string(run);
    // With two folders of this second already present, the new name gets "-3". The first folder of
    // a second has no number, and runOrder reads that as 1.
    return sameSecond == 0 ? name : name + "-" + std::to_string(sameSecond + 1);
}

std::vector<std::filesystem::path> runFolders(const std::filesystem::path& workFolder) {
    const std::filesystem::path folder = workFolder / kBackupsFolder;
    std::vector<std::filesystem::path> found;
    if (!isPresent(folder)) return found;
    for (const std::filesystem::path& entry : folderEntries(folder)) {
        std::error_code ec;
        // Names starting with a dot are never counted, sorted or removed, such as a run folder
        // still being written under its temporary name.
        if (utf8Of(entry.filename()).front() != '.' && std::filesystem::is_directory(entry, ec)) {
            found.push_back(entry);
        }
    }
    std::sort(found.begin(), found.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
        return runOrder(utf8Of(a.filename())) > runOrder(utf8Of(b.filename()));
    });
    return found;
}

void removeOldBackups(const std::filesystem::path& workFolder) {
    const auto folders = runFolders(workFolder);
    // Folders are sorted newest first, so every index from kBackupsKept on is older than all the
    // kept ones.
    for (std::size_t i = kBackupsKept; i < folders.size(); ++i) removeFolder(folders[i]);
}

}  // namespace workfolder
