// Several ITACA export files of one school, given to the batch tool in place of one centre document: the
// same tables and the same import document as the whole document.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/batch/batch_fixture.h"

namespace {

using namespace testing_support;

std::vector<fs::path> splitSample(const fs::path& folder, std::size_t sectionsPerFile = 1) {
    return splitCentreDocument(std::string(TTI_SAMPLES_DIR) + "/centro.xml", folder, sectionsPerFile);
}

// The sample school split into a file a section, and into files of five sections each.
TEST(SeveralFiles, ASchoolSplitIntoFilesGivesWhatTheWholeDocumentGives) {
    const SampleOutputs whole = plainSampleOutputs();
    const auto& wholeTables = whole.tables;
    const std::string& wholeDocument = whole.document;

    for (const std::size_t sectionsPerFile : {1, 5}) {
        SCOPED_TRACE(sectionsPerFile);
        BatchFixture split;
        const std::vector<fs::path> parts = splitSample(split.dir.path(), sectionsPerFile);
        ASSERT_GT(parts.size(), 2u);
        std::vector<std::string> args = {"exportar"};
        for (const fs::path& part : parts) args.push_back(utf8Text(part));
        Result r = split.run(args);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        // The report lists the files in the order given, with the sections each gave.
        EXPECT_NE(
            r.out.find("Documento de centro leído de " + std::to_string(parts.size()) +
                       " archivos, en este orden:\n  \"" + utf8Text(parts[0]) + "\": plantillas_horario"),
            std::string::npos)
            << r.out;
        expectSameTables(wholeTables, tables(split.work));

        fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", split.work / "SOLUC.DBF");
        args[0] = "importar";
        r = split.run(args);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        // Named after the first file, with its root and the nodes outside it.
        EXPECT_EQ(undatedDocument(readBytes(split.dir / "ResultadoTavelinoparte1.xml")), wholeDocument);
    }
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
        for (const fs::path& file : files) args.push_back(utf8Text(file));
        const Result r = f.run(args);
        EXPECT_EQ(r.exitCode, 1) << says;
        EXPECT_NE((r.out + r.err).find(says), std::string::npos) << r.out << r.err;
        EXPECT_TRUE(snapshot(f.work).empty()) << says;
    }
}

}  // namespace
