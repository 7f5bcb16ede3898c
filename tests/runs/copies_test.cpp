// The copies dialog's model: the copies listed as the window shows them, their reports, and a restore that
// asks first, after a dry run, and changes nothing unless the user says yes.
#include "runs/copies.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include "platform/locks.h"
#include "tests/support/files.h"
#include "tests/support/school_with_copies.h"

namespace runs {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The sample school with the copies of exportar and importar.
struct School : SchoolWithCopies {
    // Every test starts from the two copies the sample school holds, so any third copy seen later
    // was made by the test itself.
    School() { EXPECT_EQ(backupCopies(work).size(), 2u); }

    // Restores the copy at `row` of the list, the question answered `yes`.
    RunReport restore(std::size_t row, bool yes, ScriptedDialogs& dialogs, MainWindowState& state) {
        // The scripted answer is set before the call, and the copy is looked up afresh by row, so
        // row 0 is always the newest copy at that moment.
        dialogs.answers[Question::RestoreCopy] = yes;
        return restoreCopy(state, dialogs, work, backupCopies(work).at(row));
    }
};

// Restoring row 0 first adds a third copy, made by the restore itself, so the list holds one copy
// of each kind of run.
TEST(Copies, AreListedNewestFirstWithWhenWhatMadeThemAndWhatTheyKeep) {
    School s;
    ScriptedDialogs dialogs;
    MainWindowState state;
    ASSERT_EQ(s.restore(0, true, dialogs, state).outcome, RunOutcome::Finished);

    const std::vector<BackupCopy> copies = backupCopies(s.work);
    ASSERT_EQ(copies.size(), 3u);
    // A copy's time reads day/month/year hours:minutes:seconds, as in 01/01/2099 00:00:00.
    const std::regex when(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)");
    for (const BackupCopy& copy : copies) {
        EXPECT_TRUE(std::regex_match(copy.when, when)) << copy.when;
        EXPECT_TRUE(copy.problem.empty()) << copy.problem;
        // Each row begins with the time, three spaces, what made the copy and a colon; `keeps` and
        // any problem follow.
        EXPECT_EQ(copy.row().rfind(copy.when + "   " + copy.madeBy + ": ", 0), 0u) << copy.row();
    }
    // The restore's own copy is newest and keeps both the table and the document it would
    // overwrite.
    EXPECT_EQ(copies[0].madeBy, "Restauración");
    EXPECT_EQ(copies[0].keeps, "DIASHORAST, ResultadoTavelinocentro.xml");
    EXPECT_EQ(copies[1].madeBy, "De Tavelino a ITACA");
    EXPECT_EQ(copies[1].keeps, "DIASHORAST");
    EXPECT_EQ(copies[2].madeBy, "De ITACA a Tavelino");
    // The copy made before an import keeps no tables, since a restore would only remove the ones
    // that run created.
    EXPECT_EQ(copies[2].keeps, "ninguna tabla: las que se crearon se quitarían");
    // The report of a copy names the program and the step that made it.
    EXPECT_NE(copyReport(copies[1]).find("TransTavelinoItaca: importar, "), std::string::npos);

    // No work folder, or one without copies: none, and the list says so, naming the folder.
    EXPECT_TRUE(backupCopies(s.dir / "nada").empty());
    EXPECT_NE(noCopiesText(s.dir / "nada").find(platform::shown(s.dir / "nada")), std::string::npos);
}

// Two faults are built. The newest copy loses a table and its report, and a folder named like a
// copy but holding no copy.txt is dated 2099, so it lists first.
TEST(Copies, AnIncompleteCopyIsListedWithItsReasonAndIsNotRestored) {
    School s;
    const fs::path newest = backupCopies(s.work).at(0).folder;
    fs::remove(newest / "DIASHORAST.DBF");
    fs::remove(newest / "informe.txt");
    // The folder name gives the time shown: 2099-01-01_00-00-00 is listed as 01/01/2099 00:00:00.
    const fs::path noList = s.work / "CopiasTransTavelinoItaca" / "2099-01-01_00-00-00-exportar";
    fs::create_directories(noList);

    const std::vector<BackupCopy> copies = backupCopies(s.work);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].when, "01/01/2099 00:00:00");
    // The problem names the missing file between quotes.
    EXPECT_EQ(copies[0].problem, "le falta \"copia.txt\"");
    EXPECT_EQ(copies[1].problem, "le falta \"DIASHORAST.DBF\"");
    EXPECT_NE(copies[1].row().find("no se puede restaurar (le falta \"DIASHORAST.DBF\")"), std::string::npos);
    // A missing report gives a message instead of the report text.
    EXPECT_EQ(copyReport(copies[1]).rfind("No se puede leer el informe de esta copia: ", 0), 0u);

    const auto before = snapshot(s.work);
    // Each incomplete copy is refused with InputMissing and a single informative message before
    // any question is asked, and the work folder is left as it was.
    for (std::size_t row : {0u, 1u}) {
        ScriptedDialogs dialogs;
        MainWindowState state;
        EXPECT_EQ(s.restore(row, true, dialogs, state).outcome, RunOutcome::InputMissing);
        ASSERT_EQ(dialogs.informed.size(), 1u);
        EXPECT_NE(dialogs.informed[0].find("está incompleta"), std::string::npos) << dialogs.informed[0];
        EXPECT_TRUE(dialogs.questions.empty());
    }
    EXPECT_EQ(snapshot(s.work), before);
}

