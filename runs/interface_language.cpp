/*
 * Picks the interface language from the batch option, then a remembered choice in a settings file,
 * then the system's locale names, and switches text::tr to it. The language in use is kept in one
 * variable of this file. The Valencian catalogue is built on first use from the compiled catalogue
 * linked into the program, and the same one is reused afterwards. Remembering a choice rewrites
 * the whole settings file with a single key.
 */
#include "runs/interface_language.h"

#include <array>
#include <utility>

#include "platform/files.h"
#include "platform/user.h"
#include "text/text.h"
#include "text/translation.h"

namespace runs {

// The Valencian catalogue, po/ca@valencia.po compiled by msgfmt into the program at build time.
extern const unsigned char kValencianCatalogue[];
extern const std::size_t kValencianCatalogueSize;

namespace {

constexpr std::string_view kSettingsFile = "TransTavelinoItaca.ini";
constexpr std::string_view kLanguageKey = "Idioma=";

// The language last given to useInterfaceLanguage; Spanish until the first call.
InterfaceLanguage current = InterfaceLanguage::Spanish;

const text::Catalogue& valencianCatalogue() {
    // Built once, on first use; a catalogue that fromMo cannot read becomes a default Catalogue
    // rather than an error.
    static const text::Catalogue catalogue =
        text::Catalogue::fromMo(
            std::string_view(reinterpret_cast<const char*>(kValencianCatalogue), kValencianCatalogueSize))
            .value_or(text::Catalogue());
    return catalogue;
}

}  // namespace

std::optional<InterfaceLanguage> languageOfSystemName(std::string_view name) {
    // The language is the name's first part: "ca" of "ca_ES.UTF-8@valencia" or of "ca-ES-valencia".
    const std::string language = text::asciiLower(name.substr(0, name.find_first_of("_-.@")));
    if (language == "ca") return InterfaceLanguage::Valencian;
    if (language == "es") return InterfaceLanguage::Spanish;
    return std::nullopt;
}

std::string_view languageWord(InterfaceLanguage language) {
    return language == InterfaceLanguage::Valencian ? "valenciano" : "castellano";
}

std::optional<InterfaceLanguage> languageOfWord(std::string_view word) {
    static constexpr std::array<std::pair<std::string_view, InterfaceLanguage>, 7> kWords{{
        {"valenciano", InterfaceLanguage::Valencian},
        {"valencià", InterfaceLanguage::Valencian},
        {"va", InterfaceLanguage::Valencian},
        {"ca", InterfaceLanguage::Valencian},
        {"castellano", InterfaceLanguage::Spanish},
        {"español", InterfaceLanguage::Spanish},
        {"es", InterfaceLanguage::Spanish},
    }};
    const std::string lower = text::asciiLower(word);
    // The word is compared after asciiLower, so "Valenciano" and "ES" are both found.
    for (const auto& [name, language] : kWords) {
        if (lower == name) return language;
    }
    return std::nullopt;
}

InterfaceLanguage chooseInterfaceLanguage(const LanguageSources& sources) {
    // The order is the precedence: the option beats a remembered choice, which beats every system
    // name; Spanish is used only when none of them gives a language.
    if (sources.option) return *sources.option;
    if (sources.remembered) return *sources.remembered;
    for (const std::string& name : sources.system) {
        if (const auto language = languageOfSystemName(name)) return *language;
    }
    return InterfaceLanguage::Spanish;
}

std::optional<InterfaceLanguage> rememberedInterfaceLanguage(const std::filesystem::path& settingsFolder) {
    if (settingsFolder.empty()) return std::nullopt;
    std::string contents;
    try {
        contents = platform::readWholeFile(settingsFolder / kSettingsFile);
    } catch (const std::exception&) {
        return std::nullopt;  // no choice made yet, or none that can be read: the system's language
    }
    for (std::size_t start = 0; start < contents.size();) {
        // min turns find's npos into the file's end, so a last line with no newline is still read.
        const std::size_t end = std::min(contents.find('\n', start), contents.size());
        const std::string_view line =
            text::trimControl(std::string_view(contents).substr(start, end - start));
        // The first "Idioma=" line decides: an unknown word there gives nullopt rather than a
        // search of the later lines.
        if (line.starts_with(kLanguageKey)) return languageOfWord(line.substr(kLanguageKey.size()));
        start = end + 1;
    }
    return std::nullopt;
}

void rememberInterfaceLanguage(const std::filesystem::path& settingsFolder, InterfaceLanguage language) {
    if (settingsFolder.empty()) return;
    // The parent is made first and then the folder itself.
    for (const std::filesystem::path& folder : {settingsFolder.parent_path(), settingsFolder}) {
        if (!platform::isPresent(folder)) platform::createFolder(folder);
    }
    // The whole file is replaced with one section and one key, so anything else it held is lost.
    const std::string contents =
        "[Interfaz]\r\n" + std::string(kLanguageKey) + std::string(languageWord(language)) + "\r\n";
    platform::writeFileAtomically(settingsFolder / kSettingsFile, contents, platform::Flush::Yes);
}

LanguageSources languageSources(std::optional<InterfaceLanguage> option) {
    return {option, rememberedInterfaceLanguage(platform::userSettingsFolder()), platform::systemLanguages()};
}

void useInterfaceLanguage(InterfaceLanguage language) {
    current = language;
    // Spanish passes no catalogue, so text::tr keeps the texts as the code writes them.
    text::useCatalogue(language == InterfaceLanguage::Valencian ? &valencianCatalogue() : nullptr);
}

InterfaceLanguage interfaceLanguage() {
    return current;
}

}  // namespace runs
