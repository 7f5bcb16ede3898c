// The batch tool's command line. These options and the exit codes are a contract: other tools call it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runs/interface_language.h"
#include "text/text.h"

namespace batch {

enum class Direction { Exportar, Importar, Restaurar };

struct Options {
    Direction direction = Direction::Exportar;
    std::vector<std::filesystem::path> centreDocuments;  // one file, or several of one school
    std::optional<std::filesystem::path> workDir;
    std::optional<text::AnsiString> plantilla;  // typed into the chooser's template box
    text::AnsiString idioma;                    // the main window's language box before the run
    bool todasPlantillas = false;               // "&Si" to the several-templates question
    bool quitarSinClases = false;               // "&Si" to the pruning question
    bool documentoIncompleto = false;           // "&Si" to converting a document that lacks sections
    std::optional<std::string> copia;           // restaurar: the backup to put back (the newest without)
    bool listar = false;                        // restaurar: only list the backups
    bool simular = false;                       // a dry run: the report of what the run would do
    std::optional<runs::InterfaceLanguage> interfaz;  // the language the tool speaks (not the names')
};

enum ExitCode { kFinished = 0, kInputMissing = 1, kUsage = 2, kRunError = 3 };

struct ShowHelp {};
struct ShowVersion {};
struct UsageError {
    std::string message;
};
using ParseResult = std::variant<Options, ShowHelp, ShowVersion, UsageError>;

// `arguments` are those after the program's name, in UTF-8.
ParseResult parseOptions(const std::vector<std::string>& arguments);
// The value given to --interfaz, looked for before the options are parsed so that their errors and the
// usage are said in that language.
std::optional<std::string_view> interfaceOption(const std::vector<std::string>& arguments);
// In the interface language.
std::string usageText();

}  // namespace batch
