/*
 * Tests runConversion from start to finish. Each test builds a Fixture: a temporary folder with an
 * empty TTEMP work folder, a fresh MainWindowState and scripted dialog answers. It writes a centre
 * document and then checks four things: the RunOutcome, the messages and questions the dialogs
 * received, the state fields left behind and the tables in the work folder. A snapshot of the work
 * folder that stays empty, or equal to an earlier one, shows that a refused or failed run wrote
 * nothing. Several tests call run more than once on one Fixture, so the chosen path, the result
 * flag and the tables carry over from one run to the next.
 */
#include "to_timetable/conversion_run.h"

#include <gtest/gtest.h>

#include "dbase/dbf.h"
#include "tests/support/centre_fixture.h"
#include "tests/support/scripted_dialogs.h"

namespace to_timetable {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;
using runs::RunOutcome;

// One run's surroundings. run() always passes the same state, dialogs and work folder, so
// successive calls on one Fixture see what earlier calls left.
struct Fixture {
    TempDir dir;
    fs::path work = dir / "TTEMP";
    runs::MainWindowState state;
    ScriptedDialogs dialogs;
    Fixture() {
        fs::create_directory(work);
        dialogs.answers[runs::Question::IncompleteDocument] = true;  // the documents here are small
    }
    runs::RunReport run() { return runConversion(state, dialogs, work); }
    // Opens the named table in the work folder by adding ".DBF" to the name, reads its row count
    // and closes it before returning.
    std::size_t rows(const char* table) {
        auto t = dbase::DbfTable::open(work / (std::string(table) + ".DBF"));
        const std::size_t n = t.rowCount();
        t.close();
        return n;
    }
};

// Two templates, PL1 with turn M and PL2 with turn T, and three sessions: two of PL1 and one of
// PL2, all on day L. Documents built from this reach the template chooser.
const std::string kPlantillas =
    templates(
        "<plantilla_horario codigo=\"PL1\" descripcion_val=\"Matí\" descripcion_cas=\"Mañana\" turno=\"M\"/>"
        "<plantilla_horario codigo=\"PL2\" descripcion_val=\"Vesprada\" descripcion_cas=\"Tarde\" "
        "turno=\"T\"/>") +
    sessions(session("PL1", "L", "1", "08:00", "08:55") + session("PL1", "L", "2", "08:55", "09:50") +
             session("PL2", "L", "1", "15:00", "15:55"));

// Both modes are checked, because only the result flag tells them apart.
TEST(ConversionRun, AMissingFileEndsTheRunAndEmbeddedModeReportsIt) {
    for (bool embedded : {false, true}) {
        Fixture f;
        f.state.embedded = embedded;
        f.dialogs.openAnswers = {std::nullopt};  // cancelled at the first run: the path stays empty
        EXPECT_EQ(f.run().outcome, RunOutcome::InputMissing);
        EXPECT_EQ(f.dialogs.informed, (std::vector<std::string>{"No existe archivo"}));
        // Embedded mode reports a refused run as -1; the standalone window leaves 0.
        EXPECT_EQ(f.state.resultFlag, embedded ? -1 : 0);
        EXPECT_TRUE(f.state.directionButtonsEnabled);
        // An empty snapshot shows that nothing was written to the work folder.
        EXPECT_TRUE(snapshot(f.work).empty());
    }
}

// A partial export of ITACA would leave the timetable program near-empty tables: asked first, "No" refuses.
TEST(ConversionRun, AnIncompleteDocumentIsConvertedOnlyWhenTheUserSaysSo) {
    for (bool embedded : {false, true}) {
        Fixture f;
        f.state.embedded = embedded;
        // This overrides the fixture's default "yes", so the run stops at the question.
        f.dialogs.answers[runs::Question::IncompleteDocument] = false;
        // A document with only one teacher lacks the templates, subjects and groups that the
        // question lists.
        f.dialogs.openAnswers = {
            writeCentre(f.dir, "<docentes><docente apellido1=\"A\" documento=\"1\"/></docentes>")};
        EXPECT_EQ(f.run().outcome, RunOutcome::InputMissing);
        EXPECT_EQ(f.dialogs.questions,
                  (std::vector<std::string>{
                      "El documento de centro no contiene: plantillas horarias, materias, grupos. "
                      "Si continúa, las tablas de Tavelino se sustituirán por tablas "
                      "incompletas. ¿Desea continuar?"}));
        EXPECT_TRUE(f.dialogs.informed.empty());  // the question said it all
        EXPECT_TRUE(f.dialogs.choosers.empty());
        EXPECT_EQ(f.state.resultFlag, embedded ? -1 : 0);
        EXPECT_TRUE(snapshot(f.work).empty());
    }
    // With the default "yes", the same one-teacher document finishes and PROFT gets its single
    // row.
    Fixture yes;
    yes.dialogs.openAnswers = {
        writeCentre(yes.dir, "<docentes><docente apellido1=\"A\" documento=\"1\"/></docentes>")};
    EXPECT_EQ(yes.run().outcome, RunOutcome::Finished);
    EXPECT_EQ(yes.rows("PROFT"), 1u);
}

TEST(ConversionRun, ACancelledDialogUsesThePathChosenLast) {
    Fixture f;
    const auto doc = writeCentre(f.dir, kPlantillas);
    // Each run takes the next answer, and std::nullopt stands for a cancelled dialog. Run 1 opens
    // missing.xml; run 2 is cancelled and reuses it; run 3 opens doc but a file operation fails;
    // run 4 is cancelled and reuses doc.
    f.dialogs.openAnswers = {f.dir / "missing.xml", std::nullopt, doc, std::nullopt};
    EXPECT_EQ(f.run().outcome, RunOutcome::InputMissing);
    EXPECT_EQ(f.run().outcome, RunOutcome::InputMissing);  // cancelled: the missing path again
    // The path is remembered once, not once per run that used it.
    EXPECT_EQ(f.state.centreDocuments, std::vector<fs::path>{f.dir / "missing.xml"});
    platform::FileOperations::arm(3, 0);  // the first file operation after taking the work folder fails
    EXPECT_EQ(f.run().outcome, RunOutcome::Failed);  // a good document, but a full disk
    platform::FileOperations::disarm();
    // The document is remembered even though its run failed.
    EXPECT_EQ(f.state.centreDocuments, std::vector<fs::path>{doc});
    EXPECT_EQ(f.run().outcome, RunOutcome::Finished);  // cancelled: the document of the failed attempt
    EXPECT_EQ(f.state.templateCode.toUtf8(), "PL1");
}

TEST(ConversionRun, AFinishedRunTakesTheChoiceAndDisablesBothDirections) {
    Fixture f;
    f.dialogs.openAnswers = {writeCentre(f.dir, kPlantillas)};
    // The answer to the language question, which picks the chooser's description and is stored in
    // the state.
    f.dialogs.typeLanguage = text::AnsiString("CASTELLANO");
    const auto report = f.run();
    EXPECT_EQ(report.outcome, RunOutcome::Finished);
    ASSERT_EQ(f.dialogs.choosers.size(), 1u);
    // With CASTELLANO the chooser shows descripcion_cas, not descripcion_val.
    EXPECT_EQ(f.dialogs.choosers[0].description, "Mañana");
    EXPECT_EQ(f.state.templateCode.toUtf8(), "PL1");
    EXPECT_EQ(f.state.templateTurn.toUtf8(), "M");
    EXPECT_EQ(f.state.languageChoice.toUtf8(), "CASTELLANO");
    // Only the two sessions of the chosen template PL1 are kept.
    EXPECT_EQ(f.state.sessionList.size(), 2u);
    EXPECT_EQ(f.state.resultFlag, 1);
    EXPECT_FALSE(f.state.directionButtonsEnabled);
    EXPECT_FALSE(f.dialogs.busyNow);
    EXPECT_EQ(f.dialogs.informed.back(), "Proceso finalizado");
    // The seven tables named in the change report: ASIGNOMT, PROFT, AULAT, CURSOST, GRUPOST, ASIGT
    // and DIASHORAST.
    EXPECT_EQ(report.tablesWritten.size(), 7u);
    EXPECT_EQ(f.rows("DIASHORAST"), 14u);
}

// The document has a session but no templates section, so there is nothing to choose from and
// DIASHORAST stays empty.
TEST(ConversionRun, WithoutTemplatesTheChooserIsNotShownAndTheStateStays) {
    Fixture f;
    f.dialogs.openAnswers = {writeCentre(f.dir, sessions(session("PL1", "L", "1", "08:00", "08:55")))};
    f.state.languageChoice = text::AnsiString("CASTELLANO");
    EXPECT_EQ(f.run().outcome, RunOutcome::Finished);
    EXPECT_TRUE(f.dialogs.choosers.empty());
    EXPECT_EQ(f.state.templateCode.toUtf8(), "");
    EXPECT_EQ(f.state.languageChoice.toUtf8(), "CASTELLANO");
    EXPECT_EQ(f.rows("DIASHORAST"), 0u);
}

TEST(ConversionRun, ADocumentThatIsNoCentreDocumentIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* content;
        const char* reason;
    };
    // An unclosed element, a well-formed document whose root is not a centre document, and an
    // empty file. The message must quote the file's path and the reason for the refusal.
    const Case cases[] = {{"<centro><aulas></centro>", "bien formado"},
                          {"<?xml version=\"1.0\"?><escuela/>", "\"escuela\""},
                          {"", "bien formado"}};
    for (const Case& c : cases) {
        for (bool embedded : {false, true}) {
            Fixture f;
            writeBytes(f.dir / "otro.xml", c.content);
            f.dialogs.openAnswers = {f.dir / "otro.xml"};
            f.state.embedded = embedded;
            EXPECT_EQ(f.run().outcome, RunOutcome::InputMissing);
            ASSERT_EQ(f.dialogs.informed.size(), 1u);
            EXPECT_NE(f.dialogs.informed[0].find((f.dir / "otro.xml").string()), std::string::npos);
            EXPECT_NE(f.dialogs.informed[0].find(c.reason), std::string::npos) << f.dialogs.informed[0];
            EXPECT_EQ(f.state.resultFlag, embedded ? -1 : 0);
            EXPECT_TRUE(snapshot(f.work).empty());
        }
    }
}

