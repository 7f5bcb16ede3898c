/*
 * Restores a backup into the work folder as a run of its own, inside inWorkspace. The work picks a
 * run folder and reads its backup list. It refuses a copy that lacks a replaced file. It then
 * stages each kept file back and marks each created one for removal at commit. missingFromCopy is
 * shared with the copies list, and backupListing prints each run folder followed by its files.
 */
#include "runs/restore_run.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/files.h"
#include "schema/workspace_tables.h"
#include "text/translation.h"
#include "workfolder/backups.h"

namespace runs {
namespace {

namespace fs = std::filesystem;

fs::path chosenBackup(const fs::path& workFolder, const std::optional<std::string>& name) {
    const std::vector<fs::path> folders = workfolder::runFolders(workFolder);
    if (folders.empty()) {
        throw platform::Refusal(text::tr("No hay ninguna copia en \"%1\"",
                                         {platform::shown(workFolder / workfolder::kBackupsFolder)}));
    }
    // Without a name, the folder runFolders gives first is taken.
    if (!name) return folders.front();
    const auto found = std::find_if(folders.begin(), folders.end(), [&](const fs::path& f) {
        // The UTF-8 name is converted and compared with the folder's own name only, so a full path
        // given as the name matches nothing.
        return f.filename() == platform::pathFromUtf8(*name);
    });
    if (found != folders.end()) return *found;
    std::string names;
    // Each folder goes on its own indented line, so the refusal lists the copies that can be
    // chosen.
    for (const fs::path& f : folders) names += "\n  " + platform::shown(f.filename());
    throw platform::Refusal(text::tr("No existe la copia \"%1\". Las copias son:%2", {*name, names}));
}

}  // namespace

RunReport runRestore(MainWindowState& state, Dialogs& dialogs, const fs::path& workFolder,
                     const std::optional<std::string>& backup) {
    return inWorkspace(
        state, dialogs, workFolder, "restaurar", [&](workfolder::Workspace& workspace, RunReport& report) {
            const fs::path folder = chosenBackup(workspace.folder(), backup);
            const std::vector<workfolder::BackupEntry> entries = workfolder::readBackupList(folder);
            // The copy is checked before anything is staged, so an incomplete copy is refused with
            // nothing written.
            if (const std::string missing = missingFromCopy(folder, entries); !missing.empty()) {
                throw platform::Refusal(
                    text::tr("La copia \"%1\" está incompleta: %2", {platform::shown(folder), missing}));
            }
            report.details.push_back(text::tr("Copia restaurada: %1", {platform::shown(folder)}));
            for (const workfolder::BackupEntry& entry : entries) {
                const fs::path target = workfolder::entryPath(entry, workspace.folder());
                // Replaced files are staged from the copy's bytes; files the run created are only
                // marked, and are removed when the workspace commits.
                if (entry.replaced) {
                    platform::writeFile(workspace.stageFile(target),
                                        platform::readWholeFile(folder / platform::pathFromUtf8(entry.file)));
                    report.details.push_back("  " + text::tr("devuelto: %1", {platform::shown(entry.where)}));
                } else {
                    workspace.removeAtCommit(target);
                    report.details.push_back("  " + text::tr("quitado: %1", {platform::shown(entry.where)}));
                }
            }
        });
}

std::string missingFromCopy(const fs::path& runFolder, const std::vector<workfolder::BackupEntry>& entries) {
    for (const workfolder::BackupEntry& entry : entries) {
        // Only replaced entries need a file in the copy; the first one missing is named and the
        // rest are not checked.
        if (entry.replaced && !platform::isPresent(runFolder / platform::pathFromUtf8(entry.file)))
            return text::tr("le falta \"%1\"", {entry.file});
    }
    return "";
}

std::string backupListing(const fs::path& workFolder) {
    std::string text;
    const auto found = workfolder::findWorkFolder(workFolder);
    // Without a work folder the listing is empty.
    if (!found) return text;
    for (const fs::path& folder : workfolder::runFolders(*found)) {
        text += platform::shown(folder.filename());
        for (const fs::path& file : platform::folderEntries(folder))
            text += "  " + platform::shown(file.filename());
        text += "\n";
    }
    return text;
}

}  // namespace runs
