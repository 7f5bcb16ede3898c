// What every step of a run works on.
#pragma once

#include "runs/dialogs.h"
#include "runs/main_window_state.h"
#include "workfolder/workspace.h"
#include "xml/xml.h"

namespace runs {

// The run document, the main window state, the work folder and the person at the screen: what every
// step of a run works on.
struct RunContext {
    const xml::XmlDocument& document;
    MainWindowState& state;
    workfolder::Workspace& workspace;
    Dialogs& dialogs;
};

}  // namespace runs
