// The frame around a run's steps: the work folder taken and committed, the end messages, the result flag.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/error.h"
#include "runs/dialogs.h"
#include "runs/main_window_state.h"
#include "runs/run_report.h"
#include "runs/table_changes.h"
#include "workfolder/workspace.h"

namespace runs {

// The frame of a run. The run first takes the work folder (its lock, and the repair of what a run that was
// cut short left there), before anything else, refusals included. `body` then does the run's work on the
// workspace, and throws platform::Refusal for input that is missing or refused, or when the user calls
// the run off. A refusal ends the run with its message (result flag -1 in embedded mode).
// After the body, the staged files are committed and the run ends finished; an error ends it with the
// error box. Either way the work folder is left as it was, unless the commit was made. A dry run
// (state.dryRun) ends finished without its commit, unless the commit would be refused (a link, a table
// another program holds): its report says what the commit would have done.
template <typename Body>
RunReport inWorkspace(MainWindowState& state, Dialogs& dialogs, const std::filesystem::path& workFolder,
                      std::string_view run, Body body);

// A refusal whose reason the user has already seen or given (a question answered "No", a chooser closed
// without a template): the run ends refused without a further message.
platform::Refusal calledOff();

// The end of a run whose input is missing or refused: the message (when it has one), and result flag -1
// in embedded mode.
RunReport endWithMissingInput(MainWindowState& state, Dialogs& dialogs, const text::AnsiString& message,
                              const std::string& details = {});
// The end of a run that raised: the normal cursor back and the error box; the state keeps its values.
RunReport endWithError(Dialogs& dialogs, const std::exception& error);
// The end of a finished run: result flag 1, "Proceso finalizado", both direction buttons disabled. A dry
// run's end says "Simulación: no se ha cambiado nada." and leaves the state as it was.
void endFinished(MainWindowState& state, Dialogs& dialogs, RunReport& report);

template <typename Body>
RunReport inWorkspace(MainWindowState& state, Dialogs& dialogs, const std::filesystem::path& workFolder,
                      std::string_view run, Body body) {
    RunReport report;
    try {
        report.dryRun = state.dryRun;
        workfolder::Workspace workspace(
            workFolder, state.dryRun ? workfolder::RunMode::DryRun : workfolder::RunMode::Commit);
        for (const std::string& warning : workspace.warnings()) {
            dialogs.warn(text::AnsiString::fromUtf8(warning));
            report.details.push_back(warning);
        }
        body(workspace, report);
        report.tablesWritten = stagedTableRows(workspace);
        report.changes = tableChangeLines(workspace.tableChanges());
        if (report.dryRun) {
            workspace.requireCommittable();
            report.text = reportText(run, report);
        } else {
            workspace.commit({std::string(run), [&](const std::filesystem::path& backup) {
                                  report.backup = backup;
                                  report.text = reportText(run, report);
                                  return report.text;
                              }});
        }
        dialogs.busy(false);
    } catch (const platform::Refusal& refused) {
        return endWithMissingInput(state, dialogs, text::AnsiString::fromUtf8(refused.what()),
                                   refused.details());
    } catch (const std::exception& error) {
        return endWithError(dialogs, error);
    }
    endFinished(state, dialogs, report);
    return report;
}

}  // namespace runs
