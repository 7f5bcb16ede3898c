/*
 * Tests how the interface language is chosen, read and remembered, and how texts and parser
 * messages come out in it. One test ranks the sources of a choice, one turns the system's locale
 * variables into language names, one maps the option's words to a language, and one keeps the
 * choice in a settings file. Tests on the SpeakingValencian fixture switch the process-wide
 * language, which text::tr and the XML parser then read. The last test builds catalogues byte by
 * byte with moBytes and checks that only catalogues whose strings all lie inside the bytes are
 * read.
 */
#include "runs/interface_language.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/user.h"
#include "tests/support/files.h"
#include "text/translation.h"
#include "xml/xml.h"

namespace runs {
namespace {

using Lang = InterfaceLanguage;

// Each test leaves the interface as the suite expects it: Spanish.
struct SpeakingValencian : ::testing::Test {
    // useInterfaceLanguage changes state shared by the whole process, so each fixture test starts
    // in Valencian whatever ran before it.
    SpeakingValencian() { useInterfaceLanguage(Lang::Valencian); }
    // The destructor runs even when an expectation fails, so a failing test cannot leave Valencian
    // to the tests after it.
    ~SpeakingValencian() override { useInterfaceLanguage(Lang::Spanish); }
};

TEST(InterfaceLanguage, TheFirstSourceThatAnswersChooses) {
    struct Case {
        // The braces fill its parts in order: the option, the remembered choice, then the list of
        // names the system gives.
        LanguageSources sources;
        Lang expected;
    };
    const Case cases[] = {
        {{}, Lang::Spanish},
        {{std::nullopt, std::nullopt, {"ca_ES.UTF-8"}}, Lang::Valencian},
        {{std::nullopt, std::nullopt, {"ca_ES@valencia"}}, Lang::Valencian},
        {{std::nullopt, std::nullopt, {"ca@valencia"}}, Lang::Valencian},
        {{std::nullopt, std::nullopt, {"ca"}}, Lang::Valencian},
        {{std::nullopt, std::nullopt, {"ca-ES-valencia"}}, Lang::Valencian},
        {{std::nullopt, std::nullopt, {"ca-ES"}}, Lang::Valencian},
        {{std::nullopt, std::nullopt, {"es_ES.UTF-8"}}, Lang::Spanish},
        {{std::nullopt, std::nullopt, {"es-ES"}}, Lang::Spanish},
        // A language the program does not speak gives way to the next one the system names, and then to
        // Spanish.
        {{std::nullopt, std::nullopt, {"en_GB", "ca"}}, Lang::Valencian},
        {{std::nullopt, std::nullopt, {"fr-FR", "en-US"}}, Lang::Spanish},
        {{std::nullopt, std::nullopt, {"es", "ca"}}, Lang::Spanish},
        {{std::nullopt, std::nullopt, {"cat"}}, Lang::Spanish},
        // The remembered choice comes before the system's, the option before both.
        {{std::nullopt, Lang::Spanish, {"ca_ES@valencia"}}, Lang::Spanish},
        {{std::nullopt, Lang::Valencian, {"es_ES"}}, Lang::Valencian},
        {{Lang::Spanish, Lang::Valencian, {"ca"}}, Lang::Spanish},
        {{Lang::Valencian, Lang::Spanish, {"es"}}, Lang::Valencian},
    };
    for (const Case& c : cases) {
        // The first system name, or an empty text when there is none, labels a failed expectation.
        const std::string system = c.sources.system.empty() ? "" : c.sources.system.front();
        EXPECT_EQ(chooseInterfaceLanguage(c.sources), c.expected) << system;
    }
}

// The four settings are passed in the order of the note beside Settings; the expected list is the
// LANGUAGE entries, then the locale.
TEST(InterfaceLanguage, TheSystemsLanguagesAreReadAsGettextReadsThem) {
    using Settings = std::vector<std::optional<std::string>>;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    struct Case {
        Settings settings;
        std::vector<std::string> expected;
    };
    const std::optional<std::string> unset;
    const Case cases[] = {
        {{unset, unset, unset, unset}, {}},
        {{unset, unset, unset, "ca_ES.UTF-8"}, {"ca_ES.UTF-8"}},
        {{unset, unset, "ca_ES@valencia", "es_ES.UTF-8"}, {"ca_ES@valencia"}},
        {{unset, "es_ES.UTF-8", "ca_ES.UTF-8", "ca_ES.UTF-8"}, {"es_ES.UTF-8"}},
        {{unset, "", "", "es_ES.UTF-8"}, {"es_ES.UTF-8"}},  // empty is unset
        {{"ca@valencia:es", unset, unset, "es_ES.UTF-8"}, {"ca@valencia", "es", "es_ES.UTF-8"}},
        {{"en::ca", unset, unset, "es_ES.UTF-8"}, {"en", "ca", "es_ES.UTF-8"}},
        {{"ca", unset, unset, unset}, {"ca"}},
        // The C locale ignores LANGUAGE.
        {{"ca", "C", unset, unset}, {}},
        {{"ca", unset, unset, "POSIX"}, {}},
    };
    for (const Case& c : cases) {
        // The settings are indexed as LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
        EXPECT_EQ(platform::gettextLanguages(c.settings[0], c.settings[1], c.settings[2], c.settings[3]),
                  c.expected)
            << c.settings[0].value_or("-") << " " << c.settings[3].value_or("-");
    }
}

// Words are compared without regard to letter case only in their plain letters: "VALENCIANO" is
// taken but "VALENCIÁ" is not, and neither the English "valencian" nor "catalan" is.
TEST(InterfaceLanguage, TheOptionTakesTheLanguagesNamesButNotTheDataLanguagesItems) {
    for (const char* word : {"valenciano", "VALENCIANO", "valencià", "va", "ca"})
        EXPECT_EQ(languageOfWord(word), Lang::Valencian) << word;
    for (const char* word : {"castellano", "Castellano", "español", "es"})
        EXPECT_EQ(languageOfWord(word), Lang::Spanish) << word;
    for (const char* word : {"", "VALENCIÁ", "catalan", "en", "valencian"})
        EXPECT_EQ(languageOfWord(word), std::nullopt) << word;
}

TEST(InterfaceLanguage, TheUsersChoiceIsRememberedInTheirSettingsFolder) {
    testing_support::TempDir dir;
    // The folder does not exist yet; the first remember must make it and its parent.
    const std::filesystem::path settings = dir / "config" / "TransTavelinoItaca";
    EXPECT_EQ(rememberedInterfaceLanguage(settings), std::nullopt);  // no choice made yet
    rememberInterfaceLanguage(settings, Lang::Valencian);            // the folders are made
    EXPECT_EQ(rememberedInterfaceLanguage(settings), Lang::Valencian);
    rememberInterfaceLanguage(settings, Lang::Spanish);
    EXPECT_EQ(rememberedInterfaceLanguage(settings), Lang::Spanish);
    // The file is written in the INI form with Windows line ends, under the section Interfaz and
    // the key Idioma, and it holds only the last choice.
    EXPECT_EQ(testing_support::readBytes(settings / "TransTavelinoItaca.ini"),
              "[Interfaz]\r\nIdioma=castellano\r\n");

    // A file written by hand, or damaged, never stops the program: what cannot be read is no choice.
    for (const std::string& contents :
         {std::string("Idioma=valenciano\n"), std::string("  Idioma=VALENCIANO  ")}) {
        // A line with no section, a bare newline, or blanks and capitals around it is still read.
        testing_support::writeBytes(settings / "TransTavelinoItaca.ini", contents);
        EXPECT_EQ(rememberedInterfaceLanguage(settings), Lang::Valencian) << contents;
    }
    for (const std::string& contents :
         {std::string(), std::string("Idioma=klingon\r\n"), std::string("\xff\xfe")}) {
        testing_support::writeBytes(settings / "TransTavelinoItaca.ini", contents);
        // An empty file, an unknown word and bytes that are not text all read as no choice rather
        // than as an error.
        EXPECT_EQ(rememberedInterfaceLanguage(settings), std::nullopt) << contents;
    }
    // An empty path stands for a system that offers no settings folder.
    EXPECT_EQ(rememberedInterfaceLanguage({}), std::nullopt);  // a system without a settings folder
}

// Placeholders are filled by number, so a translation may move or repeat them; a text missing from
// the catalogue is used as written.
TEST_F(SpeakingValencian, TextsAreTranslatedWithTheirPlacesFilledInTheTranslationsOrder) {
    EXPECT_EQ(interfaceLanguage(), Lang::Valencian);
    EXPECT_EQ(text::tr("Proceso finalizado"), "Procés finalitzat");
    EXPECT_EQ(text::tr("La tabla \"%1\", registro %2, campo %3: %4", {"PROFT", 7, "DNI", "x"}),
              "La taula \"PROFT\", registre 7, camp DNI: x");
    // trAnsi gives the same translation converted to the program's ANSI text type.
    EXPECT_EQ(text::trAnsi("Confirmación"), text::AnsiString::fromUtf8("Confirmació"));
    // A place used twice, as a translation may.
    EXPECT_EQ(
        text::tr("Las tablas de Tavelino se hicieron con la plantilla %1 y ha elegido la plantilla %2. "
                 "Las horas de la solución se leerán con la plantilla %2. ¿Desea continuar?",
                 {"A", "B"}),
        "Les taules de Tavelino es van fer amb la plantilla A i heu triat la plantilla B. Les hores de la "
        "solució es llegiran amb la plantilla B. Voleu continuar?");
    // A text the catalogue lacks stays Spanish, never empty; a % that names no value stays as written.
    EXPECT_EQ(text::tr("Sin traducción %1 al 100 % y %3", {"aquí"}), "Sin traducción aquí al 100 % y %3");
    // Switching to Spanish inside the test shows that tr reads the current language on each call
    // rather than once.
    useInterfaceLanguage(Lang::Spanish);
    EXPECT_EQ(text::tr("Proceso finalizado"), "Proceso finalizado");
    EXPECT_EQ(text::tr("La tabla \"%1\" no tiene el campo %2", {"AULAT", "NOMBRE"}),
              "La tabla \"AULAT\" no tiene el campo NOMBRE");
}

// The frame of each message and the parser's own wording are translated and carry the line of the
// fault; the third case's detail stays as the parser words it.
TEST_F(SpeakingValencian, TheParserSaysWhatIsWrongWithADocumentInValencianKeepingTheLine) {
    for (const auto& [document, message] : std::initializer_list<std::pair<const char*, const char*>>{
             {"<centro>\n<aulas>\n</centro>\n",
              "El fitxer \"mal.xml\" no és un XML ben format (línia 3): l'etiqueta <aulas> de la línia 2 es tanca "
              "amb </centro>"},
             {"", "El fitxer \"mal.xml\" no és un XML ben format (línia 1): el fitxer està buit"},
             {"<centro><!-- x</centro>",
              "El fitxer \"mal.xml\" no és un XML ben format (línia 1): Comment not terminated"}}) {
        try {
            xml::XmlDocument::parse(document, "mal.xml");
            // Reaching this line means the parser accepted a document it must reject.
            ADD_FAILURE() << "read: " << document;
        } catch (const platform::Error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

// A catalogue as msgfmt writes one: the signature, the count, the two tables, then the strings.
std::string moBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Writes a 32-bit number as four bytes, lowest first, as the catalogue format reads them.
    const auto word = [](std::uint32_t w) {
        return std::string{char(w & 0xff), char((w >> 8) & 0xff), char((w >> 16) & 0xff), char(w >> 24)};
    };
    const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
    std::string tables, strings;
    // Strings start after the 28-byte header and the two tables of 8 bytes per entry: for three
    // entries, at 28 + 48 = 76.
    std::uint32_t at = 28 + 16 * n;
    // The first pass lays out the originals and the second the translations, so every original
    // string comes before every translation and each table's entries stay in entry order.
    for (int side = 0; side < 2; ++side) {
        for (const auto& entry : entries) {
            const std::string& s = side == 0 ? entry.first : entry.second;
            tables += word(static_cast<std::uint32_t>(s.size())) + word(at);
            strings += s + '\0';
            at += static_cast<std::uint32_t>(s.size()) + 1;
        }
    }
    // The header words are the signature, a zero revision, the count, the originals' table at 28,
    // the translations' table at 28 + 8n, and two zero words for an empty hash table.
    return word(0x950412de) + word(0) + word(n) + word(28) + word(28 + 8 * n) + word(0) + word(0) + tables +
           strings;
}

TEST(InterfaceLanguage, ACatalogueIsReadOnlyWhenEveryStringLiesWithinIt) {
    const std::string good =
        moBytes({{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"Sí", "Sí"}, {"Salir", "Eixir"}});
    const auto catalogue = text::Catalogue::fromMo(good);
    ASSERT_TRUE(catalogue);
    // The entry with the empty original is the header, so three entries give two texts.
    EXPECT_EQ(catalogue->size(), 2u);  // the header is no text
    EXPECT_EQ(catalogue->find("Salir"), "Eixir");
    EXPECT_EQ(catalogue->find("Entrar"), std::nullopt);

    std::string noTerminator = good;
    // The last byte was the zero that ends "Eixir"; without it the last string runs off the end.
    noTerminator.back() = 'x';
    std::string tableOutside = good;
    // Bytes 12 to 15 hold the originals' table offset, 28; setting the lowest and highest bytes
    // moves it far past the end.
    tableOutside[12] = '\x7f';  // the originals' table at 0x7f000000...
    tableOutside[15] = '\x7f';
    std::string stringOutside = good;
    // Bytes 32 to 35 are the first original's offset, 76; setting its lowest byte to 0xff makes it
    // 255, past the file's end.
    stringOutside[32] = '\xff';  // the first original's offset
    for (const std::string& bad : {std::string(), std::string("not a catalogue at all"), good.substr(0, 40),
                                   noTerminator, tableOutside, stringOutside}) {
        EXPECT_FALSE(text::Catalogue::fromMo(bad)) << bad.size();
    }
}

}  // namespace
}  // namespace runs
