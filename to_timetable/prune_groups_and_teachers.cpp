/*
 * Removes, after a run that used a single template, the groups and teachers that no class
 * assignment names. All three tables are opened together. Each removal deletes the rows whose
 * ABREV no assignment holds, then packs and closes that table; the assignments table is closed
 * last.
 */
#include "runs/messages.h"
#include "schema/workspace_tables.h"
#include "to_timetable/steps.h"

using text::AnsiString;

namespace to_timetable {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF
namespace {

using dbase::DbfTable;
using dbase::RecNo;

bool hasAssignment(const DbfTable& assignments, Field field, const AnsiString& code) {
    return assignments.locate({{field, code}}).has_value();
}

std::optional<RecNo> firstGroupWithoutAssignment(const DbfTable& groups, const DbfTable& assignments) {
    for (RecNo g : groups.rows()) {
        if (!hasAssignment(assignments, asigt::CGRUP, groups.text(g, grupost::ABREV))) return g;
    }
    return std::nullopt;
}

// Deletes the rows whose code (ABREV) no assignment holds in `field`, then packs and closes the table.
void removeWithoutAssignment(DbfTable& table, Field code, const DbfTable& assignments, Field field) {
    for (RecNo row : table.rows()) {
        if (!hasAssignment(assignments, field, table.text(row, code))) table.remove(row);
    }
    table.pack();
    table.close();
}

}  // namespace

void PruneGroupsAndTeachers(ConversionContext& run) {
    // With no single template the step changes nothing and opens no table.
    if (!run.singleTemplate) return;
    DbfTable assignments = run.workspace.open(schema::tables::ASIGT().name);
    DbfTable teachers = run.workspace.open(schema::tables::PROFT().name);
    DbfTable groups = run.workspace.open(schema::tables::GRUPOST().name);
    // The question is asked only when some group has no assignment. When every group has one,
    // teachers are still pruned without asking. A "no" closes all three tables unchanged.
    if (firstGroupWithoutAssignment(groups, assignments) &&
        !run.ask(runs::Question::RemoveWithoutClass, runs::messages::removeWithoutClassQuestion())) {
        groups.close();
        teachers.close();
        assignments.close();
        return;
    }
    removeWithoutAssignment(groups, grupost::ABREV, assignments, asigt::CGRUP);
    removeWithoutAssignment(teachers, proft::ABREV, assignments, asigt::CPROF);
    assignments.close();
}

}  // namespace to_timetable
