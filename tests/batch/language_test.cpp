// The batch tool in Valencian: its usage, its messages and its report in that language, and the same
// data, file names and exit codes as in Spanish.
#include <gtest/gtest.h>

#include "tests/batch/batch_fixture.h"

namespace testing_support {
namespace {

TEST(InterfaceLanguage, TheBatchToolsUsageAndErrorsSpeakTheChosenLanguage) {
    TempDir dir;
    Result help = batch({"--interfaz", "valenciano", "--help"}, dir);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Ús:\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("  --interfaz LLENGUA   castellano o valenciano"), std::string::npos);
    EXPECT_NE(help.out.find("Codis d'eixida: 0 acabat"), std::string::npos);

    Result wrong = batch({"exportar", "a.xml", "--interfaz=valenciano", "--desconocida"}, dir);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.err.rfind("TransTavelinoItaca-batch: opció desconeguda: --desconocida\n\nÚs:", 0), 0u)
        << wrong.err;
    // --interfaz takes names of languages, not the items of the language box ("Recoger Textos en:").
    wrong = batch({"exportar", "a.xml", "--interfaz", "VALENCIÁ"}, dir);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("--interfaz debe ser castellano o valenciano, no \"VALENCIÁ\""),
              std::string::npos)
        << wrong.err;
}

TEST(InterfaceLanguage, AValencianRunWritesWhatASpanishOneWritesAndReportsInValencian) {
    BatchFixture spanish, valencian;
    const Result es = spanish.run({"exportar", spanish.sample, "--quitar-sin-clases"});
    const Result va =
        valencian.run({"exportar", valencian.sample, "--quitar-sin-clases", "--interfaz", "va"});
    ASSERT_EQ(es.exitCode, 0) << es.err;
    ASSERT_EQ(va.exitCode, 0) << va.err;
    expectSameTables(tables(spanish.work), tables(valencian.work));

    // The boxes' texts and the report that is printed and kept with the copy.
    EXPECT_NE(va.out.find("Procés finalitzat\n"), std::string::npos) << va.out;
    EXPECT_NE(va.out.find("-> No\n"), std::string::npos) << va.out;
    const auto copies = platform::folderEntries(valencian.work / "CopiasTransTavelinoItaca");
    ASSERT_EQ(copies.size(), 1u);
    const std::string report = printed(copies.front() / "informe.txt");
    for (const char* line :
         {"Taules escrites en la carpeta de treball:\n", "  DIASHORAST: 42 files\n",
          "Línies d'horari de grup (horario_grupo):\n", "Preguntes:\n",
          "  Prendre les línies de totes les plantilles?: No\n", "Còpia del que s'ha substituït: "}) {
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    }
    EXPECT_EQ(report.find("Tablas"), std::string::npos) << report;

    // A refusal: the same exit code, said in Valencian.
    const Result missing =
        valencian.run({"importar", utf8Text(valencian.dir / "nada.xml"), "--interfaz", "va"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("\"" + utf8Text(valencian.dir / "nada.xml") + "\" no existeix."),
              std::string::npos)
        << missing.out;
}

#ifndef _WIN32  // on Windows the system's language is the user's interface language, not a setting
TEST(InterfaceLanguage, TheBatchToolFollowsTheSystemsLanguageUnlessTheOptionSaysOtherwise) {
    TempDir dir;
    const std::string tool = shellQuoted(std::string(TTI_BATCH_BINARY));
    const auto firstLine = [&](const std::string& environment, const std::string& options) {
        runCommand(environment + " " + tool + " " + options + " --help >" + shellQuoted(dir / "out.txt"));
        const std::string out = printed(dir / "out.txt");
        return out.substr(0, out.find('\n'));
    };
    EXPECT_EQ(firstLine("LANG=ca_ES.UTF-8", ""), "Ús:");
    EXPECT_EQ(firstLine("LANGUAGE=ca@valencia LANG=es_ES.UTF-8", ""), "Ús:");
    EXPECT_EQ(firstLine("LANG=es_ES.UTF-8", ""), "Uso:");
    EXPECT_EQ(firstLine("LANG=ca_ES.UTF-8", "--interfaz castellano"), "Uso:");
}
#endif

}  // namespace
}  // namespace testing_support
