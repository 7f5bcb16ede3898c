// The check of the timetable sent to ITACA: what the report says of clashes and of assignments placed
// more or fewer times than their weekly periods. It only reads.
#include <algorithm>
#include <charconv>
#include <climits>
#include <functional>
#include <tuple>
#include <unordered_map>

#include "runs/interface_language.h"
#include "runs/lookups.h"
#include "schema/literals.h"
#include "schema/workspace_tables.h"
#include "text/translation.h"
#include "to_itaca/steps.h"

using text::AnsiString;

namespace to_itaca {
namespace {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF

using dbase::RecNo;
constexpr std::size_t kListed = 20;

// A name from a table's row: its name field, or its code when the name is empty.
std::string nameOf(const dbase::DbfTable& table, RecNo row, std::string_view name, std::string_view code) {
    const AnsiString text = table.text(row, name);
    return (text.empty() ? table.text(row, code) : text).toUtf8();
}

// Each row's place among the table's rows sorted by name (rows are numbered from 1).
std::vector<std::size_t> placesByName(const dbase::DbfTable& table, std::string_view name,
                                      std::string_view code) {
    std::vector<std::pair<std::string, RecNo>> names;
    for (RecNo row : table.rows()) names.emplace_back(nameOf(table, row, name, code), row);
    std::sort(names.begin(), names.end());
    std::vector<std::size_t> places(table.recordCount() + 1);
    for (std::size_t i = 0; i < names.size(); ++i) places[names[i].second] = i;
    return places;
}

// A session order as the number ITACA numbers sessions with; one that is no number goes last.
long long orderNumber(const AnsiString& order) {
    long long n = 0;
    const std::string& text = order.bytes();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc() && end == text.data() + text.size() ? n : LLONG_MAX;
}

std::string sessionText(const WrittenSession& s) {
    const auto& days = runs::interfaceLanguage() == runs::InterfaceLanguage::Valencian
                           ? schema::literals::kValencianDays
                           : schema::literals::kCastilianDays;
    const std::string day = s.day >= 1 && s.day <= 7 ? days[s.day - 1].toUtf8() : std::to_string(s.day);
    return text::tr("%1, sesión %2 (%3-%4)",
                    {day, s.session->order.toUtf8(), s.session->from.toUtf8(), s.session->to.toUtf8()});
}

// What a session is: its group, its subject or occupation and its teacher.
std::string whatIs(const ImportTables& t, const WrittenSession& s) {
    std::string text = s.group ? t.groups.text(*s.group, grupost::ABREV).toUtf8() + " " : "";
    text += nameOf(t.catalogue, s.subject, asignomt::NOMBRE, asignomt::COD);
    if (s.teacher) text += " (" + nameOf(t.teachers, *s.teacher, proft::NOMBRE, proft::ABREV) + ")";
    return text;
}

// What the report lists of a kind of finding: how many, and the first twenty, in order.
struct Listed {
    std::size_t count = 0;
    std::vector<std::string> first;
    void add(const std::function<std::string()>& line) {
        if (count++ < kListed) first.push_back(line());
    }
    // How many more findings would be listed: those after them are only counted.
    std::size_t room() const { return kListed - std::min(count, kListed); }
};

// "<heading>: N" and the first twenty lines, then how many more there are.
void appendListed(std::vector<std::string>& lines, std::string_view heading, const Listed& listed) {
    lines.push_back(text::tr(heading) + ": " + std::to_string(listed.count));
    for (const std::string& line : listed.first) lines.push_back("  " + line);
    if (listed.count > kListed) lines.push_back("  " + text::tr("... y %1 más", {listed.count - kListed}));
}

// Sessions by row, day and session, each place's in the order written. Rows are record numbers: the
// sessions are laid out by row in one pass, and only each row's few are sorted.
template <typename At>
void sortByPlace(std::vector<At>& at, std::size_t rows) {
    std::vector<std::size_t> start(rows + 2, 0);  // where each row's sessions start
    for (const At& a : at) ++start[a.row + 1];
    for (std::size_t row = 1; row < start.size(); ++row) start[row] += start[row - 1];
    std::vector<At> sorted(at.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (const At& a : at) sorted[next[a.row]++] = a;
    for (std::size_t row = 0; row + 1 < start.size(); ++row) {
        std::sort(sorted.begin() + start[row], sorted.begin() + start[row + 1], [](const At& a, const At& b) {
            return std::tuple(a.day, a.session, a.written) < std::tuple(b.day, b.session, b.written);
        });
    }
    at = std::move(sorted);
}

// A teacher, group or room at more than one session of one day and session order: teachers, then groups,
// then rooms, each by name, day and session.
Listed clashes(const ImportContext& run) {
    const ImportTables& t = run.tables;
    struct Kind {
        std::string_view title;
        std::optional<RecNo> WrittenSession::*row;
        const dbase::DbfTable& table;
        std::string_view name, code;
    };
    const Kind kinds[] = {
        {text::translatable("Docente %1, %2, %3 veces:"), &WrittenSession::teacher, t.teachers, proft::NOMBRE,
         proft::ABREV},
        {text::translatable("Grupo %1, %2, %3 veces:"), &WrittenSession::group, t.groups, grupost::DESCRIP,
         grupost::ABREV},
        {text::translatable("Aula %1, %2, %3 veces:"), &WrittenSession::room, t.rooms, aulat::NOMBRE,
         aulat::ABREV},
    };
    Listed found;
    for (const Kind& kind : kinds) {
        // The sessions of each teacher (group, room) side by side, by day and session of the grid, each
        // in the order written.
        struct At {
            RecNo row;
            long long day;
            const Session* session;
            const WrittenSession* written;
            auto key() const { return std::tuple(row, day, session); }
        };
        std::vector<At> at;
        at.reserve(run.written.size());
        for (const WrittenSession& s : run.written) {
            if (const std::optional<RecNo> row = s.*kind.row) at.push_back({*row, s.day, s.session, &s});
        }
        sortByPlace(at, kind.table.recordCount());
        // Those found twice or more, by name, day and session order.
        const std::vector<std::size_t> places = placesByName(kind.table, kind.name, kind.code);
        using Where = std::tuple<std::size_t, long long, long long, const WrittenSession*>;
        std::vector<std::tuple<Where, std::vector<At>::const_iterator, std::vector<At>::const_iterator>>
            twice;
        for (auto first = at.cbegin(); first != at.cend();) {
            const auto end =
                std::find_if(first, at.cend(), [&](const At& a) { return a.key() != first->key(); });
            if (end - first > 1) {
                twice.emplace_back(
                    Where{places[first->row], first->day, orderNumber(first->session->order), first->written},
                    first, end);
            }
            first = end;
        }
        // Only those the report lists are put in order (no two have the same place: each has its own
        // first session).
        std::partial_sort(twice.begin(), twice.begin() + std::min(twice.size(), found.room()), twice.end(),
                          [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
        for (const auto& [where, first, end] : twice) {
            found.add([&, &first = first, &end = end] {
                std::string line = text::tr(kind.title, {nameOf(kind.table, first->row, kind.name, kind.code),
                                                         sessionText(*first->written), end - first});
                for (auto a = first; a != end; ++a)
                    line += (a == first ? " " : "; ") + whatIs(t, *a->written);
                return line;
            });
        }
    }
    return found;
}

// The class assignments of ASIGT (those with a group) whose placed sessions differ from their HORAS, by
// group, subject and teacher as SOLUC names them: those placed fewer times, and those placed more.
std::pair<Listed, Listed> assignmentsOffTheirHours(const ImportContext& run) {
    const ImportTables& t = run.tables;
    // By group, subject and teacher codes as stored, each ended by a unit separator. One key is made
    // over and over in the same string.
    std::string made;
    const auto key = [&made](const AnsiString& group, const AnsiString& subject,
                             const AnsiString& teacher) -> const std::string& {
        made.clear();
        for (const AnsiString* code : {&group, &subject, &teacher}) (made += code->bytes()) += '\x1f';
        return made;
    };
    struct Assignment {
        double hours = 0;
        std::size_t placed = 0;
    };
    std::unordered_map<std::string, Assignment> assignments;
    const dbase::DbfTable& a = t.assignments;
    const auto cgrup = a.column(asigt::CGRUP), casig = a.column(asigt::CASIG), cprof = a.column(asigt::CPROF),
               horas = a.column(asigt::HORAS);
    for (RecNo row : a.rows()) {
        const AnsiString group = a.text(row, cgrup);
        if (group.empty()) continue;  // a task assignment
        assignments[key(group, a.text(row, casig), a.text(row, cprof))].hours += a.number(row, horas);
    }
    const auto codgrupo = t.soluc.column(soluc::CODGRUPO), asig = t.soluc.column(soluc::ASIG),
               prof = t.soluc.column(soluc::PROF);
    for (const WrittenSession& s : run.written) {
        if (!s.group) continue;
        const auto found = assignments.find(
            key(t.soluc.text(s.soluc, codgrupo), t.soluc.text(s.soluc, asig), t.soluc.text(s.soluc, prof)));
        if (found != assignments.end()) ++found->second.placed;
    }
    std::vector<std::pair<std::string, Assignment>> off;  // listed by their codes
    for (const auto& [codes, placed] : assignments) {
        if (static_cast<double>(placed.placed) != placed.hours) off.emplace_back(codes, placed);
    }
    std::sort(off.begin(), off.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Listed fewer, more;
    for (const auto& [codes, placed] : off) {
        (static_cast<double>(placed.placed) < placed.hours ? fewer : more)
            .add([&, &codes = codes, &placed = placed] {
                const std::size_t one = codes.find('\x1f'), two = codes.find('\x1f', one + 1);
                const AnsiString group(codes.substr(0, one)), subject(codes.substr(one + 1, two - one - 1)),
                    teacher(codes.substr(two + 1, codes.size() - two - 2));
                const auto subjectRow = runs::lookupNonEmpty(t.catalogue, {{asignomt::COD, subject}});
                const auto teacherRow = runs::lookupNonEmpty(t.teachers, {{proft::ABREV, teacher}});
                return text::tr(
                    "%1, %2, %3: %4 de %5",
                    {group.toUtf8(),
                     subjectRow ? nameOf(t.catalogue, *subjectRow, asignomt::NOMBRE, asignomt::COD)
                                : subject.toUtf8(),
                     teacherRow        ? nameOf(t.teachers, *teacherRow, proft::NOMBRE, proft::ABREV)
                     : teacher.empty() ? text::tr("sin docente")
                                       : teacher.toUtf8(),
                     placed.placed, dbase::numberText(placed.hours)});
            });
    }
    return {fewer, more};
}

}  // namespace

std::vector<std::string> CheckTimetable(const ImportContext& run) {
    std::vector<std::string> lines;
    const Listed found = clashes(run);
    if (found.count == 0) {
        lines.push_back(text::tr("Sin choques"));
    } else {
        appendListed(lines, text::translatable("Posibles choques"), found);
    }
    const auto [fewer, more] = assignmentsOffTheirHours(run);
    appendListed(lines, text::translatable("Asignaciones de clase colocadas menos veces que sus HORAS"),
                 fewer);
    appendListed(lines, text::translatable("Asignaciones de clase colocadas más veces que sus HORAS"), more);
    return lines;
}

}  // namespace to_itaca
