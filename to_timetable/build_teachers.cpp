/*
 * Builds the PROFT table with one row per teacher element, coded by initials kept unique within
 * the step; the document number stored in DNI is what later steps use to find a teacher.
 */
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "to_timetable/step_helpers.h"
#include "to_timetable/steps.h"

using text::AnsiString;

namespace to_timetable {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF

namespace docente = schema::centre::docente;

void BuildTeachers(ConversionContext& run) {
    StepCodeList codes;
    dbase::DbfTable teachers = run.workspace.create(schema::tables::PROFT());
    for (const auto& teacher : run.document.select(docente::path)) {
        const AnsiString surname1 = teacher.attribute(docente::apellido1);
        const AnsiString surname2 = teacher.attribute(docente::apellido2);
        const AnsiString givenName = teacher.attribute(docente::nombre);
        // Example: surnames "García", "López" and name "Ana" give "GLA"; an empty part simply
        // drops its letter.
        const AnsiString initials = surname1.substr(0, 1) + surname2.substr(0, 1) + givenName.substr(0, 1);
        // A repeated set of initials is numbered, and the result is added below so later teachers
        // see it taken.
        const AnsiString code = codes.contains(initials) ? codes.numbered(initials) : initials;
        codes.add(code);

        const dbase::RecNo row = teachers.append();
        teachers.setText(row, proft::ABREV, code);
        // NOMBRE reads "surname1 surname2, name".
        teachers.setText(row, proft::NOMBRE,
                         surname1 + AnsiString(" ") + surname2 + AnsiString(", ") + givenName);
        run.writeCode(teachers, row, proft::DNI, teacher.attribute(docente::documento));
        teachers.setText(row, proft::F_TOMAPOS, teacher.attribute(docente::fecha_ingreso));
        run.writeCode(teachers, row, proft::ENSENANZA, teacher.attribute(docente::ensenanza));
    }
    teachers.close();
}

}  // namespace to_timetable
