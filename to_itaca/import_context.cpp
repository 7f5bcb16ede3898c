/*
 * Holds the steps both section writers share. writeSection walks SOLUC in table order and passes
 * each placed row of the wanted kind to its callback. The callback calls sessionToWrite, which
 * counts the row and finds its DIASHORAST session through lookupSession, and then startSession and
 * itacaCode for the element's attributes. lookupSession, startSession and itacaCode each keep
 * their results in a map of the ImportContext, so a session, a start or a code is worked out once
 * per run however many rows name it, and the pointers and references they return stay valid for
 * the run.
 */
#include "to_itaca/import_context.h"

#include "runs/lookups.h"
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "text/translation.h"

using text::AnsiString;

namespace to_itaca {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF

void writeSection(ImportContext& run, std::string_view element, SolucRow kind, runs::Tally& rows,
                  const std::function<void(dbase::RecNo, const Placement&)>& write) {
    run.document.startElement(element);
    const dbase::DbfTable& t = run.tables.soluc;
    const auto ASIG = t.column(soluc::ASIG), TAREA = t.column(soluc::TAREA), DIA = t.column(soluc::DIA),
               HORA = t.column(soluc::HORA);
    for (dbase::RecNo row : t.rows()) {
        // A row is an occupation exactly when its ASIG text equals its TAREA. Both kinds use the
        // same test, so each SOLUC row goes to one section only.
        const bool occupation = t.sameText(row, ASIG, TAREA);
        if (occupation != (kind == SolucRow::Occupation)) continue;
        const long long day = t.integer(row, DIA);
        // HORA is not read for a row with no day.
        const Placement placed{day, day != 0 ? t.number(row, HORA) : 0};
        // Counted here, before the callback runs, so the section's tally gets one entry for each
        // unplaced row.
        if (!placed.placed()) {
            rows.add(text::translatable("sin colocar (DIA u HORA vacíos)"));
            continue;
        }
        write(row, placed);
    }
    run.document.endElement();
}

const Session* sessionToWrite(ImportContext& run, const Placement& placed, runs::Tally& rows) {
    // Each placed row reaching this call is counted exactly once here, as written or as passed
    // over.
    const Session* session = lookupSession(run, placed.hour);
    rows.add(session ? text::translatable("escritas")
                     : text::translatable("pasadas por alto, su hora no está en DIASHORAST"));
    return session;
}

AnsiString dayLetter(long long day) {
    static const char* const letters[] = {"L", "M", "X", "J", "V", "S", "D"};
    // Day 3 gives "X"; 0, 8 or a negative day give an empty text instead of an index outside
    // letters.
    return day >= 1 && day <= 7 ? AnsiString(letters[day - 1]) : AnsiString();
}

const Session* lookupSession(ImportContext& run, double hour) {
    // try_emplace stores an empty optional the first time an hour is asked for. An hour DIASHORAST
    // lacks is therefore searched only once, and later calls return nullptr straight from the map.
    auto [it, first] = run.sessions.try_emplace(hour);
    if (first) {
        const dbase::DbfTable& grid = run.tables.grid;
        if (const auto found =
                runs::lookupNonEmpty(grid, {{diashorast::HORA, AnsiString(dbase::numberText(hour))}})) {
            it->second =
                Session{grid.text(*found, diashorast::SESION_ORDEN), grid.text(*found, diashorast::HORADESDE),
                        grid.text(*found, diashorast::HORAHASTA)};
        }
    }
    return it->second ? &*it->second : nullptr;
}

void startSession(ImportContext& run, std::string_view name, const Placement& placed,
                  const Session& session) {
    namespace sesion = schema::centre::sesion_horario;
    // Keyed by day and the session's address. The address is stable because sessions live as nodes
    // of run.sessions, so every element of the same day and session reuses one attribute set,
    // filled with its five attributes only on first use.
    auto [it, first] = run.sessionStarts.try_emplace({placed.day, &session});
    xml::XmlRootWriter::Attributes& start = it->second;
    if (first) {
        start.add(sesion::plantilla, run.templateCode);
        start.add(sesion::dia_semana, dayLetter(placed.day));
        start.add(sesion::sesion_orden, session.order);
        start.add(sesion::hora_desde, session.from);
        start.add(sesion::hora_hasta, session.to);
    }
    run.document.startElement(name);
    run.document.attributes(start);
}

const AnsiString& itacaCode(ImportContext& run, const dbase::DbfTable& table, dbase::RecNo row,
                            std::string_view field, const CodesOfAKind& kind) {
    // The key includes the table's address and the kind, so one row's field asked for two kinds is
    // restored separately for each.
    auto [it, first] = run.restored.try_emplace({&table, row, field, &kind});
    ImportContext::Restored& code = it->second;
    if (first) {
        const AnsiString stored = table.text(row, field);
        code.code = kind.restore(stored, table.width(field));
        // A code counts as cut when restore gives back a text other than the stored one.
        code.wasCut = code.code != stored;
    }
    // Incremented on every call, cached or not, so restoredCodes counts each attribute written
    // with a restored code, not each distinct code.
    if (code.wasCut) ++run.restoredCodes;
    return code.code;
}

// Lists class rows first, then occupation rows, each tally's lines indented by two spaces, and
// last the restored-code count filled into %1.
std::vector<std::string> ImportContext::reportLines() const {
    std::vector<std::string> lines{text::tr("Filas de clase de SOLUC (a horario_grupo):")};
    classRows.appendLines(lines, "  ", text::translatable("ninguna"));
    lines.push_back(text::tr("Filas de ocupación de SOLUC (a horario_ocupacion):"));
    occupationRows.appendLines(lines, "  ", text::translatable("ninguna"));
    lines.push_back(
        text::tr("Códigos de ITACA escritos enteros que las tablas guardaban cortados: %1", {restoredCodes}));
    return lines;
}

}  // namespace to_itaca
