// How a run ended and what it did: what the batch tool prints and the report ("informe.txt") says.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runs/main_window_state.h"
#include "workfolder/workspace.h"

namespace runs {

struct TableRows {
    std::string table;
    std::size_t rows;
};

// How a run ended and what it did: what the batch tool prints and the report ("informe.txt") says.
struct RunReport {
    RunOutcome outcome = RunOutcome::Failed;
    std::vector<std::string> filesRead;    // a document read from several files, or compressed: each file
    bool dryRun = false;                   // a dry run: nothing was committed
    std::vector<TableRows> tablesWritten;  // the workspace tables the run replaced, in commit order
    std::vector<std::string> changes;      // what the commit changes against the tables it replaces
    std::filesystem::path output;          // the import document, when the run wrote one
    std::vector<std::string> details;      // the run's own lines of the report (UTF-8)
    std::filesystem::path backup;          // the run folder of the backup of a finished run
    std::string text;                      // the report of a finished run, as written
};

// "1 fila", "2 filas": a table's rows as the reports count them.
std::string rowsText(std::size_t rows);

// The local time as ITACA writes it, whatever the regional settings: "dd/MM/yyyy HH:mm:ss".
std::string localTimeText();

// The report of a finished run, in the interface language: what it wrote and changed, its own details, where
// its backup is. A dry run's says what the run would have written.
std::string reportText(std::string_view run, const RunReport& report);

// The rows of every table the run has staged, for its report.
std::vector<TableRows> stagedTableRows(const workfolder::Workspace& workspace);

}  // namespace runs
