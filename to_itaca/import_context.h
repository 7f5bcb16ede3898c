// What importar's two section writers and its check share: the open tables, the centre document's
// codes, and the row tests and lookups every SOLUC row goes through.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include "dbase/dbf.h"
#include "runs/tally.h"
#include "to_itaca/itaca_codes.h"
#include "xml/xml.h"

namespace to_itaca {

// The eight tables, opened in this order and closed in the same order.
struct ImportTables {
    dbase::DbfTable soluc, groups, courses, teachers, rooms, catalogue, grid, assignments;
};

// A row of DIASHORAST found by a SOLUC row's hour.
struct Session {
    text::AnsiString order, from, to;
};
// A session written to the import document, for the check of the timetable: the SOLUC row, its day and
// session, and the rows its codes found (the subject or occupation in ASIGNOMT; a group, teacher or room
// not found, or not asked for, is nullopt).
struct WrittenSession {
    dbase::RecNo soluc;
    long long day;
    const Session* session;
    dbase::RecNo subject;
    std::optional<dbase::RecNo> group, teacher, room;
};

struct ImportContext {
    ImportTables& tables;
    const ItacaCodes& codes;
    const text::AnsiString& templateCode;
    xml::XmlRootWriter& document;  // the import document, written inside its root as the run goes

    // What the run's report says of it: the SOLUC rows of each kind by what became of them, and how many
    // codes were written whole that a table had cut.
    runs::Tally classRows, occupationRows;
    std::size_t restoredCodes = 0;
    std::vector<std::string> reportLines() const;

    // The ITACA codes already given back, by table, row, field and kind: SOLUC names the same few
    // hundred rows tens of thousands of times. The kind is part of the key: one catalogue row can be
    // written as a subject and as an occupation, and a cut code may be whole among one and not the other.
    struct CodeOf {
        const dbase::DbfTable* table;
        dbase::RecNo row;
        std::string_view field;  // a name constant of the schema: it outlives the run
        const CodesOfAKind* kind;
        bool operator==(const CodeOf&) const = default;
    };
    struct CodeOfHash {
        std::size_t operator()(const CodeOf& c) const {
            return std::hash<const void*>()(c.table) ^ (c.row * 0x9E3779B97F4A7C15u) ^
                   (c.field.size() << 48) ^ (std::hash<const void*>()(c.kind) << 1);
        }
    };
    struct Restored {
        text::AnsiString code;
        bool wasCut;
    };
    std::unordered_map<CodeOf, Restored, CodeOfHash> restored = {};
    // The attributes that start a session's element, by day and session, made once.
    std::map<std::pair<long long, const Session*>, xml::XmlRootWriter::Attributes> sessionStarts = {};
    // The sessions of DIASHORAST by SOLUC's HORA, as found (a node's place never changes).
    std::unordered_map<double, std::optional<Session>> sessions = {};
    // Every session written, class sessions first.
    std::vector<WrittenSession> written = {};
};

// Where SOLUC placed a row: its DIA and HORA (an empty one reads as 0). A placed row has both other than 0.
struct Placement {
    long long day;
    double hour;
    bool placed() const { return day != 0 && hour != 0; }
};
// "L" to "D" for days 1 to 7; empty for any other day.
text::AnsiString dayLetter(long long day);

// The row of DIASHORAST a SOLUC row's hour names, found by HORA's text form (dbase::numberText) in
// DIASHORAST's HORA; nullptr when there is none.
const Session* lookupSession(ImportContext& run, double hour);

// The two kinds of SOLUC rows: an occupation row names its task as its subject (ASIG equal to TAREA).
enum class SolucRow { Class, Occupation };
// A section of the import document: its element, and in it what `write` writes for each row of SOLUC of
// one kind, in table order, with its placement; a row that is not placed is counted in `rows` and passed
// over.
void writeSection(ImportContext& run, std::string_view element, SolucRow kind, runs::Tally& rows,
                  const std::function<void(dbase::RecNo, const Placement&)>& write);
// The session of a placed row, the row counted as written; nullptr, the row counted as passed over, when
// DIASHORAST does not have its hour.
const Session* sessionToWrite(ImportContext& run, const Placement& placed, runs::Tally& rows);

// Starts an element of the current section named `name`, with the five attributes both sections begin
// with: the template, the day letter and the session's order and times. The caller adds its own and ends it.
void startSession(ImportContext& run, std::string_view name, const Placement& placed, const Session& session);

// A field's text, with an ITACA code of `kind` that the field had to cut given back whole (and counted).
// `field` is one of the schema's name constants.
const text::AnsiString& itacaCode(ImportContext& run, const dbase::DbfTable& table, dbase::RecNo row,
                                  std::string_view field, const CodesOfAKind& kind);

}  // namespace to_itaca
