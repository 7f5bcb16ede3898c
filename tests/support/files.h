// Small helpers shared by the tests: a temporary folder, whole-file reads and writes, folder snapshots.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    // `name` is UTF-8 text.
    fs::path operator/(const std::string& name) const;

private:
    fs::path path_;
};

std::string readBytes(const fs::path& path);
void writeBytes(const fs::path& path, const std::string& bytes);
// `bytes` as gzip writes them (one member, with its header and trailer).
std::string gzipped(const std::string& bytes);
// Every file below `folder` (hidden ones included) with its bytes, by relative path ("/" between names).
std::map<std::string, std::string> snapshot(const fs::path& folder);
// A centre document laid out as the sample is (declaration, comment and root on the first three lines,
// each section closed on a line of its own) split into files of `sectionsPerFile` sections each, named
// "parte1.xml", "parte2.xml", ... in `folder`: each a whole document with the same three lines, as ITACA
// writes a table a file. An empty `<docentes/>` stands in the first, as ITACA writes a table not ticked.
std::vector<fs::path> splitCentreDocument(const fs::path& document, const fs::path& folder,
                                          std::size_t sectionsPerFile = 1);
// Runs a command (UTF-8) through the system's shell, /bin/sh or cmd.exe, and returns its exit code.
int runCommand(const std::string& command);
// A program or argument quoted for that shell.
std::string shellQuoted(const std::string& text);
std::string shellQuoted(const fs::path& path);

}  // namespace testing_support

#include <ostream>

#include "text/text.h"

namespace text {
// Shows an AnsiString in test failures as the UTF-8 text it holds.
inline void PrintTo(const AnsiString& text, std::ostream* out) {
    *out << '"' << text.toUtf8() << '"';
}
}  // namespace text
