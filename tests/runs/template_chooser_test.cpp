/*
 * Tests TemplateChooser, which offers the schedule templates of a loaded centre document, shows
 * the description, turn and Monday sessions of the template in its box, and hands back the trimmed
 * code and turn once finish is called. activate must come first and is given the document, the
 * data language item and, in Export mode, a workspace. Export mode preselects the template named
 * in the workspace's DIASHORAST grid and keeps that table held until finish.
 */
#include "runs/template_chooser.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "schema/literals.h"
#include "tests/support/centre_fixture.h"

using text::AnsiString;

namespace runs {
namespace {

using namespace testing_support;

AnsiString ansi(const char* utf8) {
    return AnsiString::fromUtf8(utf8);
}

std::vector<std::string> utf8(const std::vector<AnsiString>& texts) {
    std::vector<std::string> out;
    for (const auto& t : texts) out.push_back(t.toUtf8());
    return out;
}

// The second template's code has blanks around it, so these tests show it is trimmed to "PL2" when
// listed and matched.
const std::string kTwoTemplates = templates(
    "<plantilla_horario codigo=\"PL1\" descripcion_val=\"Matí\" descripcion_cas=\"Mañana\" turno=\"M\"/>"
    "<plantilla_horario codigo=\" PL2 \" descripcion_val=\"Vesprada\" descripcion_cas=\"Tarde\" "
    "turno=\"T\"/>");

TEST(TemplateChooser, PreselectsTheFirstTemplateAndShowsItsDescriptionInTheLanguageChosen) {
    TempDir dir;
    const auto doc = loadCentre(dir, kTwoTemplates);
    TemplateChooser chooser(ChooserMode::Normal);
    chooser.activate(doc, schema::literals::kValencia, nullptr);
    EXPECT_EQ(utf8(chooser.templateItems()), (std::vector<std::string>{"PL1", "PL2"}));
    EXPECT_EQ(chooser.templateText().toUtf8(), "PL1");
    EXPECT_EQ(chooser.description().toUtf8(), "Matí");
    EXPECT_EQ(chooser.turn().toUtf8(), "M");
    // In Normal mode the language box is shown; in Export mode it is hidden.
    EXPECT_TRUE(chooser.languageBoxVisible());

    struct Case {
        const char* language;
        const char* description;
    };
    const Case cases[] = {
        {"CASTELLANO", "Mañana"}, {"VALENCIÁ", "Matí"}, {"valenciá", "Mañana"}, {"", "Mañana"}};
    for (const Case& c : cases) {
        chooser.setLanguageText(ansi(c.language));
        EXPECT_EQ(chooser.description().toUtf8(), c.description) << c.language;
    }
    chooser.setTemplateText(ansi("PL2"));
    EXPECT_EQ(chooser.description().toUtf8(), "Tarde");
    chooser.finish();
    EXPECT_EQ(chooser.chosenCode().toUtf8(), "PL2");
    EXPECT_EQ(chooser.chosenTurn().toUtf8(), "T");
}

TEST(TemplateChooser, OneTemplateIsShownAndHandedBackLikeAny) {
    TempDir dir;
    const auto doc = loadCentre(
        dir,
        templates("<plantilla_horario codigo=\"UNICA\" descripcion_val=\"Única\" descripcion_cas=\"Única\" "
                  "turno=\"M\"/>") +
            sessions(session("UNICA", "L", "1", "08:00", "08:55")));
    TemplateChooser chooser(ChooserMode::Normal);
    chooser.activate(doc, schema::literals::kValencia, nullptr);
    EXPECT_EQ(chooser.description().toUtf8(), "Única");
    // A session line is its number, padded to two characters, and its start and end times.
    EXPECT_EQ(utf8(chooser.sessions()), (std::vector<std::string>{" 1 de 08:00 a 08:55"}));
    chooser.finish();
    EXPECT_EQ(chooser.chosenTurn().toUtf8(), "M");
}

// The box's text is the key trimmed, as the chosen code is: what the chooser shows is what the run gets.
TEST(TemplateChooser, ShowsAndHandsBackTheTemplateTypedWithBlanksAroundIt) {
    TempDir dir;
    const auto doc = loadCentre(dir, kTwoTemplates + sessions(session("PL1", "L", "1", "08:00", "08:55")));
    struct Case {
        const char* typed;
        const char* description;
        const char* turn;
        std::size_t sessions;
        const char* chosen;
    };
    // Blanks and tabs around the typed text are trimmed, but a blank inside or a change of case
    // finds no template: description and turn show "-", and the trimmed text is still handed back.
    const Case cases[] = {
        {" PL1", "Matí", "M", 1, "PL1"},    {"PL1 ", "Matí", "M", 1, "PL1"},
        {"\tPL1  ", "Matí", "M", 1, "PL1"}, {" PL2 ", "Vesprada", "T", 0, "PL2"},
        {"P L1", "-", "-", 0, "P L1"},      {" pl1", "-", "-", 0, "pl1"},
    };
    for (const Case& c : cases) {
        // Each case runs in both modes, so Export mode's preselection must not change what a typed
        // text yields.
        for (ChooserMode mode : {ChooserMode::Normal, ChooserMode::Export}) {
            const auto folder = dir / "TTEMP";
            std::filesystem::create_directories(folder);
            workfolder::Workspace workspace(folder);
            // An empty DIASHORAST lets Export mode activate; its preselection is then overwritten
            // by the typed text.
            workspace.create(schema::tables::DIASHORAST()).close();
            TemplateChooser chooser(mode);
            chooser.activate(doc, schema::literals::kValencia, &workspace);
            chooser.setTemplateText(ansi(c.typed));
            EXPECT_EQ(chooser.description().toUtf8(), c.description) << c.typed;
            EXPECT_EQ(chooser.turn().toUtf8(), c.turn) << c.typed;
            EXPECT_EQ(chooser.sessions().size(), c.sessions) << c.typed;
            chooser.finish();
            EXPECT_EQ(chooser.chosenCode().toUtf8(), c.chosen) << c.typed;
            EXPECT_EQ(chooser.chosenTurn().toUtf8(), c.turn) << c.typed;
        }
    }
}

// The chooser may only be confirmed on a template of the document, compared trimmed as it is handed back.
TEST(TemplateChooser, KnowsWhetherItsBoxNamesATemplateOfTheDocument) {
    TempDir dir;
    const auto doc = loadCentre(dir, kTwoTemplates);
    TemplateChooser chooser(ChooserMode::Normal);
    chooser.activate(doc, schema::literals::kValencia, nullptr);
    // Matching is case sensitive, and an empty box is never known.
    const std::pair<const char*, bool> cases[] = {
        {"PL1", true}, {" PL2 ", true}, {"PL3", false}, {"pl1", false}, {"", false}};
    for (const auto& [text, known] : cases) {
        chooser.setTemplateText(ansi(text));
        EXPECT_EQ(chooser.templateIsKnown(), known) << text;
        // A note is shown exactly when the box names no template.
        EXPECT_EQ(chooser.templateNote().empty(), known) << text;
    }
}

TEST(TemplateChooser, ListsTheMondaySessionsOfTheTemplateInTextOrder) {
    TempDir dir;
    const auto doc = loadCentre(
        dir, kTwoTemplates + sessions(session("PL1", "L", "10", "15:00", "15:55") +
                                      session("PL1", "L", "2", "08:55", "09:50") +
                                      session("PL1", "l", "3", "09:50", "10:45") +  // no Monday: small letter
                                      session("PL1", "M", "4", "11:00", "12:00") +  // Tuesday
                                      session("PL2", "L", "5", "16:00", "17:00") +  // another template
                                      session(" PL1\t", " L ", " 1 ", " 08:00 ", "08:55") +
                                      session("PL1", "L", "2", "08:55", "09:50") +  // equal entries all stay
                                      session("PL1", "L", "1234", "13:00", "14:00")));
    TemplateChooser chooser(ChooserMode::Normal);
    chooser.activate(doc, schema::literals::kValencia, nullptr);
    // Only sessions of PL1 whose day is exactly "L" after trimming are listed; the number is
    // padded to two characters and cut to three, and lines are sorted as text, so " 2" comes
    // before "10".
    EXPECT_EQ(utf8(chooser.sessions()),
              (std::vector<std::string>{" 1 de 08:00 a 08:55", " 2 de 08:55 a 09:50", " 2 de 08:55 a 09:50",
                                        "10 de 15:00 a 15:55", "123 de 13:00 a 14:00"}));
}

TEST(TemplateChooser, ExportModePreselectsTheTemplateOfTheExistingGrid) {
    TempDir dir;
    const auto doc = loadCentre(dir, kTwoTemplates + sessions(session("PL2", "L", "1", "15:00", "15:55")));
    const auto folder = dir / "TTEMP";
    std::filesystem::create_directory(folder);
    workfolder::Workspace workspace(folder);

    // No DIASHORAST at all: the table layer's message, before anything is shown.
    try {
        TemplateChooser chooser(ChooserMode::Export);
        chooser.activate(doc, schema::literals::kValencia, &workspace);
        FAIL() << "activated without DIASHORAST";
    } catch (const platform::Error& e) {
        EXPECT_NE(std::string(e.what()).find("DIASHORAST"), std::string::npos);
    }

    // An empty grid gives no template to preselect, so the box stays empty and the description is
    // "-".
    for (const char* plantilla : {"", "PL2"}) {
        dbase::DbfTable grid = workspace.create(schema::tables::DIASHORAST());
        if (*plantilla) grid.setText(grid.append(), "PLANTILLA", ansi(plantilla));
        grid.close();
        TemplateChooser chooser(ChooserMode::Export);
        chooser.activate(doc, schema::literals::kValencia, &workspace);
        EXPECT_FALSE(chooser.languageBoxVisible());
        EXPECT_EQ(chooser.languageCaption().toUtf8(), "EXPORTACIÓN A ITACA");
        EXPECT_EQ(chooser.prompt().toUtf8(),
                  "Seleccione la Plantilla Horaria que quiere aplicar para Exportar su Horario a ITACA.");
        EXPECT_EQ(chooser.templateText().toUtf8(), plantilla);
        EXPECT_EQ(chooser.description().toUtf8(), *plantilla ? "Vesprada" : "-");
        EXPECT_EQ(chooser.sessions().size(), *plantilla ? 1u : 0u);
        // DIASHORAST is held while the chooser is open and released when it ends.
        EXPECT_THROW(workspace.open("DIASHORAST"), platform::Error);
        chooser.finish();
        workspace.open("DIASHORAST").close();
    }
}

}  // namespace
}  // namespace runs