TEST(ConversionRun, AFailingRunLeavesTheWorkFolderAsItWasAndCanBeRunAgain) {
    Fixture f;
    const auto good = writeCentre(f.dir, kPlantillas, "bueno.xml");
    const auto bad =
        writeCentre(f.dir, kPlantillas + sessions(session("PL1", "L", "3", "9:50", "10:45")), "malo.xml");
    f.dialogs.openAnswers = {good};
    ASSERT_EQ(f.run().outcome, RunOutcome::Finished);
    // The buttons are set back on so that the failed run can be shown to leave them as they were.
    f.state.directionButtonsEnabled = true;
    const auto before = snapshot(f.work);

    f.dialogs.openAnswers = {bad};
    EXPECT_EQ(f.run().outcome, RunOutcome::Failed);
    ASSERT_EQ(f.dialogs.failures.size(), 1u);
    EXPECT_NE(f.dialogs.failures[0].find("9:50"), std::string::npos);
    EXPECT_FALSE(f.dialogs.busyNow);
    EXPECT_TRUE(f.state.directionButtonsEnabled);
    EXPECT_EQ(f.state.resultFlag, 1);  // kept from the earlier run
    // The failed run leaves the tables of the earlier run byte for byte.
    EXPECT_EQ(snapshot(f.work), before);

    // A good run after the failure still finishes.
    f.dialogs.openAnswers = {good};
    EXPECT_EQ(f.run().outcome, RunOutcome::Finished);
}

