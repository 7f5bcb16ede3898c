// What both windows decide the same way, without any window toolkit: how the command line starts the
// window, and the outcome the host program reads from Tavelino.ini when an embedded window closes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The command line after the program's name: empty for a standalone window; a mode word and the host's
// window handle in hexadecimal for a window embedded in the timetable program.
struct StartMode {
    bool embedded = false;
    bool showExport = true;             // the panel of exportar
    bool showImport = true;             // the panel of importar
    std::optional<std::uint64_t> host;  // nullopt when the second argument is no hexadecimal number
};
StartMode startModeOf(const std::vector<std::string>& arguments);

inline constexpr std::string_view kOutcomeFile = "Tavelino.ini";
inline constexpr std::string_view kOutcomeSection = "Transformadores";
inline constexpr std::string_view kOutcomeKey = "Transformado";
// Writes the run's result flag (1 done, 0 closed without a run, -1 cancelled or failed) into the outcome
// file beside the program, keeping every other line. Throws platform::Error naming the file.
void writeOutcome(const std::filesystem::path& programFolder, int resultFlag);

// The files picked at once in an open dialog, in the order of their names: the dialogs give them in the
// order they were clicked or typed, and the first names the import document.
std::vector<std::filesystem::path> inNameOrder(std::vector<std::filesystem::path> files);

// The help file in the program's folder, which the program sets when it starts: ITACA.chm, or ITACA-va.chm
// when the program speaks Valencian (ITACA.chm when that one is missing).
void setHelpFolder(const std::filesystem::path& folder);
std::filesystem::path helpFile();

// What the help button and F1 say when the help cannot be shown (UTF-8).
std::string helpFileMissing(const std::filesystem::path& file);
std::string helpViewerMissing(const std::filesystem::path& file);

// The window's interface language when it starts: the user's remembered choice, else the system's.
void startInterfaceLanguage();
// The words of the main window's language switch: the other language, named in its own words.
std::string_view languageSwitchText();
// Switches the interface to the other language at once and remembers the choice for the user. Throws
// platform::Error naming the file when the choice cannot be kept: the switch holds for this run only.
void switchInterfaceLanguage();

}  // namespace shell
