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
// a class assignment never receives an occupation's periods, whatever its subject's code. Each counts
// its lines, and writes them as its periods once every line is in.
class TaskAssignments {
public:
    explicit TaskAssignments(DbfTable& assignments) : assignments_(assignments) {}
    // Counts the line in the task assignment of the teacher and occupation; false when there is none.
    bool count(const AnsiString& teacher, const AnsiString& occupation) {
        const auto it = tasks_.find(key(teacher, occupation));
        if (it == tasks_.end()) return false;
        ++it->second.periods;
        return true;
    }
    // The appended row of the teacher and occupation, with its first line.
    void add(const AnsiString& teacher, const AnsiString& occupation, RecNo row) {
        tasks_.emplace(key(teacher, occupation), Task{row, 1});
    }
    void writePeriods() {
        for (const auto& [key, task] : tasks_) assignments_.setNumber(task.row, asigt::HORAS, task.periods);
    }

private:
    struct Task {
        RecNo row;
        unsigned periods;
    };
    std::pair<AnsiString, AnsiString> key(const AnsiString& teacher, const AnsiString& occupation) const {
        return {assignments_.asStored(asigt::CPROF, teacher),
                assignments_.asStored(asigt::ASIG_ITACA, occupation)};
    }
    DbfTable& assignments_;
    std::map<std::pair<AnsiString, AnsiString>, Task> tasks_;
};

// Writes every row's session pattern from its periods.
void writeSessionPatterns(DbfTable& assignments) {
    const auto HORAS = assignments.column(asigt::HORAS), SESIONES = assignments.column(asigt::SESIONES);
    for (RecNo row : assignments.rows()) {
        const auto periods = static_cast<int>(std::ceil(assignments.number(row, HORAS)));
        assignments.setText(row, SESIONES, AnsiString(sessionPattern(periods)));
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

        if (tasks.count(teacherCode, occupation)) continue;
        const RecNo row = assignments.append();
        assignments.setText(row, asigt::CASIG, taskCode);
        assignments.setText(row, asigt::CPROF, teacherCode);
        assignments.setText(row, asigt::CTAREA, taskCode);
        run.writeCode(assignments, row, asigt::ASIG_ITACA, occupation);
        tasks.add(teacherCode, occupation, row);
    }
    tasks.writePeriods();
    writeSessionPatterns(assignments);
    teachers.close();
    assignments.close();
    catalogue.close();
}

}  // namespace to_timetable
