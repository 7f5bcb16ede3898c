/*
 * Sets one key of an ini file by rewriting the whole file. The file is read if it exists and split
 * into lines without their line ends. The section is found by a case-insensitive name, and the
 * first key line in it is replaced. If there is no such key, a new entry goes after the section's
 * last non-empty line; if there is no such section, a new section is appended at the end. The
 * lines are then joined with the file's existing line ending and written back in one atomic write.
 */
#include "shell/ini_file.h"

#include <vector>

#include "platform/error.h"
#include "platform/files.h"
#include "text/text.h"
#include "text/translation.h"

namespace shell {
namespace {

std::string_view trimmed(std::string_view s) {
    return text::trimControl(s);
}

bool sameName(std::string_view a, std::string_view b) {
    return text::asciiLower(a) == text::asciiLower(b);
}

// "[name]" gives name; any other line nothing.
std::optional<std::string_view> sectionName(std::string_view line) {
    // Both the line and the name between the brackets are trimmed, so "  [ Datos ]  " gives
    // "Datos".
    line = trimmed(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return trimmed(line.substr(1, line.size() - 2));
}

bool isKeyLine(std::string_view line, std::string_view key) {
    // Only the text before the first '=' is compared, so "Key = a=b" matches the key "key". A line
    // with no '=' never matches.
    const std::size_t eq = line.find('=');
    return eq != std::string_view::npos && sameName(trimmed(line.substr(0, eq)), key);
}

}  // namespace

void writeIniValue(const std::filesystem::path& file, const std::string& section, const std::string& key,
                   const std::string& value) {
    std::string content;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) content = platform::readWholeFile(file);
    // CRLF is used when the file already holds any CRLF, and also for a new or empty file.
    // Otherwise LF is used.
    const std::string newline = content.find("\r\n") != std::string::npos || content.empty() ? "\r\n" : "\n";

    std::vector<std::string> lines;
    // A final line end gives no extra empty line. For "a\r\nb\r\n" the loop yields "a" and "b" and
    // stops when start equals the size.
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }

    const std::string entry = key + "=" + value;
    bool inSection = false, done = false;
    // Inserting at sectionEnd puts a new entry above any blank lines that separate this section
    // from the next.
    std::size_t sectionEnd = 0;  // the line after the last non-empty line of the section
    std::optional<std::size_t> sectionLine;
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
        if (auto name = sectionName(lines[i])) {
            // The first header after the matched section ends the search. A later section with the
            // same name is never searched.
            if (inSection) break;
            inSection = sameName(*name, section);
            if (inSection) sectionLine = i, sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (isKeyLine(lines[i], key)) {
            // Only the first matching key line is replaced. Later duplicates of the key stay as
            // they are.
            lines[i] = entry;
            done = true;
        } else if (!trimmed(lines[i]).empty()) {
            sectionEnd = i + 1;
        }
    }
    if (!done && sectionLine) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    } else if (!done) {
        // The new section is appended directly after the last line, with no blank line before it.
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }

    std::string out;
    for (const std::string& line : lines) out += line + newline;
    try {
        platform::writeFileAtomically(file, out, platform::Flush::Yes);
    } catch (const platform::Error& e) {
        throw platform::Error(
            text::tr("No se puede escribir el resultado en \"%1\": %2", {platform::shown(file), e.what()}));
    }
}

}  // namespace shell
