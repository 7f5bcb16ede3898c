// Centre documents as schools keep them, gzip-compressed as they were downloaded, whatever their names:
// the same tables and import document as the plain document; a damaged or cut one refused.
#include <gtest/gtest.h>

#include "tests/batch/batch_fixture.h"

namespace {

using namespace testing_support;

// The sample is gzip-compressed under a name ending in .gz and under the plain name. Both must
// export the plain sample's tables and import to its document.
TEST(Compressed, TheSampleCompressedGivesWhatThePlainSampleGives) {
    const SampleOutputs plain = plainSampleOutputs();
    const auto& plainTables = plain.tables;
    const std::string& plainDocument = plain.document;

    // Both names hold gzip bytes and the report must say "comprimido con gzip" for each, so
    // compression is recognised by content, not by the extension.
    for (const char* name : {"centro.xml.gz", "centro.xml"}) {
        SCOPED_TRACE(name);
        BatchFixture f;
        writeBytes(f.dir / name, gzipped(readBytes(f.sample)));
        Result r = f.run({"exportar", utf8Text(f.dir / name)});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Documento de centro leído de un archivo:\n  \"" + utf8Text(f.dir / name) +
                             "\" (comprimido con gzip): plantillas_horario"),
                  std::string::npos)
            << r.out;
        expectSameTables(plainTables, tables(f.work));
        // Importing needs the solution table in the work folder; it is copied in after the export
        // has written the rest.
        fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", f.work / "SOLUC.DBF");
        r = f.run({"importar", utf8Text(f.dir / name)});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        // Written plain, named from the document's name without ".gz".
        EXPECT_EQ(undatedDocument(readBytes(f.dir / "ResultadoTavelinocentro.xml")), plainDocument);
    }

    // Plain and compressed files mixed in one run.
    BatchFixture mixed;
    // Five sections per file; more than two parts ensures the run mixes plain and compressed
    // files.
    std::vector<fs::path> parts = splitCentreDocument(mixed.sample, mixed.dir.path(), 5);
    ASSERT_GT(parts.size(), 2u);
    std::vector<std::string> args = {"exportar"};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Odd-indexed parts are compressed, renamed with .gz and the plain file removed. With four
        // parts the second and fourth go in as gzip and keep their places in the order.
        if (i % 2 == 1) {
            fs::path packed = parts[i];
            packed += ".gz";
            writeBytes(packed, gzipped(readBytes(parts[i])));
            fs::remove(parts[i]);
            parts[i] = packed;
        }
        args.push_back(utf8Text(parts[i]));
    }
    const Result r = mixed.run(args);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    expectSameTables(plainTables, tables(mixed.work));
}

// Two broken inputs from the same compressed sample: one with eight bytes altered a third of the
// way in, one cut to its first half. Each must exit 1 and name the file.
TEST(Compressed, ADamagedOrCutDocumentIsRefusedNamingItAndNothingIsWritten) {
    BatchFixture f;
    const std::string packed = gzipped(readBytes(f.sample));
    std::string damaged = packed;
    // Inverting every bit guarantees each of the eight bytes differs from what the compressor
    // wrote.
    for (std::size_t i = packed.size() / 3; i < packed.size() / 3 + 8; ++i)
        damaged[i] = static_cast<char>(~damaged[i]);
    writeBytes(f.dir / "dañado.xml.gz", damaged);
    writeBytes(f.dir / "cortado.xml.gz", packed.substr(0, packed.size() / 2));
    for (const char* name : {"dañado.xml.gz", "cortado.xml.gz"}) {
        const Result r = f.run({"exportar", utf8Text(f.dir / name)});
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_NE((r.out + r.err)
                      .find("El archivo \"" + utf8Text(f.dir / name) +
                            "\" está comprimido y no se puede descomprimir: "),
                  std::string::npos)
            << r.out << r.err;
        // The work folder's snapshot stays empty: the refusal comes before anything is written.
        EXPECT_TRUE(snapshot(f.work).empty()) << name;
    }
}

}  // namespace
