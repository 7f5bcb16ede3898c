/*
 * Tests BuildDayHourGrid, which turns the window's session list into the DIASHORAST table.
 * buildGrid runs it against a fresh Workspace with scripted dialogs and an empty `centro`
 * document, commits, then reads the DBF back into GridRow values. stateWith fills the session
 * list, the language choice and the template code. The tests cover seven rows per entry, hour
 * numbering, day names per language, an empty list and entries that do not parse.
 */
#include "runs/build_day_hour_grid.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "schema/literals.h"
#include "tests/support/files.h"
#include "tests/support/scripted_dialogs.h"

namespace runs {
namespace {

using namespace testing_support;
using text::AnsiString;

// One DIASHORAST row as UTF-8 text, except SESION_ORDEN, which is read as an integer.
struct GridRow {
    std::string diho, coddiho, dia, textodia, hora, textohor, desde, hasta, minutos, plantilla;
    long long orden;
};

// Builds the grid for `state` into a fresh work folder and reads it back.
std::vector<GridRow> buildGrid(MainWindowState& state) {
    TempDir dir;
    workfolder::Workspace workspace(dir.path());
    ScriptedDialogs dialogs;
    const auto document = xml::XmlDocument::parse("<centro/>", "centro.xml");
    RunContext run{document, state, workspace, dialogs};
    BuildDayHourGrid(run);
    // The grid is read from disk only after the commit, so the rows checked are what a commit
    // leaves in the folder.
    workspace.commit({"prueba", {}});
    dbase::DbfTable grid = dbase::DbfTable::open(dir / "DIASHORAST.DBF");
    // Every column of the schema must be present, though only some are compared below.
    EXPECT_EQ(grid.fields().size(), schema::tables::DIASHORAST().fields.size());
    std::vector<GridRow> rows;
    for (dbase::RecNo r : grid.rows()) {
        auto t = [&](const char* f) { return grid.text(r, f).toUtf8(); };
        rows.push_back({t("DIHO"), t("CODDIHO"), t("DIA"), t("TEXTODIA"), t("HORA"), t("TEXTOHOR"),
                        t("HORADESDE"), t("HORAHASTA"), t("MINUTOS"), t("PLANTILLA"),
                        grid.integer(r, "SESION_ORDEN")});
    }
    // The table is closed before the function returns and the TempDir is destroyed.
    grid.close();
    return rows;
}

// The defaults are Valencian day names and template PL1.
MainWindowState stateWith(std::vector<const char*> entries, const char* language = "VALENCIÁ",
                          const char* code = "PL1") {
    MainWindowState state;
    for (const char* e : entries) state.sessionList.push_back(AnsiString(std::string(e)));
    state.languageChoice = AnsiString::fromUtf8(language);
    state.templateCode = AnsiString(std::string(code));
    return state;
}

TEST(DayHourGrid, OneEntryGivesSevenRowsOneADay) {
    auto state = stateWith({" 1 de 08:00 a 08:55"});
    const auto rows = buildGrid(state);
    ASSERT_EQ(rows.size(), 7u);
    const char* valencian[] = {"Dilluns",   "Dimarts",  "Dimecres", "Dijous",
                               "Divendres", "Dissabte", "Diumenge"};
    for (int d = 0; d < 7; ++d) {
        const GridRow& r = rows[d];
        // DIHO is the day number followed by the hour number, so Monday at hour 1 gives "11".
        EXPECT_EQ(r.diho, std::to_string(d + 1) + "1");
        EXPECT_EQ(r.dia, std::to_string(d + 1));
        EXPECT_EQ(r.textodia, valencian[d]);
        EXPECT_EQ(r.hora, "1");
        EXPECT_EQ(r.textohor, "1");
        EXPECT_EQ(r.orden, 1);
        EXPECT_EQ(r.desde, "08:00");
        EXPECT_EQ(r.hasta, "08:55");
        // From 08:00 to 08:55 is 55 minutes.
        EXPECT_EQ(r.minutos, "55");
        EXPECT_EQ(r.coddiho, "");
        EXPECT_EQ(r.plantilla, "PL1");
    }
}

// HORA is the entry's 1-based place in the list, while TEXTOHOR and SESION_ORDEN come from the
// entry's leading number. Rows run hour by hour and, within an hour, day by day, so row 7 is
// Monday at hour 2.
TEST(DayHourGrid, HoursAreListPositionsAndRowsComeHourByHour) {
    std::vector<const char*> entries = {" 1 de 08:00 a 08:55", " 1 de 08:55 a 09:50", "12 de 14:00 a 13:30"};
    for (int i = 0; i < 7; ++i) entries.push_back(" 4 de 10:00 a 10:50");
    auto state = stateWith(entries);
    const auto rows = buildGrid(state);
    ASSERT_EQ(rows.size(), 70u);
    EXPECT_EQ(rows[7].hora, "2");  // equal orders, different hours
    EXPECT_EQ(rows[7].textohor, "1");
    EXPECT_EQ(rows[14].textohor, "12");
    EXPECT_EQ(rows[14].orden, 12);
    EXPECT_EQ(rows[14].minutos, "-30");  // the end before the start
    // Row 63 is 9 × 7, which is Monday of the tenth entry, so DIHO is "1" followed by "10".
    EXPECT_EQ(rows[63].diho, "110");     // the tenth entry
    EXPECT_EQ(rows[69].diho, "710");
    EXPECT_EQ(rows[69].hora, "10");
}

// Only the exact uppercase "CASTELLANO" gives Castilian names. Lowercase or empty input keeps the
// Valencian ones, and an empty template code gives an empty PLANTILLA.
TEST(DayHourGrid, DayNamesAreCastilianOnlyForExactlyCastellano) {
    struct Case {
        const char* language;
        const char* monday;
        const char* wednesday;
    };
    const Case cases[] = {{"CASTELLANO", "Lunes", "Miércoles"},
                          {"VALENCIÁ", "Dilluns", "Dimecres"},
                          {"castellano", "Dilluns", "Dimecres"},
                          {"", "Dilluns", "Dimecres"}};
    for (const Case& c : cases) {
        auto state = stateWith({" 1 de 08:00 a 08:55"}, c.language, "");
        const auto rows = buildGrid(state);
        EXPECT_EQ(rows[0].textodia, c.monday) << c.language;
        EXPECT_EQ(rows[2].textodia, c.wednesday) << c.language;
        EXPECT_EQ(rows[0].plantilla, "");
    }
    auto sabado = stateWith({" 1 de 08:00 a 08:55"}, "CASTELLANO");
    // Row 5 is Saturday, which checks the accented Castilian name.
    EXPECT_EQ(buildGrid(sabado)[5].textodia, "Sábado");
}

// With no entries the table is created, keeps its columns, and has no rows.
TEST(DayHourGrid, AnEmptySessionListGivesAnEmptyTable) {
    auto state = stateWith({});
    EXPECT_TRUE(buildGrid(state).empty());
}

TEST(DayHourGrid, AnEntryThatDoesNotParseIsAClearError) {
    // The bad entries are a one-digit hour, minutes missing from the end time, an order that is
    // not a number, and an empty entry. Each one is placed second, after a valid entry.
    for (const char* entry : {" 1 de 8:00 a 08:55", " 1 de 08:00 a 08", "xx de 08:00 a 08:55", ""}) {
        auto state = stateWith({" 1 de 08:00 a 08:55", entry});
        try {
            buildGrid(state);
            ADD_FAILURE() << entry;
        } catch (const platform::Error& e) {
            // The entry between quotes: an empty one is named too.
            EXPECT_NE(std::string(e.what()).find("\"" + std::string(entry) + "\""), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace runs
