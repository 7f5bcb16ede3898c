// Several ITACA export files of one school, given to the batch tool in place of one centre document: the
// same tables and the same import document as the whole document.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/batch/batch_fixture.h"

namespace {

using namespace testing_support;

// The sample school split into one file per section, each a whole document with the sample's
// declaration, comment and root; an empty section stands in the first, as ITACA writes an unticked table.
std::vector<fs::path> splitSample(const fs::path& folder) {
    std::istringstream lines(readBytes(std::string(TTI_SAMPLES_DIR) + "/centro.xml"));
    std::string line, head, section;
    std::vector<std::string> sections;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 3) {
            head += line + "\n";
        } else if (line != "</centro>") {
            section += line + "\n";
            if (line.rfind("  </", 0) == 0) sections.push_back(std::exchange(section, ""));
        }
    }
    std::vector<fs::path> files;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        files.push_back(folder / ("parte" + std::to_string(i + 1) + ".xml"));
        writeBytes(files.back(), head + sections[i] + (i == 0 ? "  <docentes/>\n" : "") + "</centro>\n");
    }
    return files;
}

// A table as the run wrote it, the date of its last update (bytes 1 to 3) left out.
std::string undated(std::string table) {
    return table.replace(1, 3, "---");
}

TEST(SeveralFiles, ASchoolSplitIntoAFileASectionGivesWhatTheWholeDocumentGives) {
    BatchFixture whole;
    BatchFixture split;
    fs::copy_file(whole.sample, whole.dir / "centro.xml");
    std::vector<fs::path> parts = splitSample(split.dir.path());
    ASSERT_GT(parts.size(), 5u);
    std::vector<std::string> args = {"exportar"};
    for (const fs::path& part : parts) args.push_back(text(part));

    ASSERT_EQ(whole.run({"exportar", text(whole.dir / "centro.xml")}).exitCode, 0);
    Result r = split.run(args);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto wholeTables = tables(whole.work), splitTables = tables(split.work);
    ASSERT_EQ(wholeTables.size(), splitTables.size());
    for (const auto& [name, bytes] : wholeTables) {
        ASSERT_TRUE(splitTables.count(name)) << name;
        EXPECT_EQ(undated(splitTables.at(name)), undated(bytes)) << name;
    }

    for (BatchFixture* f : {&whole, &split}) {
        fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", f->work / "SOLUC.DBF");
    }
    ASSERT_EQ(whole.run({"importar", text(whole.dir / "centro.xml")}).exitCode, 0);
    args[0] = "importar";
    r = split.run(args);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Named after the first file, with its root and the nodes outside it.
    const auto exportDate = [](std::string xml) {
        const std::size_t at = xml.find("fecha_exportacion=\"");
        return at == std::string::npos ? xml : xml.erase(at, xml.find('"', at + 19) - at + 1);
    };
    EXPECT_EQ(exportDate(readBytes(split.dir / "ResultadoTavelinoparte1.xml")),
              exportDate(readBytes(whole.dir / "ResultadoTavelinocentro.xml")));
}

// Files that do not make one document are refused before anything is written, naming them.
TEST(SeveralFiles, FilesThatDoNotMakeOneDocumentAreRefused) {
    BatchFixture f;
    const std::vector<fs::path> parts = splitSample(f.dir.path());
    const fs::path again = f.dir / "grupos-otra-vez.xml";
    fs::copy_file(parts.back(), again);
    const fs::path otherSchool = f.dir / "otro.xml";
    writeBytes(otherSchool, "<centro codigo=\"12000002\"><aulas><aula/></aulas></centro>");
    const std::pair<std::vector<fs::path>, std::string> cases[] = {
        {{parts[0], parts[1], parts[0]}, "se ha elegido dos veces"},
        {{parts[0], parts.back(), again}, "tiene datos en dos archivos"},
        {{parts[0], otherSchool}, "son de centros distintos"},
    };
    for (const auto& [files, says] : cases) {
        std::vector<std::string> args = {"exportar"};
        for (const fs::path& file : files) args.push_back(text(file));
        const Result r = f.run(args);
        EXPECT_EQ(r.exitCode, 1) << says;
        EXPECT_NE((r.out + r.err).find(says), std::string::npos) << r.out << r.err;
        EXPECT_TRUE(snapshot(f.work).empty()) << says;
    }
}

}  // namespace
