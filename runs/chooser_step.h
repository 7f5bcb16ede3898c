// The template chooser as a step of a run.
#pragma once

#include "runs/dialogs.h"
#include "runs/main_window_state.h"
#include "runs/template_chooser.h"
#include "workfolder/workspace.h"
#include "xml/xml.h"

namespace runs {

// Activates the chooser on the run's document (in export mode, for importar, with the workspace's
// DIASHORAST), lets the face confirm it and finishes it; a face that calls the run off ends it refused.
void showChooser(TemplateChooser& chooser, const xml::XmlDocument& document, const MainWindowState& state,
                 Dialogs& dialogs, const workfolder::Workspace* workspace);

}  // namespace runs
