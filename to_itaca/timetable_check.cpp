// The check of the timetable sent to ITACA: what the report says of clashes and of assignments placed
// more or fewer times than their weekly periods. It only reads.
#include <algorithm>
#include <map>
#include <tuple>

#include "runs/lookups.h"
#include "schema/literals.h"
#include "schema/workspace_tables.h"
#include "to_itaca/export_context.h"

namespace to_itaca {
namespace {

using namespace formats::fields;  // the tables and their fields: asigt::CPROF

using formats::RecNo;
constexpr std::size_t kListed = 20;

// A name from a table's row: its name field, or its code when the name is empty.
std::string nameOf(const formats::DbfTable& table, RecNo row, std::string_view name, std::string_view code) {
    const AnsiString text = table.text(row, name);
    return (text.empty() ? table.text(row, code) : text).toUtf8();
}

std::string sessionText(const WrittenSession& s) {
    const std::string day = s.day >= 1 && s.day <= 7 ? formats::literals::kCastilianDays[s.day - 1].toUtf8()
                                                     : std::to_string(s.day);
    return day + ", sesión " + s.session->order.toUtf8() + " (" + s.session->from.toUtf8() + "-" +
           s.session->to.toUtf8() + ")";
}

// What a session is: its group, its subject or occupation and its teacher.
std::string whatIs(const ExportTables& t, const WrittenSession& s) {
    std::string text = s.group ? t.groups.text(*s.group, grupost::ABREV).toUtf8() + " " : "";
    text += nameOf(t.catalogue, s.subject, asignomt::NOMBRE, asignomt::COD);
    if (s.teacher) text += " (" + nameOf(t.teachers, *s.teacher, proft::NOMBRE, proft::ABREV) + ")";
    return text;
}

// "<heading>: N" and the first twenty lines, then how many more there are.
void appendListed(std::vector<std::string>& lines, const std::string& heading,
                  const std::vector<std::string>& listed) {
    lines.push_back(heading + ": " + std::to_string(listed.size()));
    for (std::size_t i = 0; i < std::min(listed.size(), kListed); ++i) lines.push_back("  " + listed[i]);
    if (listed.size() > kListed)
        lines.push_back("  ... y " + std::to_string(listed.size() - kListed) + " más");
}

// A teacher, group or room at more than one session of one day and session order: teachers, then groups,
// then rooms, each by name, day and session.
std::vector<std::string> clashes(const ExportContext& run) {
    const ExportTables& t = run.tables;
    struct Kind {
        const char* title;
        std::optional<RecNo> WrittenSession::*row;
        const formats::DbfTable& table;
        std::string_view name, code;
    };
    const Kind kinds[] = {
        {"Docente", &WrittenSession::teacher, t.teachers, proft::NOMBRE, proft::ABREV},
        {"Grupo", &WrittenSession::group, t.groups, grupost::DESCRIP, grupost::ABREV},
        {"Aula", &WrittenSession::room, t.rooms, aulat::NOMBRE, aulat::ABREV},
    };
    std::vector<std::string> found;
    for (const Kind& kind : kinds) {
        // By name, day and session order (a number, as ITACA numbers sessions), then by row.
        using Where = std::tuple<std::string, long long, std::size_t, std::string, RecNo>;
        std::map<Where, std::vector<const WrittenSession*>> at;
        for (const WrittenSession& s : run.written) {
            if (const std::optional<RecNo> row = s.*kind.row) {
                const std::string order = s.session->order.toUtf8();
                at[{nameOf(kind.table, *row, kind.name, kind.code), s.day, order.size(), order, *row}]
                    .push_back(&s);
            }
        }
        for (const auto& [where, sessions] : at) {
            if (sessions.size() < 2) continue;
            std::string line = std::string(kind.title) + " " + std::get<0>(where) + ", " +
                               sessionText(*sessions.front()) + ", " + std::to_string(sessions.size()) +
                               " veces:";
            for (std::size_t i = 0; i < sessions.size(); ++i)
                line += (i ? "; " : " ") + whatIs(t, *sessions[i]);
            found.push_back(line);
        }
    }
    return found;
}

// The class assignments of ASIGT (those with a group) whose placed sessions differ from their HORAS, by
// group, subject and teacher as SOLUC names them: those placed fewer times, and those placed more.
std::pair<std::vector<std::string>, std::vector<std::string>> assignmentsOffTheirHours(
    const ExportContext& run) {
    const ExportTables& t = run.tables;
    using Key = std::tuple<std::string, std::string, std::string>;  // group, subject, teacher codes (stored)
    struct Assignment {
        double hours = 0;
        std::size_t placed = 0;
    };
    std::map<Key, Assignment> assignments;
    for (RecNo row : t.assignments.rows()) {
        const AnsiString group = t.assignments.text(row, asigt::CGRUP);
        if (group.empty()) continue;  // a task assignment
        assignments[{group.bytes(), t.assignments.text(row, asigt::CASIG).bytes(),
                     t.assignments.text(row, asigt::CPROF).bytes()}]
            .hours += t.assignments.number(row, asigt::HORAS);
    }
    for (const WrittenSession& s : run.written) {
        if (!s.group) continue;
        const auto found = assignments.find({t.soluc.text(s.soluc, soluc::CODGRUPO).bytes(),
                                             t.soluc.text(s.soluc, soluc::ASIG).bytes(),
                                             t.soluc.text(s.soluc, soluc::PROF).bytes()});
        if (found != assignments.end()) ++found->second.placed;
    }
    std::vector<std::string> fewer, more;
    for (const auto& [key, a] : assignments) {
        const auto& [group, subject, teacher] = key;
        if (static_cast<double>(a.placed) == a.hours) continue;
        const auto subjectRow = runs::lookupNonEmpty(t.catalogue, {{asignomt::COD, AnsiString(subject)}});
        const auto teacherRow = runs::lookupNonEmpty(t.teachers, {{proft::ABREV, AnsiString(teacher)}});
        const std::string line =
            AnsiString(group).toUtf8() + ", " +
            (subjectRow ? nameOf(t.catalogue, *subjectRow, asignomt::NOMBRE, asignomt::COD)
                        : AnsiString(subject).toUtf8()) +
            ", " +
            (teacherRow        ? nameOf(t.teachers, *teacherRow, proft::NOMBRE, proft::ABREV)
             : teacher.empty() ? std::string("sin docente")
                               : AnsiString(teacher).toUtf8()) +
            ": " + std::to_string(a.placed) + " de " + formats::numberText(a.hours);
        (static_cast<double>(a.placed) < a.hours ? fewer : more).push_back(line);
    }
    return {fewer, more};
}

}  // namespace

std::vector<std::string> CheckTimetable(const ExportContext& run) {
    std::vector<std::string> lines;
    const std::vector<std::string> found = clashes(run);
    if (found.empty()) {
        lines.push_back("Sin choques");
    } else {
        appendListed(lines, "Posibles choques", found);
    }
    const auto [fewer, more] = assignmentsOffTheirHours(run);
    appendListed(lines, "Asignaciones de clase colocadas menos veces que sus HORAS", fewer);
    appendListed(lines, "Asignaciones de clase colocadas más veces que sus HORAS", more);
    return lines;
}

}  // namespace to_itaca
