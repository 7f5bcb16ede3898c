// The batch tool end to end, as other tools call it: exit codes, what it prints, what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "dbase/dbf.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/batch/batch_fixture.h"
#include "tests/support/centre_fixture.h"
#include "workfolder/workspace.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

TEST(Batch, ExportsTheSampleSchool) {
    BatchFixture f;
    // run puts --work-dir and the fixture's work folder right after the mode word, so every table
    // lands in f.work.
    const Result r = f.run({"exportar", f.sample});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Proceso finalizado\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DIASHORAST: 42 filas\n"), std::string::npos) << r.out;  // PL1: six Monday sessions
    auto grid = dbase::DbfTable::open(f.work / "DIASHORAST.DBF");
    EXPECT_EQ(grid.text(1, "PLANTILLA").toUtf8(), "PL1");
    EXPECT_EQ(grid.text(1, "TEXTODIA").toUtf8(), "Dilluns");
    EXPECT_EQ(grid.text(36, "HORADESDE").toUtf8(), "13:05");
    grid.close();
}

// What the sample school must give: codes that collide only by letter case or accent, a tutor found
// through tutor_sec, an occupation named like a subject, a group code longer than its field.
TEST(Batch, TheSampleSchoolsTables) {
    BatchFixture f;
    const Result r = f.run({"exportar", f.sample, "--quitar-sin-clases"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Opens the table anew on each call and returns one field of every row, in row order, as
    // UTF-8.
    auto column = [&](const char* table, const char* field) {
        std::vector<std::string> values;
        auto t = dbase::DbfTable::open(f.work / (std::string(table) + ".DBF"));
        for (dbase::RecNo row : t.rows()) values.push_back(t.text(row, field).toUtf8());
        t.close();
        return values;
    };
    using Strings = std::vector<std::string>;
    EXPECT_EQ(column("PROFT", "ABREV"),
              (Strings{"GLA", "gla1", "ÁMN", "FSP", "PCR"}));  // ámn1 teaches in PL2 only
    EXPECT_EQ(column("GRUPOST", "TUTOR"), (Strings{"GLA", "gla1", "FSP", "ÁMN"}));
    EXPECT_EQ(column("GRUPOST", "ABREV").back(), "2BATCIENES");
    EXPECT_EQ(column("ASIGNOMT", "COD"), (Strings{"MAT1", "VAL1", "CAS1", "EF1", "TUT1", "MAT2", "ANG2",
                                                  "HISTESPA2B", "FIS2B", "*DIA", "*DEP"}));
    EXPECT_EQ(column("ASIGNOMT", "NOMBRE").front(), "Matemàtiques");
    EXPECT_EQ(column("CURSOST", "ABREV"), (Strings{"1ES", "2ES", "2BA"}));
    EXPECT_EQ(column("AULAT", "ABREV"), (Strings{"A101", "A102", "LAB", "Gimn"}));
    const auto hours = column("ASIGT", "HORAS");
    EXPECT_EQ(column("ASIGT", "CASIG").size(), 14u);
    EXPECT_EQ(hours.front(), "3.0000");  // MAT1 of 1ESOA: three lines of PL1
    // A code too long for its field is a warning on stderr, not a failure: the run still ends with
    // 0.
    EXPECT_NE(r.err.find("aviso: el código \"2BATCIENCIES\" (12 caracteres) no cabe en GRUPOST.CLAVE (10)"),
              std::string::npos)
        << r.err;
}

// "Si" to the several-templates question keeps the default periods: no line is applied.
TEST(Batch, TodasPlantillasAnswersTheFirstQuestionYes) {
    BatchFixture f;
    // --todas-plantillas answers the several-templates question; the report on stdout shows the
    // answer after an arrow and again beside the question, and counts the 18 lines left unapplied.
    const Result r = f.run({"exportar", f.sample, "--todas-plantillas"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("-> Si\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  no aplicadas: se tomaron todas las plantillas: 18\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  ¿Tomar las líneas de todas las plantillas?: Sí\n"), std::string::npos) << r.out;
}

// Blanks typed around the template's code do not matter: the grid is the template's all the same.
TEST(Batch, TakesTheTemplateAndTheLanguageFromItsOptions) {
    for (const char* typed : {"PL2", " PL2 "}) {
        // A fresh fixture for each typed form, so the second run finds no tables or backups from
        // the first.
        BatchFixture f;
        // The language is given in the --idioma=value form here, so the day names come out in
        // Castilian.
        const Result r = f.run({"exportar", f.sample, "--plantilla", typed, "--idioma=castellano"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("DIASHORAST: 21 filas\n"), std::string::npos) << typed << r.out;
        auto grid = dbase::DbfTable::open(f.work / "DIASHORAST.DBF");
        EXPECT_EQ(grid.text(1, "PLANTILLA").toUtf8(), "PL2");
        EXPECT_EQ(grid.text(3, "TEXTODIA").toUtf8(), "Miércoles");
        EXPECT_EQ(grid.text(1, "HORADESDE").toUtf8(), "15:00");  // orders sorted: 1 before 2
        grid.close();
    }
}

TEST(Batch, RefusesATemplateTheDocumentDoesNotHave) {
    BatchFixture f;
    // An unknown template stops the run before anything is written: the error names the code asked
    // for and the document's own codes, and the work folder stays empty.
    const Result r = f.run({"exportar", f.sample, "--plantilla", "PL3"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("\"PL3\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\"PL1\", \"PL2\""), std::string::npos) << r.err;
    EXPECT_TRUE(snapshot(f.work).empty());
}

TEST(Batch, MissingAndRefusedInputEndWithExitOne) {
    BatchFixture f;
    // The missing-file report goes to stdout, not stderr, as two lines: a title, then the path in
    // quotes.
    Result r = f.run({"exportar", utf8Text(f.dir / "nada.xml")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "No existe archivo\n\"" + utf8Text(f.dir / "nada.xml") + "\" no existe.\n");
    writeBytes(f.dir / "roto.xml", "<centro>");
    r = f.run({"exportar", utf8Text(f.dir / "roto.xml")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("no es un XML bien formado"), std::string::npos) << r.out;
    // Neither refusal leaves a table, a backup or a lock behind.
    EXPECT_TRUE(snapshot(f.work).empty());
}

TEST(Batch, AnErrorOfTheRunEndsWithExitThree) {
    BatchFixture f;
    // A SOLUC that is no table makes the run itself fail, which ends with exit 3 rather than the 1
    // of refused input.
    writeBytes(f.work / "SOLUC.DBF", "not a table");
    const Result r = f.run({"importar", f.sample});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("DIASHORAST"), std::string::npos) << r.err;  // SOLUC found, but no grid
    // The failed run leaves the folder exactly as it found it: no backup folder, no lock, the bad
    // file unchanged.
    EXPECT_EQ(snapshot(f.work), (std::map<std::string, std::string>{{"SOLUC.DBF", "not a table"}}));
}

TEST(Batch, AWorkFolderThatIsMissingOrHeldByAnotherRunIsRefused) {
    BatchFixture f;
    // batch is called directly because run would add the fixture's own --work-dir.
    Result r = batch({"exportar", f.sample, "--work-dir", utf8Text(f.dir / "no-such-folder")}, f.dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("No existe la carpeta de trabajo"), std::string::npos) << r.out;
    writeBytes(f.dir / "un-archivo", "");
    r = batch({"exportar", f.sample, "--work-dir", utf8Text(f.dir / "un-archivo")}, f.dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("no es una carpeta"), std::string::npos) << r.out;

    const auto before = snapshot(f.work);
    {
        // The lock is taken inside this test's process, so the refusal must name this process's
        // id.
        workfolder::Workspace held(f.work);  // this process runs on the folder
        r = f.run({"exportar", f.sample});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "La carpeta de trabajo está en uso por otra conversión (proceso " +
                             std::to_string(platform::currentProcessId()) + ").\n");
    }
    // Leaving the block ends the Workspace and removes its lock file: the folder is as it was, and
    // a new run goes through.
    EXPECT_EQ(snapshot(f.work), before);  // the lock file went with its run
    EXPECT_EQ(f.run({"exportar", f.sample}).exitCode, 0);
}

TEST(Batch, UsageErrorsEndWithExitTwoAndTheUsage) {
    TempDir dir;
    // Each case must end with exit 2 and the usage text on stderr.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"convertir", "x.xml"},
        {"exportar"},
        {"restaurar", "a.xml"},  // restaurar reads no document
        {"exportar", "a.xml", "--plantilla"},
        {"exportar", "a.xml", "--desconocida"},
#ifndef _WIN32  // a Windows command line is UTF-16, which cannot carry what is not text
        {"exportar", "a.xml", "--idioma", "VALENCI\xC1"},  // Windows-1252, not UTF-8
#endif
        {"importar", "a.xml", "--todas-plantillas"},  // no question to answer in that direction
        {"exportar", "a.xml", "--work-dir", ""},      // an unset variable would mean this folder
        {"exportar", "a.xml", "--idioma", "INGLES"},  // neither of the language box's two items
    };
    for (const auto& args : cases) {
        const Result r = batch(args, dir);
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("Uso:"), std::string::npos);
    }
    // --help and --version are not errors: both exit with 0 and print to stdout, and the version
    // line opens with the tool's name and a blank.
    Result help = batch({"--help"}, dir);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--quitar-sin-clases"), std::string::npos);
    Result version = batch({"--version"}, dir);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("TransTavelinoItaca-batch ", 0), 0u);
}

TEST(Batch, TheDefaultWorkFolderIsWineDriveC) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the default work folder is C:\\TTEMP itself";
#endif
    BatchFixture f;
    fs::create_directories(f.dir / "prefix" / "drive_c" / "ttemp");
    // Built by hand, not with run, so no --work-dir is given and the tool falls back on the
    // prefix's drive_c/ttemp. That folder is made beforehand because a missing work folder is
    // refused.
    std::string command = "WINEPREFIX=" + shellQuoted(f.dir / "prefix") + " " +
                          shellQuoted(std::string(TTI_BATCH_BINARY)) + " exportar " + shellQuoted(f.sample) +
                          " >/dev/null 2>&1";
    EXPECT_EQ(runCommand(command), 0);
    EXPECT_TRUE(fs::exists(f.dir / "prefix" / "drive_c" / "ttemp" / "DIASHORAST.DBF"));
}

}  // namespace

