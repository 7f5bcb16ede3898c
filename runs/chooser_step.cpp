/*
 * Runs the template chooser as one step of a run; a cancelled choice calls the whole run off.
 */
#include "runs/chooser_step.h"

#include "runs/run_frame.h"

namespace runs {

void showChooser(TemplateChooser& chooser, const xml::XmlDocument& document, const MainWindowState& state,
                 Dialogs& dialogs, const workfolder::Workspace* workspace) {
    chooser.activate(document, state.languageChoice, workspace);
    const bool chosen = dialogs.chooseTemplate(chooser);
    // The chooser is finished before the throw, so a cancelled choice also finishes it.
    chooser.finish();
    if (!chosen) throw calledOff();
}

}  // namespace runs
