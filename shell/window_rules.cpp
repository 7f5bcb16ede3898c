/*
 * Holds what both windows decide alike: the start mode from the command line, the outcome flag for
 * the host, the name order of picked files, the help file for the interface language with its
 * messages, and starting or switching that language. The help folder is a function-local static
 * that setHelpFolder fills and helpFile reads; until it is set, helpFile gives the bare file name.
 */
#include "shell/window_rules.h"

#include <algorithm>
#include <cctype>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/user.h"
#include "runs/interface_language.h"
#include "shell/controls.h"
#include "shell/ini_file.h"
#include "text/text.h"
#include "text/translation.h"

namespace shell {
namespace {

// Accepts 1 to 16 hex digits of either case, so the value always fits 64 bits; a 0x prefix, a
// blank or a sign gives nullopt. Example: "1A2b" gives ((1·16+10)·16+2)·16+11 = 6699.
std::optional<std::uint64_t> hexadecimal(std::string_view text) {
    if (text.empty() || text.size() > 16) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

}  // namespace

StartMode startModeOf(const std::vector<std::string>& arguments) {
    StartMode mode;
    // Only exactly two arguments mean embedded; a lone word, for example, stays standalone with
    // both panels.
    if (arguments.size() != 2) return mode;
    mode.embedded = true;
    // The word is matched lowercased: "IMPORTAR" hides the export panel, "exportar" hides the
    // import one, and any other word keeps both.
    const std::string word = text::asciiLower(arguments[0]);
    mode.showExport = word != "importar";
    mode.showImport = word != "exportar";
    // A handle that is not hexadecimal leaves host empty, but the mode stays embedded.
    mode.host = hexadecimal(arguments[1]);
    return mode;
}

void writeOutcome(const std::filesystem::path& programFolder, int resultFlag) {
    writeIniValue(programFolder / platform::pathFromUtf8(kOutcomeFile), std::string(kOutcomeSection),
                  std::string(kOutcomeKey), std::to_string(resultFlag));
}

std::vector<std::filesystem::path> inNameOrder(std::vector<std::filesystem::path> files) {
    std::sort(files.begin(), files.end());
    return files;
}

namespace {
std::filesystem::path& helpFolder() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

void setHelpFolder(const std::filesystem::path& folder) {
    helpFolder() = folder;
}

std::filesystem::path helpFile() {
    const std::filesystem::path spanish = helpFolder() / platform::pathFromUtf8(kHelpFile);
    if (runs::interfaceLanguage() != runs::InterfaceLanguage::Valencian) return spanish;
    const std::filesystem::path valencian = helpFolder() / platform::pathFromUtf8(kValencianHelpFile);
    // The Valencian file is also taken when both are missing, so the missing-file message names
    // the one asked for; the Spanish file is used only when it alone is present.
    return platform::isPresent(valencian) || !platform::isPresent(spanish) ? valencian : spanish;
}

std::string helpFileMissing(const std::filesystem::path& file) {
    return text::tr("No se encuentra el archivo de ayuda \"%1\".", {platform::shown(file)});
}

std::string helpViewerMissing(const std::filesystem::path& file) {
    return text::tr("No se encuentra el visor de ayuda para abrir \"%1\".", {platform::shown(file)});
}

void startInterfaceLanguage() {
    runs::useInterfaceLanguage(runs::chooseInterfaceLanguage(runs::languageSources(std::nullopt)));
}

std::string_view languageSwitchText() {
    return runs::interfaceLanguage() == runs::InterfaceLanguage::Spanish ? main_window::kToValencian
                                                                         : main_window::kToSpanish;
}

void switchInterfaceLanguage() {
    const runs::InterfaceLanguage other = runs::interfaceLanguage() == runs::InterfaceLanguage::Spanish
                                              ? runs::InterfaceLanguage::Valencian
                                              : runs::InterfaceLanguage::Spanish;
    // The language is switched before it is remembered, so if remembering throws, the switch still
    // holds for this run.
    runs::useInterfaceLanguage(other);
    runs::rememberInterfaceLanguage(platform::userSettingsFolder(), other);
}

}  // namespace shell
