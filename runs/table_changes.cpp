/*
 * Compares each table a commit replaces with its replacement and renders the report lines: row
 * counts before and after, and, for four known tables, which codes appear or vanish, by name.
 * tableChangeLines picks the heading and guards each table. linesOf handles one change. readTable
 * loads the counts and code-to-name maps, and missingFrom builds the sorted, capped name list.
 */
#include "runs/table_changes.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/error.h"
#include "runs/run_report.h"
#include "schema/workspace_tables.h"
#include "text/translation.h"

namespace runs {
namespace {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF

// A table whose rows stand for things the school knows by a code: what the report calls them, the field
// that holds the code and the one that holds the name.
struct Known {
    std::string_view table;
    std::string_view title;
    std::string_view code;
    std::string_view name;
};
// Tables are matched to these entries by ASCII case-insensitive name; a table not listed here only
// gets its row counts.
constexpr Known kKnown[] = {
    {proft::table, text::translatable("Profesorado"), proft::DNI, proft::NOMBRE},
    {grupost::table, text::translatable("Grupos"), grupost::CLAVE, grupost::DESCRIP},
    {asignomt::table, text::translatable("Materias y tareas"), asignomt::ABREV_ITACA, asignomt::NOMBRE},
    {aulat::table, text::translatable("Aulas"), aulat::ABREV_ITACA, aulat::NOMBRE},
};
// At most this many names are listed in each direction; any beyond that show as "; ...".
constexpr std::size_t kNamesShown = 10;

using Names = std::map<std::string, std::string>;  // name by code (UTF-8); rows without a code left out

struct TableRead {
    std::size_t rows = 0;
    Names names;
};

TableRead readTable(const std::filesystem::path& file, const Known* known) {
    // Without a rule only the row count is needed, so the table is not scanned.
    if (!known) return {dbase::DbfTable::rowsIn(file), {}};
    dbase::DbfTable table = dbase::DbfTable::open(file);
    TableRead read{table.rowCount(), {}};
    const auto code = table.column(known->code), name = table.column(known->name);
    for (dbase::RecNo row : table.rows()) {
        const text::AnsiString key = table.text(row, code);
        // Rows with an empty code are skipped; when a code repeats, emplace keeps the first row's
        // name.
        if (!key.empty()) read.names.emplace(key.toUtf8(), table.text(row, name).toUtf8());
    }
    return read;
}

// The names of the codes in `of` that `other` lacks, sorted, the first ten: "(A; B; ...)".
std::pair<std::size_t, std::string> missingFrom(const Names& of, const Names& other) {
    std::vector<std::string> names;
    for (const auto& [code, name] : of) {
        // A row without a name is listed by its code.
        if (!other.count(code)) names.push_back(name.empty() ? code : name);
    }
    std::sort(names.begin(), names.end());
    std::string listed;
    for (std::size_t i = 0; i < std::min(names.size(), kNamesShown); ++i)
        listed += (i ? "; " : "") + names[i];
    if (names.size() > kNamesShown) listed += "; ...";
    // 12 missing names give a count of 12 and the first ten sorted names followed by "; ..."; no
    // missing names give {0, ""}.
    return {names.size(), names.empty() ? "" : " (" + listed + ")"};
}

std::vector<std::string> linesOf(const workfolder::TableChange& change) {
    const auto known = std::find_if(std::begin(kKnown), std::end(kKnown), [&](const Known& k) {
        return text::asciiLower(k.table) == text::asciiLower(change.table);
    });
    // Who is new and who is gone only where there is a before and an after.
    const Known* rule = known == std::end(kKnown) || !change.now || !change.next ? nullptr : known;
    const std::optional<TableRead> now =
        change.now ? std::optional(readTable(*change.now, rule)) : std::nullopt;
    const std::optional<TableRead> next =
        change.next ? std::optional(readTable(*change.next, rule)) : std::nullopt;
    // A new table reads "  AULAT: no estaba -> 5 filas"; a removed one ends in "se quita".
    std::vector<std::string> lines{"  " + change.table + ": " +
                                   (now ? rowsText(now->rows) : text::tr("no estaba")) + " -> " +
                                   (next ? rowsText(next->rows) : text::tr("se quita"))};
    if (rule) {
        // Added codes are those in the new table that the current one lacks, and gone codes the
        // reverse. The singular wording is used when a count is exactly 1.
        const auto [added, addedNames] = missingFrom(next->names, now->names);
        const auto [gone, goneNames] = missingFrom(now->names, next->names);
        lines.push_back("  " + text::tr(rule->title) + ": " +
                        (added == 1 ? text::tr("1 nuevo%1", {addedNames})
                                    : text::tr("%1 nuevos%2", {added, addedNames})) +
                        ", " +
                        (gone == 1 ? text::tr("1 que ya no está%1", {goneNames})
                                   : text::tr("%1 que ya no están%2", {gone, goneNames})));
    }
    return lines;
}

}  // namespace

std::vector<std::string> tableChangeLines(const std::vector<workfolder::TableChange>& changes) {
    if (changes.empty()) return {};
    // When none of the replaced tables existed before, there is nothing to compare, so one line
    // stands in for the per-table listing.
    if (std::none_of(changes.begin(), changes.end(), [](const workfolder::TableChange& c) { return c.now; }))
        return {text::tr(
            "Cambios: ninguna de estas tablas estaba en la carpeta de trabajo (primera conversión).")};
    std::vector<std::string> lines{
        text::tr("Cambios frente a las tablas sustituidas (filas antes -> después):")};
    for (const workfolder::TableChange& change : changes) {
        // A read failure on one table becomes a line naming the table and the error, and the
        // remaining tables are still compared.
        try {
            for (std::string& line : linesOf(change)) lines.push_back(std::move(line));
        } catch (const std::exception& unreadable) {
            lines.push_back("  " +
                            text::tr("%1: no se ha podido comparar: %2", {change.table, unreadable.what()}));
        }
    }
    return lines;
}

}  // namespace runs
