/*
 * Sets up the test process and offers the file and shell helpers the tests share. On first load it
 * clears the locale variables, forces a C.UTF-8 locale and points the settings folder at a
 * per-process temporary path, outside Windows. TempDir makes a fresh folder per instance and
 * removes it with all its contents when destroyed. readBytes and writeBytes move whole files as
 * raw bytes. splitCentreDocument uses them to cut a centre document into smaller whole documents.
 * runCommand and shellQuoted differ by platform so that quoted text survives /bin/sh or cmd.exe.
 */
#include "tests/support/files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <zlib.h>

#include "platform/files.h"
#include "platform/process.h"

namespace testing_support {
namespace {

// Every test speaks Spanish unless it says otherwise, whatever the machine's language: no language from
// the environment and no choice remembered (the programs the tests start inherit this too). Under Wine the
// system's language is English, which the programs do not speak, as wine-run sets it.
[[maybe_unused]] const bool kSpanishEnvironment = [] {
#ifndef _WIN32
    // LANGUAGE and LC_ALL take precedence over LANG, so they are cleared before LANG alone is set.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    // A settings folder of this process's own, so choices remembered by the user or by another run
    // are never read.
    const fs::path settings =
        fs::temp_directory_path() / ("tti-test-settings-" + std::to_string(platform::currentProcessId()));
    ::setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
#endif
    // The value only makes the lambda run while this file's statics are initialised.
    return true;
}();

}  // namespace

TempDir::TempDir() {
    // The counter is shared by every TempDir in the process; create_directory returns false for an
    // existing folder, so a taken "tti-test-4242-1" moves the loop on to "tti-test-4242-2".
    static int made = 0;
    const std::string prefix = "tti-test-" + std::to_string(platform::currentProcessId()) + "-";
    do {
        path_ = fs::temp_directory_path() / (prefix + std::to_string(++made));
    } while (!fs::create_directory(path_));
}

fs::path TempDir::operator/(const std::string& name) const {
    return path_ / platform::pathFromUtf8(name);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner rights are added first so folders a test made read-only can still be emptied; the
    // error_code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Checked after writing, so one test catches both a failed open and a failed write.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    // A window bits value of 16 + MAX_WBITS makes zlib write a gzip header and trailer instead of
    // the zlib wrapper.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound is the largest output possible, so a single deflate with Z_FINISH has room to
    // end the stream; any other result throws.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // The generic form puts "/" between names on every platform, and its UTF-8 bytes are
        // copied unchanged into a std::string.
        const std::u8string relative = fs::relative(entry.path(), folder).generic_u8string();
        const std::string name(relative.begin(), relative.end());
        // Folders are recorded as "<dir>", so even empty ones appear in a comparison.
        files[name] = entry.is_regular_file() ? readBytes(entry.path()) : "<dir>";
    }
    return files;
}

std::vector<fs::path> splitCentreDocument(const fs::path& document, const fs::path& folder,
                                          std::size_t sectionsPerFile) {
    std::istringstream lines(readBytes(document));
    std::string line, head, section;
    std::vector<std::string> sections;
    // With sectionsPerFile 2 and five sections the files are parte1 (the empty docentes, sections
    // 1 and 2), parte2 (3 and 4) and parte3 (5).
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 3) {
            head += line + "\n";
        } else if (line != "</centro>") {
            section += line + "\n";
            // A line starting with two spaces and "</" closes a section; lines after the last such
            // line are dropped.
            if (line.rfind("  </", 0) == 0) sections.push_back(std::exchange(section, ""));
        }
    }
    std::vector<fs::path> files;
    for (std::size_t first = 0; first < sections.size(); first += sectionsPerFile) {
        files.push_back(folder / ("parte" + std::to_string(files.size() + 1) + ".xml"));
        std::string body = first == 0 ? "  <docentes/>\n" : "";
        for (std::size_t i = first; i < std::min(sections.size(), first + sectionsPerFile); ++i)
            body += sections[i];
        writeBytes(files.back(), head + body + "</centro>\n");
    }
    return files;
}

#ifdef _WIN32
int runCommand(const std::string& command) {
    // cmd.exe takes away the outermost quotes of a command line that begins with one.
    return ::_wsystem(platform::pathFromUtf8("\"" + command + "\"").c_str());
}

std::string shellQuoted(const std::string& text) {
    return "\"" + text + "\"";
}
#else
int runCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    // A shell ended by a signal, not by exit, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    // Each single quote becomes '\'', which closes the quoting, adds an escaped quote and reopens
    // it, so it's turns into 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
#endif

std::string shellQuoted(const fs::path& path) {
    return shellQuoted(platform::utf8Of(path));
}

}  // namespace testing_support
