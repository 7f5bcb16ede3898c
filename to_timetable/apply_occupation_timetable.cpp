#include <cmath>
#include <map>
#include <utility>

#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "text/translation.h"
#include "to_timetable/session_pattern.h"
#include "to_timetable/step_helpers.h"
#include "to_timetable/steps.h"

using text::AnsiString;

namespace to_timetable {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF
namespace {

namespace horario_ocupacion = schema::centre::horario_ocupacion;
using dbase::DbfTable;
using dbase::RecNo;

// The task assignments this step appended, by teacher code and occupation code as ASIGT stores them:
// a class assignment never receives an occupation's periods, whatever its subject's code.
class TaskAssignments {
public:
    explicit TaskAssignments(const DbfTable& assignments) : assignments_(assignments) {}
    std::optional<RecNo> find(const AnsiString& teacher, const AnsiString& occupation) const {
        const auto it = rows_.find(key(teacher, occupation));
        return it == rows_.end() ? std::nullopt : std::optional<RecNo>(it->second);
    }
    void add(const AnsiString& teacher, const AnsiString& occupation, RecNo row) {
        rows_.emplace(key(teacher, occupation), row);
    }

private:
    std::pair<AnsiString, AnsiString> key(const AnsiString& teacher, const AnsiString& occupation) const {
        return {assignments_.asStored(asigt::CPROF, teacher),
                assignments_.asStored(asigt::ASIG_ITACA, occupation)};
    }
    const DbfTable& assignments_;
    std::map<std::pair<AnsiString, AnsiString>, RecNo> rows_;
};

// Writes every row's session pattern from its periods.
void writeSessionPatterns(DbfTable& assignments) {
    for (RecNo row : assignments.rows()) {
        const auto periods = static_cast<int>(std::ceil(assignments.number(row, asigt::HORAS)));
        assignments.setText(row, asigt::SESIONES, AnsiString(sessionPattern(periods)));
    }
}

}  // namespace

void ApplyOccupationTimetable(ConversionContext& run) {
    DbfTable catalogue = run.workspace.open(schema::tables::ASIGNOMT().name);
    DbfTable assignments = run.workspace.open(schema::tables::ASIGT().name);
    DbfTable teachers = run.workspace.open(schema::tables::PROFT().name);
    TaskAssignments tasks(assignments);
    RememberedLookups taskCodes, teacherCodes;
    const auto lines = run.document.select(horario_ocupacion::path);
    if (!lines.empty()) run.occupationLines.add(text::translatable("leídas"), lines.size());
    for (const auto& line : lines) {
        if (run.singleTemplate && line.attribute(horario_ocupacion::plantilla) != run.state.templateCode) {
            run.occupationLines.add(text::translatable("pasadas por alto, de otra plantilla"));
            continue;
        }
        const AnsiString occupation = line.attribute(horario_ocupacion::ocupacion);
        // Only task rows: a subject that shares the occupation's ITACA code is another thing.
        const auto& task = taskCodes.get(
            line, horario_ocupacion::ocupacion, [&](const AnsiString& code) -> std::optional<AnsiString> {
                const auto row = runs::lookupNonEmpty(
                    catalogue, {{asignomt::ABREV_ITACA, code}, {asignomt::ESTAREA, AnsiString("T")}});
                if (!row) return std::nullopt;
                return catalogue.text(*row, asignomt::COD);
            });
        const AnsiString taskCode = task.value_or(AnsiString());
        const auto& teacher = teacherCodes.get(line, horario_ocupacion::docente, [&](const auto& dni) {
            return codeOf(teachers, proft::DNI, dni, proft::ABREV);
        });
        const AnsiString teacherCode = teacher.value_or(AnsiString());
        if (!task)
            run.occupationLines.add(
                text::translatable("contadas sin tarea (su ocupación no está en ASIGNOMT)"));
        if (!teacher)
            run.occupationLines.add(
                text::translatable("contadas sin profesor (su docente no está en PROFT)"));

        if (const auto row = tasks.find(teacherCode, occupation)) {
            assignments.setNumber(*row, asigt::HORAS, assignments.number(*row, asigt::HORAS) + 1);
            continue;
        }
        const RecNo row = assignments.append();
        assignments.setText(row, asigt::CASIG, taskCode);
        assignments.setText(row, asigt::CPROF, teacherCode);
        assignments.setNumber(row, asigt::HORAS, 1);
        assignments.setText(row, asigt::CTAREA, taskCode);
        run.writeCode(assignments, row, asigt::ASIG_ITACA, occupation);
        tasks.add(teacherCode, occupation, row);
    }
    writeSessionPatterns(assignments);
    teachers.close();
    assignments.close();
    catalogue.close();
}

}  // namespace to_timetable
