// --simular: each run does all but its commit, prints what it would do, and changes nothing.
#include <gtest/gtest.h>

#include "tests/batch/batch_fixture.h"

namespace {

using namespace testing_support;

struct DryRunFixture : BatchFixture {
    fs::path documents = dir / "documentos";  // the tool's own output goes to `dir`
    fs::path centre = documents / "centro.xml";
    DryRunFixture() {
        fs::create_directory(documents);
        fs::copy_file(sample, centre);
    }
    std::pair<std::map<std::string, std::string>, std::map<std::string, std::string>> folders() const {
        return {snapshot(work), snapshot(documents)};
    }
};

TEST(DryRun, EachRunPrintsItsReportAndLeavesBothFoldersAsTheyWere) {
    DryRunFixture f;
    ASSERT_EQ(f.run({"exportar", utf8Text(f.centre)}).exitCode, 0);
    fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", f.work / "SOLUC.DBF");
    ASSERT_EQ(f.run({"importar", utf8Text(f.centre)}).exitCode, 0);
    const auto before = f.folders();

    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"exportar", utf8Text(f.centre), "--simular"}, "  PROFT: 5 filas -> 5 filas"},
        {{"importar", "--simular", utf8Text(f.centre)},
         "Documento de importación sustituido: 13 sesiones de grupo"},
        {{"restaurar", "--simular"}, "Copia restaurada: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const Result r = f.run(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(r.out.find("Simulación: no se ha cambiado nada.\n\nTransTavelinoItaca: " + c.args[0] +
                             " (simulación), "),
                  r.out.find("Simulación"))
            << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Copia de lo sustituido"), std::string::npos) << r.out;
        EXPECT_EQ(f.folders(), before);
    }

    // The same refusals as a run that commits.
    const Result missing = f.run({"exportar", utf8Text(f.documents / "no.xml"), "--simular"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(f.folders(), before);
}

// What a killed run left stays for the next run that commits, which puts it right.
TEST(DryRun, LeavesWhatAKilledRunLeftToTheNextRealRun) {
    DryRunFixture f;
    ASSERT_EQ(f.run({"exportar", utf8Text(f.centre)}).exitCode, 0);
    const fs::path aside = f.work / "PROFT.DBF.old-999999999";  // moved aside by a commit that was killed
    writeBytes(aside, readBytes(f.work / "PROFT.DBF"));
    const auto before = f.folders();

    const Result r = f.run({"exportar", utf8Text(f.centre), "--simular"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("quedan restos de una conversión que no terminó"), std::string::npos) << r.err;
    EXPECT_EQ(f.folders(), before);

    EXPECT_EQ(f.run({"exportar", utf8Text(f.centre)}).exitCode, 0);
    EXPECT_FALSE(fs::exists(aside));
}

}  // namespace
