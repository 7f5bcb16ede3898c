#include "runs/chooser_step.h"

#include "runs/run_frame.h"

namespace runs {

void showChooser(TemplateChooser& chooser, const formats::XmlDocument& document, const MainWindowState& state,
                 Dialogs& dialogs, const formats::Workspace* workspace) {
    chooser.activate(document, state.languageChoice, workspace);
    const bool chosen = dialogs.chooseTemplate(chooser);
    chooser.finish();
    if (!chosen) throw calledOff();
}

}  // namespace runs