namespace {

// Every placed class and occupation of the sample SOLUC comes back with the centre document's own codes,
// long ones included.
TEST(Batch, RoundTripOnTheSampleSchool) {
    BatchFixture f;
    // The sample is copied so that the import document, written beside the centre document as
    // ResultadoTavelino followed by its name, lands in the temporary folder.
    fs::copy_file(f.sample, f.dir / "centro.xml");
    const std::string centre = utf8Text(f.dir / "centro.xml");
    ASSERT_EQ(f.run({"exportar", centre}).exitCode, 0);
    // importar reads the sample SOLUC from the work folder; it is put there only after exportar
    // has written its tables.
    fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", f.work / "SOLUC.DBF");
    const Result r = f.run({"importar", centre});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const fs::path output = f.dir / "ResultadoTavelinocentro.xml";
    EXPECT_NE(r.out.find("Documento de importación: " + utf8Text(output)), std::string::npos) << r.out;
    const std::string xml = readBytes(output);
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        // Counts every occurrence, searching again from one character past each match.
        for (std::size_t at = xml.find(what); at != std::string::npos; at = xml.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<horario_grupo "), 13u);  // the sample SOLUC has 14 class rows, one of them not placed
    EXPECT_EQ(count("<horario_ocupacion "), 3u);
    EXPECT_EQ(count("grupo=\"2BATCIENCIES\" ensenanza=\"BACH\" curso=\"2BACH\" contenido=\"HISTESPANYA2B\" "
                    "docente=\"33333333C\""),
              2u);
    EXPECT_NE(
        xml.find(
            "<horario_ocupacion plantilla=\"PL1\" dia_semana=\"X\" sesion_orden=\"4\" hora_desde=\"11:15\" "
            "hora_hasta=\"12:10\" docente=\"22222222B\" ensenanza=\"ESO\" ocupacion=\"REUDEP\"/>"),
        std::string::npos);
    // importar reads SOLUC and leaves its bytes as they were.
    EXPECT_EQ(readBytes(f.work / "SOLUC.DBF"), readBytes(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF"));
}

// Folder and file names with letters beyond ASCII, as schools name them, reach the tool whole and come
// back whole in what it writes (on Windows through its UTF-16 command line and its file names).
TEST(Batch, AccentedFolderAndDocumentNames) {
    BatchFixture f;
    const fs::path work = f.dir / "Horaris Educació" / "TTEMP";
    const fs::path centre = f.dir / "Horaris Educació/Centre Educació.xml";
    fs::create_directories(work);
    fs::copy_file(f.sample, centre);
    Result r = batch({"exportar", utf8Text(centre), "--work-dir", utf8Text(work)}, f.dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", work / "SOLUC.DBF");
    r = batch({"importar", utf8Text(centre), "--work-dir", utf8Text(work)}, f.dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    // make_preferred gives the platform's separators, so on Windows the path matches what the tool
    // prints.
    const fs::path output =
        (f.dir / "Horaris Educació/ResultadoTavelinoCentre Educació.xml").make_preferred();
    EXPECT_TRUE(fs::exists(output));
    EXPECT_NE(r.out.find("Documento de importación: " + utf8Text(output)), std::string::npos) << r.out;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work)) names.push_back(utf8Text(entry.path().filename()));
    // Byte order puts upper case before lower: "CURSOST.DBF" sorts before
    // "CopiasTransTavelinoItaca" since 'U' (0x55) is below 'o' (0x6F). The expected list holds the
    // seven tables, SOLUC and the backups folder, with no lock file left after the runs.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ASIGNOMT.DBF", "ASIGT.DBF", "AULAT.DBF", "CURSOST.DBF",
                                               "CopiasTransTavelinoItaca", "DIASHORAST.DBF", "GRUPOST.DBF",
                                               "PROFT.DBF", "SOLUC.DBF"}));
}

TEST(Batch, ImportarWithoutASolutionEndsWithExitOne) {
    BatchFixture f;
    // importar needs a SOLUC in the work folder; without one it refuses with exit 1.
    const Result r = f.run({"importar", f.sample});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("No existe archivo XML o Solución."), std::string::npos) << r.out;
}

