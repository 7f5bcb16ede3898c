// The batch tool run as other tools run it, in a folder of its own with a work folder.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/files.h"

namespace testing_support {

namespace fs = std::filesystem;

struct Result {
    int exitCode;
    std::string out, err;
};

// What the tool printed, with Windows' line ends made plain.
inline std::string printed(const fs::path& file) {
    std::string text = readBytes(file);
    std::erase(text, '\r');
    return text;
}

inline Result batch(const std::vector<std::string>& args, const TempDir& dir) {
    std::string command = shellQuoted(std::string(TTI_BATCH_BINARY));
    for (const auto& a : args) command += " " + shellQuoted(a);
    command += " >" + shellQuoted(dir / "out.txt") + " 2>" + shellQuoted(dir / "err.txt");
    const int exitCode = runCommand(command);
    return {exitCode, printed(dir / "out.txt"), printed(dir / "err.txt")};
}

inline std::string utf8Text(const fs::path& path) {
    return platform::utf8Of(path);
}

struct BatchFixture {
    TempDir dir;
    fs::path work = dir / "work";
    std::string sample = std::string(TTI_SAMPLES_DIR) + "/centro.xml";
    BatchFixture() { fs::create_directory(work); }
    Result run(std::vector<std::string> args) {
        args.insert(args.begin() + 1, {"--work-dir", utf8Text(work)});
        return batch(args, dir);
    }
};

// What a restore must give back: every file of the work folder but the backups and the run's lock.
inline std::map<std::string, std::string> tables(const fs::path& work) {
    auto files = snapshot(work);
    std::erase_if(files, [](const auto& f) { return f.first.rfind("CopiasTransTavelinoItaca", 0) == 0; });
    return files;
}

// A table as the run wrote it, the date of its last update (bytes 1 to 3) left out.
inline std::string undated(std::string table) {
    return table.replace(1, 3, "---");
}

// An import document, the date it was written left out.
inline std::string undatedDocument(std::string xml) {
    const std::size_t at = xml.find("fecha_exportacion=\"");
    return at == std::string::npos ? xml : xml.erase(at, xml.find('"', at + 19) - at + 1);
}

// Every table of two work folders alike but for their dates of last update.
inline void expectSameTables(const std::map<std::string, std::string>& expected,
                             const std::map<std::string, std::string>& got) {
    ASSERT_EQ(expected.size(), got.size());
    for (const auto& [name, bytes] : expected) {
        ASSERT_TRUE(got.count(name)) << name;
        EXPECT_EQ(undated(got.at(name)), undated(bytes)) << name;
    }
}

// What the plain sample gives: the tables exportar writes and the import document importar writes after
// them (undated), for runs over other forms of the same document to be compared with.
struct SampleOutputs {
    std::map<std::string, std::string> tables;
    std::string document;
};
inline SampleOutputs plainSampleOutputs() {
    BatchFixture f;
    fs::copy_file(f.sample, f.dir / "centro.xml");
    SampleOutputs out;
    EXPECT_EQ(f.run({"exportar", utf8Text(f.dir / "centro.xml")}).exitCode, 0);
    out.tables = tables(f.work);
    fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", f.work / "SOLUC.DBF");
    EXPECT_EQ(f.run({"importar", utf8Text(f.dir / "centro.xml")}).exitCode, 0);
    out.document = undatedDocument(readBytes(f.dir / "ResultadoTavelinocentro.xml"));
    return out;
}

inline std::vector<std::string> backupNames(BatchFixture& f) {
    const Result r = f.run({"restaurar", "--listar"});
    std::vector<std::string> names;
    for (std::size_t at = 0; at < r.out.size(); at = r.out.find('\n', at) + 1) {
        names.push_back(r.out.substr(at, r.out.find(' ', at) - at));
    }
    return names;
}

}  // namespace testing_support