// Answering no ends as InputMissing. The question shows the dry run's changes, with lines joined
// by CRLF and PROFT's 5 rows marked for removal, and nothing on disk or in the window state
// changes.
TEST(Copies, ARestoreAsksWithWhatWouldChangeAndChangesNothingOnNo) {
    School s;
    const auto before = snapshot(s.work);
    const auto document = readBytes(s.dir / "ResultadoTavelinocentro.xml");
    ScriptedDialogs dialogs;
    MainWindowState state;
    state.embedded = true;
    EXPECT_EQ(s.restore(1, false, dialogs, state).outcome, RunOutcome::InputMissing);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    const std::string& question = dialogs.questions[0];
    EXPECT_EQ(question.rfind("Se va a restaurar la copia del " + backupCopies(s.work)[1].when +
                                 " (De ITACA a Tavelino).\r\n\r\nCambios frente a las tablas sustituidas",
                             0),
              0u)
        << question;
    EXPECT_NE(question.find("\r\n  PROFT: 5 filas -> se quita\r\n"), std::string::npos) << question;
    EXPECT_NE(question.find("\r\n\r\n¿Desea restaurar esta copia?"), std::string::npos) << question;
    EXPECT_TRUE(dialogs.informed.empty());  // neither the dry run's end nor anything else
    EXPECT_TRUE(dialogs.warnings.empty());
    EXPECT_EQ(snapshot(s.work), before);
    // The document beside the work folder stays byte for byte as well.
    EXPECT_EQ(readBytes(s.dir / "ResultadoTavelinocentro.xml"), document);
    // The result flag stays 0 and the direction buttons stay enabled, as before a run.
    EXPECT_EQ(state.resultFlag, 0);
    EXPECT_TRUE(state.directionButtonsEnabled);
}

// Answering yes replaces the table with the copy's bytes, ends with the same message as a run, and
// leaves a new Restauración copy at the top of the list.
TEST(Copies, ARestoreOnYesPutsTheCopyBackKeepsACopyAndEndsAsARun) {
    School s;
    const BackupCopy importar = backupCopies(s.work).at(0);
    ScriptedDialogs dialogs;
    MainWindowState state;
    state.embedded = true;
    const RunReport report = s.restore(0, true, dialogs, state);
    ASSERT_EQ(report.outcome, RunOutcome::Finished);
    EXPECT_EQ(readBytes(s.work / "DIASHORAST.DBF"), readBytes(importar.folder / "DIASHORAST.DBF"));
    EXPECT_FALSE(fs::exists(s.dir / "ResultadoTavelinocentro.xml"));  // importar had written none before
    ASSERT_EQ(dialogs.informed.size(), 1u);
    EXPECT_EQ(dialogs.informed[0], "Proceso finalizado");
    EXPECT_EQ(state.resultFlag, 1);  // embedded: the window closes and the timetable program reloads
    EXPECT_FALSE(state.directionButtonsEnabled);
    const std::vector<BackupCopy> copies = backupCopies(s.work);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].madeBy, "Restauración");
    // The copy listed first is the backup the restore's own report points to.
    EXPECT_EQ(copies[0].folder, report.backup);
}

// A lock for replacing held on DIASHORAST.DBF makes the restore fail before the question. One
// failure message mentions the other program, and the folder is unchanged.
TEST(Copies, ATableHeldByAnotherProgramRefusesTheRestoreWithItsMessage) {
    School s;
    const auto before = snapshot(s.work);
    std::optional<platform::FileLock> held;
    held.emplace(s.work / "DIASHORAST.DBF", platform::FileLock::For::Replacing);
    ScriptedDialogs dialogs;
    MainWindowState state;
    EXPECT_EQ(s.restore(0, true, dialogs, state).outcome, RunOutcome::Failed);
    // The lock is released right after the run, before the checks on the folder.
    held.reset();
    ASSERT_EQ(dialogs.failures.size(), 1u);
    EXPECT_NE(dialogs.failures[0].find("otro programa"), std::string::npos) << dialogs.failures[0];
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(snapshot(s.work), before);
}

}  // namespace
}  // namespace runs