TEST(Batch, RestaurarGivesBackWhatARunReplacedAndCanItselfBeUndone) {
    BatchFixture f;
    ASSERT_EQ(f.run({"exportar", f.sample}).exitCode, 0);
    // A file of another program in the work folder is part of what the backup must bring back.
    writeBytes(f.work / "asigt.mdx", "an index of the timetable program");
    const auto first = tables(f.work);
    ASSERT_EQ(f.run({"exportar", f.sample, "--plantilla", "PL2"}).exitCode, 0);
    const auto second = tables(f.work);
    ASSERT_NE(first, second);

    // Without --copia, restaurar takes the newest backup, the one made by the PL2 run, and gives
    // back the tables of the first run, the extra file included.
    Result r = f.run({"restaurar"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Proceso finalizado"), std::string::npos) << r.out;
    EXPECT_EQ(tables(f.work), first);
    const auto names = backupNames(f);
    // Three backups, newest first: the one the restore itself made, then one for each exportar.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_NE(names[0].find("-restaurar"), std::string::npos);

    ASSERT_EQ(f.run({"restaurar", "--copia", names[0]}).exitCode, 0);  // the restore undone
    EXPECT_EQ(tables(f.work), second);
    ASSERT_EQ(f.run({"restaurar", "--copia", names[2]}).exitCode, 0);  // before the first run: no tables
    EXPECT_TRUE(tables(f.work).empty());
}

TEST(Batch, TheTenNewestBackupsAreKept) {
    BatchFixture f;
    std::vector<std::string> first;
    // Eleven runs make eleven backups; the oldest, the only one there after run 1, must be gone.
    for (int run = 1; run <= 11; ++run) {
        ASSERT_EQ(f.run({"exportar", f.sample}).exitCode, 0);
        if (run == 1) first = backupNames(f);
    }
    const auto names = backupNames(f);
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(std::count(names.begin(), names.end(), first.at(0)), 0);
}

TEST(Batch, RestaurarRefusesWhatItCannotRestoreAndChangesNothing) {
    BatchFixture f;
    Result r = f.run({"restaurar"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("No hay ninguna copia"), std::string::npos) << r.out;

    ASSERT_EQ(f.run({"exportar", f.sample}).exitCode, 0);
    const std::string made = backupNames(f).at(0);
    // A backup dated later than any run's and holding no copia.txt becomes the one restaurar takes
    // by default.
    fs::create_directories(f.work / "CopiasTransTavelinoItaca" / "2099-01-01_00-00-00-exportar");
    const auto before = snapshot(f.work);
    r = f.run({"restaurar"});  // the newest has no list
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("copia.txt"), std::string::npos) << r.out;
    // A name that matches no backup is refused, and the message lists the existing names, each on
    // its own line after two blanks.
    r = f.run({"restaurar", "--copia", "2020-01-01_00-00-00-exportar"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("\n  " + made), std::string::npos) << r.out;  // the names follow
    EXPECT_EQ(snapshot(f.work), before);

    // A list that would put a file outside the work folder is not followed.
    const fs::path tampered = f.work / "CopiasTransTavelinoItaca" / "2098-01-01_00-00-00-exportar";
    fs::create_directories(tampered);
    writeBytes(tampered / "fuera.DBF", "x");
    // One tab-separated line of the list, naming a target one level above the work folder.
    writeBytes(tampered / "copia.txt", "sustituido\t../fuera.DBF\tfuera.DBF\n");
    const auto withTampered = snapshot(f.work);
    r = f.run({"restaurar", "--copia", "2098-01-01_00-00-00-exportar"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("no es válida"), std::string::npos) << r.out;
    EXPECT_EQ(snapshot(f.work), withTampered);
    // The restore is refused before anything moves: the work folder is unchanged and nothing
    // appears beside it.
    EXPECT_FALSE(fs::exists(f.dir / "fuera.DBF"));
}

TEST(Batch, APartialDocumentIsRefusedUnlessItIsConfirmed) {
    BatchFixture f;
    const fs::path partial = f.dir / "parcial.xml";
    // A centre document with teachers only.
    writeBytes(partial, centreDocument("<docentes><docente apellido1=\"A\" documento=\"1\"/></docentes>"));
    Result r = f.run({"exportar", utf8Text(partial)});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("El documento de centro no contiene: plantillas horarias, materias, grupos."),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(snapshot(f.work).empty());
    // --documento-incompleto lets the same document through.
    r = f.run({"exportar", utf8Text(partial), "--documento-incompleto"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(Batch, ImportarWithAnotherTemplateGoesOnOnlyWhenItIsGivenAndSaysSo) {
    BatchFixture f;
    fs::copy_file(f.sample, f.dir / "centro.xml");
    const std::string centre = utf8Text(f.dir / "centro.xml");
    ASSERT_EQ(f.run({"exportar", centre}).exitCode, 0);  // PL1
    fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", f.work / "SOLUC.DBF");
    // The tables were made with PL1; naming PL2 on importar is allowed, with a warning on stderr
    // and exit 0.
    const Result r = f.run({"importar", centre, "--plantilla", "PL2"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(
        r.err.find(
            "aviso: Las tablas de Tavelino se hicieron con la plantilla PL1 y ha elegido la plantilla PL2."),
        std::string::npos)
        << r.err;
}

}  // namespace
