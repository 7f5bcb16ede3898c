#include "workfolder/workspace.h"

#include <algorithm>
#include <set>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/locks.h"
#include "platform/process.h"
#include "text/translation.h"
#include "workfolder/backups.h"
#include "workfolder/run_leftovers.h"

using dbase::DbfTable;
using platform::caseVariants;
using platform::createFolder;
using platform::currentProcessId;
using platform::Error;
using platform::FileLock;
using platform::findCaseInsensitive;
using platform::Flush;
using platform::flushFile;
using platform::flushFolder;
using platform::isLink;
using platform::isPresent;
using platform::longestPath;
using platform::OwnedLockFile;
using platform::pathFromUtf8;
using platform::readWholeFile;
using platform::Refusal;
using platform::removeFile;
using platform::renameFile;
using platform::shown;
using platform::utf8Of;
using platform::writeFile;
using platform::writeFileAtomically;
using platform::writeFileLike;
using schema::TableLayout;
using text::asciiLower;

namespace workfolder {
namespace {

// A staged table is named in messages by the place it will take in the work folder.
fs::path shownPlace(const fs::path& table, const fs::path& folder) {
    return table.parent_path() == folder ? table : folder / table.filename();
}

// Nothing is read, copied or replaced through a link in the work folder: its target may be any file of
// the system, another user's too.
void refuseLink(const fs::path& path) {
    if (isLink(path)) {
        throw Refusal(
            text::tr("El archivo \"%1\" es un enlace: el programa no lee ni sustituye archivos a "
                     "través de enlaces. Ponga en su lugar el archivo al que lleva.",
                     {shown(path)}));
    }
}

// The longest path a run makes below the work folder: a backup's temporary run folder, with room for the
// name of the import document it may keep.
constexpr std::size_t kLongestNameBelow = std::string_view("/").size() + kBackupsFolder.size() +
                                          std::string_view("/.0000-00-00_00-00-00-restaurar-100").size() +
                                          kTempInfix.size() + std::string_view("4294967295/").size() + 64;

// A work folder whose path leaves no room for the names a run makes in it is refused before anything is
// written there.
void requireRoomForNames(const fs::path& folder) {
    const std::size_t longest = longestPath(), length = folder.native().size();
    if (length + kLongestNameBelow > longest) {
        throw Refusal(
            text::tr("La ruta de la carpeta de trabajo es demasiado larga: el programa no cabría en "
                     "ella con los archivos que crea (se admiten rutas de hasta %1 caracteres; esta "
                     "tiene %2).",
                     {longest - kLongestNameBelow, length}),
            shown(folder));
    }
}

fs::path resolveFolder(const fs::path& path) {
    if (auto found = findWorkFolder(path)) return *found;
    if (isPresent(path))
        throw Refusal(text::tr("La carpeta de trabajo \"%1\" no es una carpeta", {shown(path)}));
    throw Refusal(text::tr("No existe la carpeta de trabajo \"%1\"", {shown(path)}));
}

}  // namespace

std::optional<fs::path> findWorkFolder(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return path;
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (auto found = findCaseInsensitive(parent, utf8Of(path.filename()));
        found && fs::is_directory(*found, ec)) {
        return *found;
    }
    return std::nullopt;
}

Workspace::Workspace(const fs::path& workFolder, RunMode mode)
    : folder_(fs::absolute(resolveFolder(workFolder))), mode_(mode) {
    requireRoomForNames(folder_);
    try {
        lock_.emplace(folder_ / kLockFile);
    } catch (const OwnedLockFile::Held& held) {
        throw Refusal(
            held.holder.empty()
                ? text::tr("La carpeta de trabajo está en uso por otra conversión (proceso desconocido).")
                : text::tr("La carpeta de trabajo está en uso por otra conversión (proceso %1).",
                           {held.holder}));
    }
    staging_ = folder_ / withPid(kStagingPrefix, currentProcessId());
    if (mode_ == RunMode::Commit) {
        recoverFolder(folder_, warnings_);
    } else if (hasLeftovers(folder_)) {
        warnings_.push_back(
            text::tr("En la carpeta de trabajo \"%1\" quedan restos de una conversión que no "
                     "terminó. La simulación no los toca; la próxima conversión que no sea una "
                     "simulación los arreglará antes de empezar.",
                     {shown(folder_)}));
    }
    // A dry run whose process id names a staging folder left there would take it for its own.
    if (mode_ == RunMode::DryRun && isPresent(staging_)) {
        throw Refusal(
            text::tr("La carpeta de trabajo tiene restos de una conversión que no terminó en \"%1\": "
                     "haga una conversión real antes de simular.",
                     {shown(staging_)}));
    }
}

Workspace::~Workspace() {
    if (committed_ || keepForRecovery_) return;
    try {
        std::vector<std::string> leftBehind;  // the run has ended: nobody to tell
        if (isPresent(staging_)) discardStaging(staging_, leftBehind);
    } catch (...) {
        // What is left is only staged, never in place: the next run removes it.
    }
}

void Workspace::makeStagingFolder() {
    if (!isPresent(staging_)) createFolder(staging_);
}

// A file or folder that this run writes outside its staging folder, listed before it is written: until
// the commit point, discarding the run (now or by a later run) removes it.
void Workspace::listDiscardable(const fs::path& path) {
    makeStagingFolder();
    discardable_.push_back(path);
    // Replaced whole, so that a kill while writing it never loses what it listed before.
    writeFileAtomically(staging_ / kStagedFilesList, encodePaths(discardable_), Flush::No);
}

DbfTable Workspace::create(const TableLayout& layout) {
    makeStagingFolder();
    const std::string file = std::string(layout.name) + ".DBF";
    const fs::path staged = staging_ / file;
    if (std::none_of(staged_.begin(), staged_.end(), [&](const Staged& s) { return s.staged == staged; })) {
        staged_.push_back({staged, folder_ / file, true});
    }
    return DbfTable::create(staged, layout.fields, folder_ / file);
}

std::optional<fs::path> Workspace::find(std::string_view tableName) const {
    const std::string file = std::string(tableName) + ".DBF";
    if (isPresent(staging_ / file)) return staging_ / file;
    return findCaseInsensitive(folder_, file);
}

std::filesystem::path Workspace::existing(std::string_view tableName) const {
    const auto path = find(tableName);
    if (!path) {
        throw Error(
            text::tr("No existe la tabla %1 en la carpeta de trabajo \"%2\"", {tableName, shown(folder_)}));
    }
    refuseLink(*path);
    return *path;
}

DbfTable Workspace::open(std::string_view tableName) const {
    const std::filesystem::path path = existing(tableName);
    return DbfTable::open(path, shownPlace(path, folder_));
}

std::size_t Workspace::rows(std::string_view tableName) const {
    return DbfTable::rowsIn(existing(tableName));
}

std::vector<std::string> Workspace::stagedTables() const {
    std::vector<std::string> tables;
    for (const Staged& s : staged_) {
        if (s.table) tables.push_back(s.target.stem().string());
    }
    return tables;
}

std::vector<TableChange> Workspace::tableChanges() const {
    std::vector<TableChange> changes;
    for (const Staged& s : staged_) {
        const std::string name = utf8Of(s.target.filename());
        if (s.target.parent_path() != folder_ || asciiLower(fs::path(name).extension().string()) != ".dbf")
            continue;
        TableChange change{name.substr(0, name.size() - 4), findCaseInsensitive(folder_, name), {}};
        if (!s.staged.empty()) change.next = s.staged;
        changes.push_back(std::move(change));
    }
    return changes;
}

// A file of the commit is known by its whole path: the commit looks for what it replaces and flushes in
// its folder, and its backup names a file outside the work folder by its whole path.
fs::path Workspace::stageFile(const fs::path& target) {
    const fs::path whole = fs::absolute(target);
    refuseLink(whole);
    fs::path temp = whole;
    temp += withPid(kTempInfix, currentProcessId());
    listDiscardable(temp);
    staged_.push_back({temp, whole, false});
    return temp;
}

void Workspace::removeAtCommit(const fs::path& target) {
    staged_.push_back({{}, fs::absolute(target), false});
}

// The backup of a commit: what it replaces, kept under the name it had, and what it creates.
struct Workspace::Backup {
    std::vector<BackupEntry> entries;
    std::vector<std::pair<std::string, fs::path>> files;  // each replaced file: its name there, its path
};

// Writes the run folder under a temporary name and renames it into place, its list written last. Both
// names are listed first: until the commit point, a later run removes them.
fs::path Workspace::keepBackup(const RunRecord& record, const Backup& backup) {
    const fs::path backups = folder_ / kBackupsFolder;
    const fs::path runFolder = backups / newRunFolderName(backups, record.run);
    const fs::path temp =
        backups / pathFromUtf8("." + utf8Of(runFolder.filename()) + withPid(kTempInfix, currentProcessId()));
    listDiscardable(temp);
    listDiscardable(runFolder);
    if (!isPresent(backups)) {
        listDiscardable(backups);  // made by this run: a run that fails leaves no empty one
        createFolder(backups);
    }
    createFolder(temp);
    // A kept file is no more readable than the file it keeps.
    for (const auto& [name, file] : backup.files) {
        writeFileLike(temp / pathFromUtf8(name), readWholeFile(file), file);
        flushFile(temp / pathFromUtf8(name));
    }
    const auto keep = [&](std::string_view name, const std::string& bytes) {
        writeFile(temp / pathFromUtf8(name), bytes);
        flushFile(temp / pathFromUtf8(name));
    };
    keep(kRunReport, record.report ? record.report(runFolder) : std::string());
    keep(kBackupList, backupListText(backup.entries));
    flushFolder(temp);
    renameFile(temp, runFolder);
    flushFolder(backups);
    return runFolder;
}

std::vector<fs::path> Workspace::replacedBy(const Staged& s) const {
    const std::string name = utf8Of(s.target.filename());
    std::vector<fs::path> replaced = caseVariants(s.target.parent_path(), name);
    if (s.table) {
        for (const fs::path& index : caseVariants(folder_, name.substr(0, name.size() - 4) + ".MDX"))
            replaced.push_back(index);
    }
    return replaced;
}

void Workspace::requireCommittable() const {
    for (const Staged& s : staged_) {
        for (const fs::path& file : replacedBy(s)) {
            refuseLink(file);
            if (isTableFile(utf8Of(file.filename()))) DbfTable::lockToReplace(file);
        }
    }
}

Committed Workspace::commit(const RunRecord& record) {
    if (mode_ == RunMode::DryRun) throw Error(text::tr("Una simulación no cambia la carpeta de trabajo"));
    Committed committed;
    std::vector<Move> moves;
    Backup backup;
    std::set<fs::path> movedAside;
    // Each table replaced or removed, locked as a reading run locks it: one that another program holds
    // refuses the run before anything changes.
    std::vector<FileLock> held;
    const long pid = currentProcessId();
    const auto inWorkFolder = [&](const fs::path& p) {
        return p.parent_path() == folder_ ? p.filename() : p;
    };
    for (const Staged& s : staged_) {
        const std::string name = utf8Of(s.target.filename());
        const std::vector<fs::path> replaced = replacedBy(s);
        if (s.table) committed.tables.push_back(name.substr(0, name.size() - 4));
        for (const fs::path& file : replaced) {
            refuseLink(file);
            if (!movedAside.insert(file).second) continue;  // two restored files of one name but for case
            if (isTableFile(utf8Of(file.filename()))) held.push_back(DbfTable::lockToReplace(file));
            fs::path aside = file;
            aside += withPid(kOldInfix, pid);
            moves.push_back({true, file, aside});
            backup.entries.push_back({true, inWorkFolder(file), utf8Of(file.filename())});
            backup.files.emplace_back(utf8Of(file.filename()), file);
        }
        if (s.staged.empty()) continue;
        moves.push_back({false, s.staged, s.target});
        if (std::none_of(replaced.begin(), replaced.end(), [&](const fs::path& r) {
                return asciiLower(utf8Of(r.filename())) == asciiLower(name);
            })) {
            backup.entries.push_back({false, inWorkFolder(s.target), {}});
        }
    }

    std::set<fs::path> folders;
    for (const Move& m : moves) {
        if (!m.aside) flushFile(m.from);
        folders.insert(m.to.parent_path());
    }
    committed.backup = keepBackup(record, backup);
    writeFileAtomically(staging_ / kPlanFile, encodePlan(moves), Flush::Yes);
    flushFolder(staging_);
    try {
        for (const Move& m : moves) renameFile(m.from, m.to);
        for (const fs::path& folder : folders) flushFolder(folder);
        writeFileAtomically(staging_ / kDoneFile, "", Flush::Yes);
        flushFolder(staging_);
    } catch (const Error& e) {
        try {
            removeFile(staging_ / kDoneFile);  // a done mark that is not on disk for sure does not count
            rollBack(moves);
        } catch (const Error& undo) {
            keepForRecovery_ = true;
            throw Error(text::tr("%1; además, al deshacer el cambio: %2", {e.what(), undo.what()}));
        }
        throw;
    }
    committed_ = true;
    try {
        finishForward(moves, staging_);
        removeOldBackups(folder_);
    } catch (const Error&) {
        // The commit is done; what is left of it is only clean-up, which the next run finishes.
    }
    return committed;
}

}  // namespace workfolder