TEST(ConversionRun, AChoiceCalledOffWritesNothing) {
    Fixture f;
    f.dialogs.openAnswers = {writeCentre(f.dir, kPlantillas)};
    // The user calls off the template choice, so the run ends before any table is written.
    f.dialogs.callOff = true;
    EXPECT_EQ(f.run().outcome, RunOutcome::InputMissing);
    EXPECT_EQ(f.state.resultFlag, 0);
    EXPECT_TRUE(snapshot(f.work).empty());
}

// The report says what a run changes against the tables it replaces: a first run in one line; then each
// table's rows, and who and what is new and gone, by their ITACA codes.
TEST(ConversionRun, TheReportSaysWhatChangedAgainstTheTablesReplaced) {
    // Builds a document with the given teachers, one course-group in course 1ESO and one group of
    // that code with turn M.
    const auto school = [](const std::string& teachers, const std::string& group) {
        return "<docentes>" + teachers + "</docentes><cursos_grupo><curso_grupo grupo=\"" + group +
               "\" curso=\"1ESO\"/></cursos_grupo><grupos><grupo codigo=\"" + group + "\" nombre=\"Grupo " +
               group + "\" turno=\"M\" ensenanza=\"ESO\"/></grupos>";
    };
    const auto teacher = [](const std::string& surname, const std::string& document) {
        return "<docente apellido1=\"" + surname + "\" apellido2=\"Mas\" nombre=\"Eva\" documento=\"" +
               document + "\" ensenanza=\"ESO\"/>";
    };
    Fixture f;
    f.dialogs.openAnswers = {
        writeCentre(f.dir, school(teacher("Alba", "1A") + teacher("Bru", "2B"), "1ESOA"))};
    ASSERT_EQ(f.run().outcome, RunOutcome::Finished);
    f.dialogs.openAnswers = {
        writeCentre(f.dir, school(teacher("Bru", "2B") + teacher("Cases", "3C"), "1ESOB"))};
    // Between the runs, Alba leaves, Cases arrives, Bru stays and group 1ESOA gives way to 1ESOB.
    const runs::RunReport again =
        f.run();  // the same folder: one teacher arrives, one leaves; a group renamed
    // Each table gives a line with its rows before and after. The teacher, room, group and subject
    // tables add a line with who is new and who is gone, named by surname(s) and first name or by
    // group name.
    const std::vector<std::string> expected = {
        "Cambios frente a las tablas sustituidas (filas antes -> después):",
        "  ASIGNOMT: 0 filas -> 0 filas",
        "  Materias y tareas: 0 nuevos, 0 que ya no están",
        "  PROFT: 2 filas -> 2 filas",
        "  Profesorado: 1 nuevo (Cases Mas, Eva), 1 que ya no está (Alba Mas, Eva)",
        "  AULAT: 0 filas -> 0 filas",
        "  Aulas: 0 nuevos, 0 que ya no están",
        "  CURSOST: 0 filas -> 0 filas",
        "  GRUPOST: 1 fila -> 1 fila",
        "  Grupos: 1 nuevo (Grupo 1ESOB), 1 que ya no está (Grupo 1ESOA)",
        "  ASIGT: 0 filas -> 0 filas",
        "  DIASHORAST: 0 filas -> 0 filas"};
    EXPECT_EQ(again.changes, expected);
    // The same lines appear in the report's text.
    EXPECT_NE(again.text.find(expected[4]), std::string::npos);

    // A work folder without any of the tables gets the single first-run line instead.
    TempDir fresh;
    fs::create_directory(fresh / "TTEMP");
    f.dialogs.openAnswers = {writeCentre(f.dir, school(teacher("Alba", "1A"), "1ESOA"))};
    // The state of f is reused, but the tables are written to the fresh folder.
    const runs::RunReport none = runConversion(f.state, f.dialogs, fresh / "TTEMP");
    EXPECT_EQ(none.changes,
              (std::vector<std::string>{"Cambios: ninguna de estas tablas estaba en la carpeta de "
                                        "trabajo (primera conversión)."}));
}

}  // namespace
}  // namespace to_timetable
