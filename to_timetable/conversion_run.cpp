/*
 * Runs the conversion from an ITACA centre document into the timetable program's tables inside a
 * work folder. It picks and loads the document, asks the user to confirm when whole sections are
 * missing, lets the user choose a template whose code, language, turn and sessions go into the
 * window state, then runs the build steps in a fixed order over one shared ConversionContext. Its
 * report lines become the details of the run's report.
 */
#include "to_timetable/conversion_run.h"

#include "platform/error.h"
#include "runs/build_day_hour_grid.h"
#include "runs/centre_document_input.h"
#include "runs/chooser_step.h"
#include "runs/messages.h"
#include "runs/template_chooser.h"
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "text/translation.h"
#include "to_timetable/steps.h"

namespace to_timetable {
namespace {

using text::AnsiString;
namespace centre = schema::centre;

// A partial export of ITACA (one ticked set of sections) would replace every table of the timetable
// program by a near-empty one: the user confirms it first, or the run is refused.
void confirmCompleteDocument(const xml::XmlDocument& document, runs::Dialogs& dialogs) {
    const std::pair<std::string_view, std::string_view> sections[] = {
        {centre::plantilla_horario::path, text::translatable("plantillas horarias")},
        {centre::contenido::path, text::translatable("materias")},
        {centre::docente::path, text::translatable("profesorado")},
        {centre::grupo::path, text::translatable("grupos")}};
    std::string missing;
    for (const auto& [path, name] : sections) {
        // Builds a comma-separated list of the translated names of the empty sections, e.g.
        // "materias, grupos".
        if (document.select(path).empty()) missing += (missing.empty() ? "" : ", ") + text::tr(name);
    }
    if (missing.empty()) return;
    if (!dialogs.confirm(runs::Question::IncompleteDocument,
                         runs::messages::incompleteDocumentQuestion(missing))) {
        // Refusing throws calledOff, so no table is replaced.
        throw runs::calledOff();
    }
}

// Shows the chooser when the document has at least one template and takes over its results.
void chooseTemplate(const xml::XmlDocument& document, runs::MainWindowState& state, runs::Dialogs& dialogs) {
    // Without templates the chooser is not shown and the state keeps its earlier template,
    // language, turn and sessions.
    if (document.select(centre::plantilla_horario::path).empty()) return;
    runs::TemplateChooser chooser(runs::ChooserMode::Normal);
    runs::showChooser(chooser, document, state, dialogs, nullptr);
    state.templateCode = chooser.chosenCode();
    state.languageChoice = chooser.languageText();
    state.templateTurn = chooser.chosenTurn();
    state.sessionList = chooser.sessions();
}

// The order matters: the catalogue and occupations share the code and name lists, PROFT must exist
// before groups look up tutors, ASIGNOMT and GRUPOST before assignments are built, assignments
// before the timetable lines are applied, and pruning follows them all.
void runSteps(ConversionContext& run) {
    BuildSubjectCatalogue(run);
    AddOccupations(run);
    BuildTeachers(run);
    BuildRooms(run);
    BuildCoursesAndGroups(run);
    BuildAssignments(run);
    ApplyGroupTimetable(run);
    ApplyOccupationTimetable(run);
    PruneGroupsAndTeachers(run);
    runs::BuildDayHourGrid(run);
}

}  // namespace

runs::RunReport runConversion(runs::MainWindowState& state, runs::Dialogs& dialogs,
                              const std::filesystem::path& workFolder) {
    return runs::inWorkspace(state, dialogs, workFolder, "exportar",
                             [&](workfolder::Workspace& workspace, runs::RunReport& report) {
                                 runs::chooseCentreDocument(state, dialogs);
                                 runs::requireCentreDocument(state.centreDocuments, runs::messages::noFile());
                                 const xml::XmlDocument document =
                                     runs::loadCentreDocument(state.centreDocuments);
                                 report.filesRead = runs::filesRead(document);
                                 confirmCompleteDocument(document, dialogs);
                                 chooseTemplate(document, state, dialogs);
                                 // Set only after every dialog has been answered, just before the
                                 // long steps.
                                 dialogs.busy(true);
                                 ConversionContext run(runs::RunContext{document, state, workspace, dialogs});
                                 runSteps(run);
                                 // Report details are taken only once every step has finished.
                                 report.details = run.reportLines();
                             });
}

}  // namespace to_timetable
