#include <array>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "schema/centre_document.h"
#include "schema/literals.h"
#include "schema/workspace_tables.h"
#include "to_timetable/step_helpers.h"
#include "to_timetable/steps.h"

using text::AnsiString;

namespace to_timetable {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF
namespace {

namespace contenido = schema::centre::contenido;
namespace literals = schema::literals;

// The subject's COD: found by its ITACA code, or failing that by its name, in Castilian only for exactly
// "CASTELLANO" and in Valencian only for exactly "VALENCIÁ".
AnsiString subjectCode(const dbase::DbfTable& catalogue, const xml::XmlElement& subject,
                       const AnsiString& language) {
    auto found =
        runs::lookupNonEmpty(catalogue, {{asignomt::ABREV_ITACA, subject.attribute(contenido::codigo)}});
    if (!found && language == literals::kCastellano) {
        found =
            runs::lookupNonEmpty(catalogue, {{asignomt::NOMBRE, subject.attribute(contenido::nombre_cas)}});
    }
    if (!found && language == literals::kValencia) {
        found =
            runs::lookupNonEmpty(catalogue, {{asignomt::NOMBRE, subject.attribute(contenido::nombre_val)}});
    }
    return found ? catalogue.text(*found, asignomt::COD) : AnsiString();
}

// The fields an assignment row copies from its group's row, under the same names.
constexpr Field kCopied[] = {grupost::TURNO, grupost::NIVEL, grupost::CURSO, grupost::GRUPO, grupost::CLAVE};

// What an assignment row takes from its group's row, read once: a group's row goes into an assignment row
// for every subject of its course.
struct GroupTexts {
    AnsiString code;                                    // ABREV, as CGRUP
    std::array<AnsiString, std::size(kCopied)> copied;  // the kCopied fields
};

// The groups of each course, in table order, by the course code as CLAVECURSO stores it.
std::map<AnsiString, std::vector<GroupTexts>> groupsByCourse(const dbase::DbfTable& groups) {
    std::map<AnsiString, std::vector<GroupTexts>> byCourse;
    for (dbase::RecNo g : groups.rows()) {
        GroupTexts& group = byCourse[groups.text(g, grupost::CLAVECURSO)].emplace_back();
        group.code = groups.text(g, grupost::ABREV);
        for (std::size_t i = 0; i < std::size(kCopied); ++i) group.copied[i] = groups.text(g, kCopied[i]);
    }
    return byCourse;
}

}  // namespace

void BuildAssignments(ConversionContext& run) {
    dbase::DbfTable assignments = run.workspace.create(schema::tables::ASIGT());
    dbase::DbfTable groups = run.workspace.open(schema::tables::GRUPOST().name);
    dbase::DbfTable catalogue = run.workspace.open(schema::tables::ASIGNOMT().name);
    const auto courses = groupsByCourse(groups);
    std::vector<dbase::DbfTable::Column> copied;
    for (Field field : kCopied) copied.push_back(assignments.column(field));
    const auto CASIG = assignments.column(asigt::CASIG), CGRUP = assignments.column(asigt::CGRUP),
               CAULA = assignments.column(asigt::CAULA), HORAS = assignments.column(asigt::HORAS),
               SESIONES = assignments.column(asigt::SESIONES), CTAREA = assignments.column(asigt::CTAREA);
    for (const auto& subject : run.document.select(contenido::path)) {
        const AnsiString course = subject.attribute(contenido::curso);
        const AnsiString code = subjectCode(catalogue, subject, run.state.languageChoice);
        if (code.empty() || course.empty()) continue;
        const auto groupsOfCourse = courses.find(groups.asStored(grupost::CLAVECURSO, course));
        if (groupsOfCourse == courses.end()) continue;
        const AnsiString itacaCode = subject.attribute(contenido::codigo);
        // What the rows of the subject share is written in the first, which the others copy.
        std::optional<dbase::RecNo> first;
        for (const GroupTexts& group : groupsOfCourse->second) {
            const dbase::RecNo row = first ? assignments.appendCopy(*first) : assignments.append();
            if (!first) {
                first = row;
                assignments.setText(row, CASIG, code);
                assignments.setText(row, CAULA, AnsiString());
                assignments.setNumber(row, HORAS, 4);
                assignments.setText(row, SESIONES, asigt::kClassSessions);
                run.writeCode(assignments, row, asigt::CLAVECURSO, course);
                assignments.setText(row, CTAREA, asigt::kClassTask);
                run.writeCode(assignments, row, asigt::ASIG_ITACA, itacaCode);
            }
            assignments.setText(row, CGRUP, group.code);
            for (std::size_t i = 0; i < copied.size(); ++i)
                assignments.setText(row, copied[i], group.copied[i]);
        }
    }
    catalogue.close();
    groups.close();
    assignments.close();
}

}  // namespace to_timetable
