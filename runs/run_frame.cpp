/*
 * Builds the end states that inWorkspace and the runs return: refused with or without a message,
 * failed with the error box, or finished with its report shown and the result flag set.
 */
#include "runs/run_frame.h"

#include "platform/error.h"
#include "platform/files.h"
#include "runs/messages.h"
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"

using text::AnsiString;

namespace runs {

namespace centre = schema::centre;

platform::Refusal calledOff() {
    // An empty message is what lets endWithMissingInput skip the dialog while the run still ends
    // as InputMissing.
    return platform::Refusal("");
}

RunReport endWithMissingInput(MainWindowState& state, Dialogs& dialogs, const AnsiString& message,
                              const std::string& details) {
    if (!message.empty()) dialogs.informWithDetails(message, details);
    if (state.embedded) state.resultFlag = -1;
    RunReport report;
    report.outcome = RunOutcome::InputMissing;
    return report;
}

RunReport endWithError(Dialogs& dialogs, const std::exception& error) {
    dialogs.busy(false);
    // The default report's outcome is Failed.
    dialogs.fail(error.what());
    return RunReport{};
}

void endFinished(MainWindowState& state, Dialogs& dialogs, RunReport& report) {
    report.outcome = RunOutcome::Finished;
    if (report.dryRun) return dialogs.informWithDetails(messages::dryRunFinished(), report.text);
    state.resultFlag = 1;
    dialogs.informWithDetails(messages::finished(), report.text);
    state.directionButtonsEnabled = false;
}

}  // namespace runs
