/*
 * Tests the lines that runs::tableChangeLines writes to sum up how replaced tables differ, with
 * PROFT tables made by the teachers helper. One test checks the header, the row counts, and the
 * teachers added and gone, listed by name up to ten. It also checks that a table removed, one made
 * anew, and one that cannot be compared each get their own line instead of stopping the run.
 */
#include "runs/table_changes.h"

#include <gtest/gtest.h>

#include "schema/workspace_tables.h"
#include "tests/support/files.h"

namespace {

using namespace testing_support;
using text::AnsiString;

// A PROFT of our own with a teacher for each document, named after it.
fs::path teachers(const fs::path& file, const std::vector<std::string>& documents) {
    // The table takes the fields of the program's own PROFT schema, so tableChangeLines can read
    // DNI and NOMBRE from it.
    auto t = dbase::DbfTable::create(file, schema::tables::PROFT().fields);
    for (const std::string& document : documents) {
        const dbase::RecNo row = t.append();
        t.setText(row, "DNI", AnsiString(document));
        t.setText(row, "NOMBRE", AnsiString("Nombre " + document));
    }
    t.close();
    return file;
}

TEST(TableChanges, ListTheFirstTenByNameAndNeverStopTheRun) {
    TempDir dir;
    std::vector<std::string> many;
    // Twelve documents, a to l, go past the ten names the summary lists, which adds "...".
    for (char c = 'a'; c <= 'l'; ++c) many.push_back(std::string(1, c));
    const fs::path before = teachers(dir / "antes.dbf", {"x"}), after = teachers(dir / "despues.dbf", many);
    EXPECT_EQ(runs::tableChangeLines({{"PROFT", before, after}}),
              (std::vector<std::string>{
                  "Cambios frente a las tablas sustituidas (filas antes -> después):",
                  "  PROFT: 1 fila -> 12 filas",
                  "  Profesorado: 12 nuevos (Nombre a; Nombre b; Nombre c; Nombre d; Nombre e; Nombre f; "
                  "Nombre g; Nombre h; Nombre i; Nombre j; ...), 1 que ya no está (Nombre x)"}));

    // A table removed, one made anew, and one that is not what the program wrote: each said, none fatal.
    auto odd = dbase::DbfTable::create(dir / "raro.dbf", {dbase::FieldDef::text("OTRO", 5)});
    odd.close();
    writeBytes(dir / "roto.dbf", "no es una tabla");
    // Each entry names a table, then its file before and after; no file on one side means the
    // table was made or removed.
    const std::vector<std::string> lines = runs::tableChangeLines({{"AULAT", before, std::nullopt},
                                                                   {"CURSOST", std::nullopt, before},
                                                                   {"PROFT", dir / "raro.dbf", after},
                                                                   {"GRUPOST", dir / "roto.dbf", after}});
    // One header line and one line per table.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "  AULAT: 1 fila -> se quita");
    EXPECT_EQ(lines[2], "  CURSOST: no estaba -> 1 fila");
    EXPECT_EQ(lines[3].rfind("  PROFT: no se ha podido comparar: ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4].rfind("  GRUPOST: no se ha podido comparar: ", 0), 0u) << lines[4];
}

}  // namespace
