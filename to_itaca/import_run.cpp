#include "to_itaca/import_run.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/files.h"
#include "runs/build_day_hour_grid.h"
#include "runs/centre_document_input.h"
#include "runs/chooser_step.h"
#include "runs/messages.h"
#include "runs/template_chooser.h"
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "text/translation.h"
#include "to_itaca/steps.h"

namespace to_itaca {
namespace {

namespace centro = schema::centre::centro;
using text::AnsiString;

// The solution table the timetable program writes; its layout is not ours.
using namespace schema::fields;  // the tables and their fields: asigt::CPROF
constexpr std::string_view kSoluc = soluc::table;
// The fields of SOLUC the sections read; a SOLUC without one of them is refused before anything else.
constexpr Field kSolucFields[] = {soluc::ASIG,     soluc::TAREA, soluc::DIA, soluc::HORA,
                                  soluc::CODGRUPO, soluc::PROF,  soluc::AULA};

// The template chooser in export mode. The hours of SOLUC are positions in the grid of the template the
// tables were made for: another template is read only when the user confirms it.
void chooseTemplate(const xml::XmlDocument& document, runs::MainWindowState& state, runs::Dialogs& dialogs,
                    const workfolder::Workspace& workspace) {
    if (document.select(schema::centre::plantilla_horario::path).empty()) {
        throw platform::Refusal(runs::messages::noTemplates().toUtf8());
    }
    runs::TemplateChooser chooser(runs::ChooserMode::Export);
    runs::showChooser(chooser, document, state, dialogs, &workspace);
    const AnsiString& made = chooser.gridTemplate();
    if (!made.empty() && made != chooser.chosenCode() &&
        !dialogs.confirm(runs::Question::OtherTemplate,
                         runs::messages::otherTemplateQuestion(made, chooser.chosenCode()))) {
        throw runs::calledOff();
    }
    state.templateCode = chooser.chosenCode();
    state.sessionList = chooser.sessions();
}

ImportTables openTables(const workfolder::Workspace& workspace) {
    namespace tables = schema::tables;
    ImportTables t{workspace.open(kSoluc),
                   workspace.open(tables::GRUPOST().name),
                   workspace.open(tables::CURSOST().name),
                   workspace.open(tables::PROFT().name),
                   workspace.open(tables::AULAT().name),
                   workspace.open(tables::ASIGNOMT().name),
                   workspace.open(tables::DIASHORAST().name),
                   workspace.open(tables::ASIGT().name)};
    for (Field field : kSolucFields) t.soluc.width(field);  // throws for a field SOLUC lacks
    return t;
}

void closeTables(ImportTables& t) {
    for (dbase::DbfTable* table :
         {&t.soluc, &t.groups, &t.courses, &t.teachers, &t.rooms, &t.catalogue, &t.grid, &t.assignments}) {
        table->close();
    }
}

// The new root keeps four of the old root's attributes and takes the export time.
void startRoot(const xml::XmlDocument& document, xml::XmlRootWriter& out) {
    const xml::XmlElement old = document.root();
    out.attribute(centro::codigo, old.attribute(centro::codigo));
    out.attribute(centro::denominacion, old.attribute(centro::denominacion));
    out.attribute(centro::curso, old.attribute(centro::curso));
    out.attribute(centro::fecha_exportacion, AnsiString(runs::localTimeText()));
    out.attribute(centro::version, old.attribute(centro::version));
}

// The group sessions written (the rest are occupation sessions).
std::size_t groupSessions(const ImportContext& importing) {
    return static_cast<std::size_t>(std::count_if(importing.written.begin(), importing.written.end(),
                                                  [](const WrittenSession& s) { return s.group; }));
}

// The run reads its own document back before the commit: well-formed, its root, and every session
// written. One that does not read back fails the run, which leaves the folder as it was.
void ReadBackImportDocument(const std::filesystem::path& staged, const std::filesystem::path& output,
                            const ImportContext& importing) {
    const std::size_t groups = groupSessions(importing);
    std::string wrong;
    try {
        const xml::Outline written = xml::outlineOf(staged);
        const auto count = [&](std::string_view element) {
            const auto found = written.elements.find(element);
            return found == written.elements.end() ? std::size_t(0) : found->second;
        };
        if (written.root != centro::element || count(schema::centre::horario_grupo::element) != groups ||
            count(schema::centre::horario_ocupacion::element) != importing.written.size() - groups) {
            wrong = text::tr("no tiene la raíz y las sesiones que se han escrito");
        }
    } catch (const std::exception& e) {
        wrong = e.what();
    }
    if (!wrong.empty()) {
        throw platform::Error(
            text::tr("El documento de importación \"%1\" no se puede leer tal como se ha escrito: %2",
                     {platform::shown(output), wrong}));
    }
}

// The report's line on the import document the run replaces: its sessions of each section before, and
// those written now. One that cannot be read is named with the reason; it never stops the run.
std::string replacedDocumentLine(const std::filesystem::path& output, const ImportContext& importing) {
    if (!platform::isPresent(output)) return text::tr("No había documento de importación que sustituir.");
    const std::size_t groups = groupSessions(importing), occupations = importing.written.size() - groups;
    try {
        const xml::XmlDocument replaced = xml::XmlDocument::load(output);
        return text::tr(
            "Documento de importación sustituido: %1 sesiones de grupo y %2 de ocupación antes; %3 y %4 "
            "ahora.",
            {replaced.select(schema::centre::horario_grupo::path).size(),
             replaced.select(schema::centre::horario_ocupacion::path).size(), groups, occupations});
    } catch (const std::exception& unreadable) {
        return text::tr(
            "Documento de importación sustituido (no se ha podido leer: %1); ahora %2 y %3 sesiones.",
            {unreadable.what(), groups, occupations});
    }
}

}  // namespace

std::filesystem::path importDocumentPath(const std::filesystem::path& centreDocument) {
    std::string name = platform::utf8Of(centreDocument.filename());
    // Written uncompressed, whatever the centre document came as: "centro.xml.gz" gives
    // "ResultadoTavelinocentro.xml".
    if (name.size() > 3 && text::asciiLower(name.substr(name.size() - 3)) == ".gz")
        name.resize(name.size() - 3);
    return centreDocument.parent_path() / platform::pathFromUtf8("ResultadoTavelino" + name);
}

runs::RunReport runImport(runs::MainWindowState& state, runs::Dialogs& dialogs,
                          const std::filesystem::path& workFolder) {
    return runs::inWorkspace(
        state, dialogs, workFolder, "importar",
        [&](workfolder::Workspace& workspace, runs::RunReport& report) {
            dialogs.inform(runs::messages::openCentreDocumentFirst());
            runs::chooseCentreDocument(state, dialogs);
            runs::requireCentreDocument(state.centreDocuments, runs::messages::noCentreDocumentOrSolution());
            if (!workspace.find(kSoluc)) {
                throw platform::Refusal(runs::messages::noCentreDocumentOrSolution().toUtf8(),
                                        text::tr("No existe la tabla SOLUC en la carpeta de trabajo \"%1\".",
                                                 {platform::shown(workspace.folder())}));
            }
            xml::XmlDocument document = runs::loadCentreDocument(
                state.centreDocuments,
                {centro::codigo, centro::denominacion, centro::curso, centro::version});
            report.filesRead = runs::filesRead(document);
            chooseTemplate(document, state, dialogs, workspace);
            runs::RunContext run{document, state, workspace, dialogs};
            runs::BuildDayHourGrid(run);
            dialogs.busy(true);
            ImportTables tables = openTables(workspace);
            const ItacaCodes codes(document);
            // The import document is the centre document with a new root, written as the run goes.
            xml::XmlRootWriter importDocument(document, centro::element);
            startRoot(document, importDocument);
            ImportContext importing{tables, codes, state.templateCode, importDocument, {}, {}, 0};
            WriteGroupSessions(importing);
            WriteOccupationSessions(importing);
            report.details = importing.reportLines();
            report.details.push_back("");
            for (std::string& line : CheckTimetable(importing)) report.details.push_back(std::move(line));
            closeTables(tables);
            // The import document joins the commit of the rebuilt DIASHORAST: both appear, or neither.
            report.output = importDocumentPath(state.centreDocuments.front());
            const std::filesystem::path staged = workspace.stageFile(report.output);  // refuses a link there
            importDocument.save(staged);
            ReadBackImportDocument(staged, report.output, importing);
            report.details.push_back("");
            if (!importDocument.replacedEncoding().empty()) {
                report.details.push_back(
                    text::tr("El documento de centro declara la codificación %1, que no todos "
                             "los lectores de XML leen: el documento de importación se ha "
                             "escrito en UTF-8.",
                             {importDocument.replacedEncoding()}));
            }
            report.details.push_back(replacedDocumentLine(report.output, importing));
        });
}

}  // namespace to_itaca
