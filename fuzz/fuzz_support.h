// What the fuzz targets share: a scratch folder per process, snapshots, a Dialogs that answers without
// asking, and the promises every run keeps, checked after each input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "dbase/dbf.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/process.h"
#include "runs/dialogs.h"
#include "runs/main_window_state.h"
#include "runs/run_frame.h"
#include "runs/template_chooser.h"
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "to_itaca/import_run.h"
#include "to_timetable/conversion_run.h"
#include "xml/xml.h"

namespace fuzzing {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

// A broken promise: the input that shows it becomes a crash file of libFuzzer.
[[noreturn]] inline void broken(const std::string& what) {
    std::fprintf(stderr, "broken promise: %s\n", what.c_str());
    std::abort();
}

inline void require(bool holds, const std::string& what) {
    if (!holds) broken(what);
}

// A folder of this process, emptied for each input (in memory when /dev/shm exists).
inline const fs::path& scratch() {
    static const fs::path folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("tti-fuzz-" + std::to_string(platform::currentProcessId()));
    }();
    return folder;
}

inline fs::path freshScratch() {
    fs::remove_all(scratch());
    fs::create_directories(scratch());
    return scratch();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    platform::writeFile(path, bytes);
}

// Every file below `folder` with its bytes.
inline Snapshot snapshot(const fs::path& folder) {
    Snapshot files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? platform::readWholeFile(entry.path()) : "<dir>";
    }
    return files;
}

// Opens the given document and takes the preselected template.
class QuietDialogs : public runs::Dialogs {
public:
    explicit QuietDialogs(fs::path document) : document_(std::move(document)) {}
    std::vector<fs::path> openCentreDocuments() override { return {document_}; }
    void inform(const text::AnsiString&) override {}
    // "No" to the conversion's two questions; "Si" to those that guard the work folder, to go further.
    bool confirm(runs::Question question, const text::AnsiString&) override {
        return runs::defaultsToNo(question);
    }
    bool chooseTemplate(runs::TemplateChooser&) override { return true; }
    void busy(bool) override {}
    void warn(const text::AnsiString&) override {}
    void fail(const std::string&) override {}

private:
    fs::path document_;
};

// The run's promise on the folders it touches: a run that did not finish left them as they were.
inline void requireUnchangedUnlessFinished(runs::RunOutcome outcome, const Snapshot& before,
                                           const fs::path& folder, const char* run) {
    if (outcome != runs::RunOutcome::Finished) {
        require(snapshot(folder) == before, std::string(run) + " did not finish but changed the folder");
    }
}

inline runs::RunOutcome convert(const fs::path& centre, const fs::path& work) {
    QuietDialogs dialogs(centre);
    runs::MainWindowState state;
    return to_timetable::runConversion(state, dialogs, work).outcome;
}

// A solved timetable made from the assignments the conversion wrote: each placed on a day and an hour
// that follow its row number, every fifth left unplaced.
inline void writeSolutionFromAssignments(const fs::path& work) {
    dbase::DbfTable assignments = dbase::DbfTable::open(work / "ASIGT.DBF");
    namespace soluc = schema::fields::soluc;
    namespace asigt = schema::fields::asigt;
    dbase::DbfTable solution = dbase::DbfTable::create(work / "SOLUC.DBF", schema::tables::SOLUC().fields);
    for (dbase::RecNo a : assignments.rows()) {
        const dbase::RecNo s = solution.append();
        solution.setText(s, soluc::ASIG, assignments.text(a, asigt::CASIG));
        solution.setText(s, soluc::TAREA, assignments.text(a, asigt::CTAREA));
        solution.setInteger(s, soluc::DIA, a % 5 == 0 ? 0 : 1 + a % 7);
        solution.setInteger(s, soluc::HORA, 1 + a % 9);
        solution.setText(s, soluc::CODGRUPO, assignments.text(a, asigt::CGRUP));
        solution.setText(s, soluc::PROF, assignments.text(a, asigt::CPROF));
        solution.setText(s, soluc::AULA, assignments.text(a, asigt::CAULA));
    }
    assignments.close();
    solution.close();
}

// Every session of the import document is a row of the grid it was committed with.
inline void requireDocumentAgreesWithGrid(const fs::path& document, const fs::path& work) {
    namespace centre = schema::centre;
    std::optional<xml::XmlDocument> written;
    try {
        written = xml::XmlDocument::load(document);
    } catch (const platform::Error& e) {
        broken(std::string("the import document cannot be read back: ") + e.what());
    }
    dbase::DbfTable grid = dbase::DbfTable::open(*platform::findCaseInsensitive(work, "DIASHORAST.DBF"));
    for (std::string_view path : {centre::horario_grupo::path, centre::horario_ocupacion::path}) {
        for (const xml::XmlElement& session : written->select(path)) {
            const auto row = grid.locate({{"PLANTILLA", session.attribute("plantilla")},
                                          {"SESION_ORDEN", session.attribute("sesion_orden")},
                                          {"HORADESDE", session.attribute("hora_desde")},
                                          {"HORAHASTA", session.attribute("hora_hasta")}});
            require(row.has_value(), "a session of the import document is not in the grid");
        }
    }
    grid.close();
}

// importar over `work` and the centre document in `folder`, with its promises checked.
inline void importAndCheck(const fs::path& folder, const fs::path& centre, const fs::path& work) {
    const Snapshot before = snapshot(folder);
    QuietDialogs dialogs(centre);
    runs::MainWindowState state;
    const runs::RunReport report = to_itaca::runImport(state, dialogs, work);
    requireUnchangedUnlessFinished(report.outcome, before, folder, "importar");
    if (report.outcome == runs::RunOutcome::Finished) requireDocumentAgreesWithGrid(report.output, work);
}

}  // namespace fuzzing
