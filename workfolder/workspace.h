// The work folder as one unit: a run writes its tables into a staging folder and commits them together,
// so that the timetable program never meets a new table beside an old one.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dbase/dbf.h"
#include "platform/locks.h"
#include "schema/workspace_tables.h"

namespace workfolder {

// The work folder, found whatever the letter case of its last name; nullopt when there is none.
std::optional<std::filesystem::path> findWorkFolder(const std::filesystem::path& workFolder);

// What a finished run keeps beside the backup of the files it replaced: its name ("exportar", "importar",
// "restaurar"), which names the backup's run folder, and its report, which may name that folder.
struct RunRecord {
    std::string run;
    std::function<std::string(const std::filesystem::path& runFolder)> report;
};

// A table a commit replaces, creates or removes in the work folder.
struct TableChange {
    std::string table;                          // its name, as its data file has it, without ".DBF"
    std::optional<std::filesystem::path> now;   // its data file in the work folder; nullopt: there is none
    std::optional<std::filesystem::path> next;  // the data file the commit puts there; nullopt: removed
};

// How a run treats the work folder: a dry run does all a run does up to its commit, and never commits;
// it leaves what a run that was cut short left there to the next run.
enum class RunMode { Commit, DryRun };

struct Committed {
    std::vector<std::string> tables;  // the tables written, in commit order
    std::filesystem::path backup;     // the run folder of the backup
};

class Workspace {
public:
    // Opens the work folder (found whatever the letter case of its last name), takes its lock for the
    // whole run, and puts right what an earlier run that was cut short left in it. A folder that does not
    // exist, or that another run holds, is a Refusal. A dry run puts nothing right: it warns that
    // something is left, and what it stages is discarded when it ends.
    explicit Workspace(const std::filesystem::path& workFolder, RunMode mode = RunMode::Commit);
    // Discards what was staged unless it was committed, and lets the lock go.
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // What putting right an earlier run could not finish and left for the user (a file it could not
    // remove), in Spanish; the run goes on.
    const std::vector<std::string>& warnings() const { return warnings_; }

    // A new, empty table in the staging folder; nothing in the work folder changes yet.
    dbase::DbfTable create(const schema::TableLayout& layout);
    // The staged version of the table when this run created it, the work folder's otherwise.
    dbase::DbfTable open(std::string_view tableName) const;
    // The rows of the table open() would read, without opening it (deleted rows left out).
    std::size_t rows(std::string_view tableName) const;
    // Where open() would read the table; nullopt when it exists in neither place.
    std::optional<std::filesystem::path> find(std::string_view tableName) const;
    // The tables this run has created, in the order it created them.
    std::vector<std::string> stagedTables() const;
    // A file that joins the commit (the import document, a restored file): returns where to write it, a
    // temporary file beside `target` that the commit renames over `target` together with the tables.
    std::filesystem::path stageFile(const std::filesystem::path& target);
    // A file the commit removes (kept in the backup like a replaced one).
    void removeAtCommit(const std::filesystem::path& target);
    // The tables of the work folder the commit would replace, create or remove, in the order staged.
    std::vector<TableChange> tableChanges() const;

    // Keeps what it replaces or removes in a new backup run folder with the run's report, then moves
    // every staged file into place: each table's `.DBF` and `.MDX` in any letter case, and each staged
    // file's target, are replaced. When a step fails before the end, what was moved is put back and the
    // error is raised. Older backups beyond the newest ten go. A dry run's workspace refuses to commit.
    Committed commit(const RunRecord& record);
    // What the commit would refuse before it changes anything: a link among the files it replaces, a
    // table another program holds. A dry run asks it where a run commits.
    void requireCommittable() const;

private:
    struct Staged {
        std::filesystem::path staged;  // empty: the target is removed
        std::filesystem::path target;
        bool table;  // a table replaces its `.DBF` and `.MDX` in any letter case
    };
    struct Backup;
    void makeStagingFolder();
    std::filesystem::path existing(std::string_view tableName) const;  // find(), or an error naming it
    void listDiscardable(const std::filesystem::path& path);
    // The files of the work folder a staged file replaces: its target in any letter case and, for a table,
    // its `.MDX`.
    std::vector<std::filesystem::path> replacedBy(const Staged& s) const;
    std::filesystem::path keepBackup(const RunRecord& record, const Backup& backup);

    std::filesystem::path folder_;
    std::optional<platform::OwnedLockFile> lock_;
    std::filesystem::path staging_;
    std::vector<Staged> staged_;
    std::vector<std::filesystem::path> discardable_;  // what discarding the staging folder also removes
    std::vector<std::string> warnings_;
    RunMode mode_;
    bool committed_ = false;
    bool keepForRecovery_ = false;  // an undo that failed: the next run finishes it
};

}  // namespace workfolder
