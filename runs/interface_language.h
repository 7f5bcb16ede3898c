// The language the program speaks to its user (not the language of the names taken from ITACA, which
// the box "Recoger Textos en:" chooses): Spanish, or Valencian from its catalogue.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runs {

enum class InterfaceLanguage { Spanish, Valencian };

// The language a system names ("ca_ES@valencia", "ca-ES-valencia", "ca", "es_ES.UTF-8"): Valencian for
// every name of Catalan, Spanish for Spanish, nullopt for any other.
std::optional<InterfaceLanguage> languageOfSystemName(std::string_view name);

// The word for a language in the batch tool's option and in the remembered choice ("valenciano",
// "castellano"), and back; the option also takes "valencià", "va", "ca", "español" and "es".
std::string_view languageWord(InterfaceLanguage language);
std::optional<InterfaceLanguage> languageOfWord(std::string_view word);

// Where the language comes from, the first that answers: the batch tool's option, the user's choice
// remembered from the window, the system's languages in their order, and then Spanish.
struct LanguageSources {
    std::optional<InterfaceLanguage> option;
    std::optional<InterfaceLanguage> remembered;
    std::vector<std::string> system;
};
InterfaceLanguage chooseInterfaceLanguage(const LanguageSources& sources);

// The user's choice, kept in "TransTavelinoItaca.ini" of `settingsFolder` (platform::userSettingsFolder):
// nullopt when none was made or the file cannot be read; remembering makes the folder if need be and
// throws platform::Error when it cannot be written.
std::optional<InterfaceLanguage> rememberedInterfaceLanguage(const std::filesystem::path& settingsFolder);
void rememberInterfaceLanguage(const std::filesystem::path& settingsFolder, InterfaceLanguage language);

// The sources this process has: the option as given, and the user's and the system's.
LanguageSources languageSources(std::optional<InterfaceLanguage> option);

// Makes text::tr() speak `language`, and the language in use.
void useInterfaceLanguage(InterfaceLanguage language);
InterfaceLanguage interfaceLanguage();

}  // namespace runs
