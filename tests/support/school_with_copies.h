// The sample school after exportar (a first run: its copy keeps no table) and importar (its copy keeps
// DIASHORAST): a work folder with copies, for the copies dialog and its model.
#pragma once

#include <filesystem>

#include "platform/files.h"
#include "tests/support/files.h"
#include "tests/support/scripted_dialogs.h"
#include "to_itaca/import_run.h"
#include "to_timetable/conversion_run.h"

namespace testing_support {

struct SchoolWithCopies {
    TempDir dir;
    std::filesystem::path work = dir / "TTEMP";
    std::filesystem::path centre = dir / "centro.xml";

    SchoolWithCopies() {
        namespace fs = std::filesystem;
        fs::create_directory(work);
        fs::copy_file(platform::pathFromUtf8(TTI_SAMPLES_DIR) / "centro.xml", centre);
        fs::copy_file(platform::pathFromUtf8(TTI_SAMPLES_DIR) / "SOLUC.DBF", work / "SOLUC.DBF");
        ScriptedDialogs dialogs;
        dialogs.openAnswers = {centre, centre};
        dialogs.typeTemplate = text::AnsiString("PL1");
        runs::MainWindowState state;
        to_timetable::runConversion(state, dialogs, work);
        to_itaca::runImport(state, dialogs, work);
    }
};

}  // namespace testing_support
