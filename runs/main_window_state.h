// What the main window keeps between runs.
#pragma once

#include <filesystem>
#include <vector>

#include "schema/literals.h"
#include "text/text.h"

namespace runs {

struct MainWindowState {
    // The files chosen last in either direction, read as one document; the first names the import document.
    std::vector<std::filesystem::path> centreDocuments;
    text::AnsiString templateCode;
    text::AnsiString templateTurn;
    std::vector<text::AnsiString> sessionList;                      // the hidden ListBoxPlanti
    text::AnsiString languageChoice = schema::literals::kValencia;  // the text of ComboBoxValCast
    bool embedded = false;
    int resultFlag = 0;  // 0 nothing done, 1 a run finished, -1 input missing (embedded mode)
    bool directionButtonsEnabled = true;
    bool dryRun = false;  // the batch tool's --simular: a run does all but its commit, and changes nothing
};

// How a run ended; the face decides what its window or exit code does with it.
enum class RunOutcome {
    Finished,
    InputMissing,  // no file, a refused document or a refused choice: nothing was read or written
    Failed,        // an error of the XML or table layer: the work folder is as it was
};

}  // namespace runs
