// The copies dialog's model: the work folder's backups as the window lists them, each copy's report, and
// a restore from the window, which the user confirms after a dry run has said what would change.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "runs/dialogs.h"
#include "runs/main_window_state.h"
#include "runs/run_report.h"

namespace runs {

// A backup as the list shows it (texts in UTF-8).
struct BackupCopy {
    std::filesystem::path folder;  // its run folder
    std::string name;              // the run folder's name, as `restaurar --copia` takes it
    std::string when;              // "dd/mm/aaaa hh:mm:ss"
    std::string madeBy;            // "De ITACA a Tavelino", "De Tavelino a ITACA", "Restauración"
    std::string keeps;             // the tables and the document it keeps
    std::string problem;           // why it cannot be restored; empty when it can
    std::string row() const;       // its row in the list
};

// The work folder's copies, newest first; none when the folder or its copies are not there.
std::vector<BackupCopy> backupCopies(const std::filesystem::path& workFolder);
// What the list says when the work folder has no copies.
std::string noCopiesText(const std::filesystem::path& workFolder);
// The report the run that made the copy wrote ("informe.txt"), or why it cannot be read.
std::string copyReport(const BackupCopy& copy);

// Restores `copy` from the window: first a dry run of the restore (whose refusals and errors the user
// sees, and which writes nothing), then the question with the changes it found ("No" by default), then
// the restore itself, which ends as every run does. A "No" ends the run refused, without a message.
RunReport restoreCopy(MainWindowState& state, Dialogs& dialogs, const std::filesystem::path& workFolder,
                      const BackupCopy& copy);

}  // namespace runs
