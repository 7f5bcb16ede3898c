/*
 * Writes the horarios_ocupaciones section, one element for each SOLUC row placed as an occupation.
 * It finds the row's occupation in ASIGNOMT and its teacher in PROFT, tallies rows that lack
 * either, and records the session in run.written for CheckTimetable. It then writes the teacher,
 * teaching and occupation codes, each passed with the centre document's codes of its kind.
 */
#include "runs/lookups.h"
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "text/translation.h"
#include "to_itaca/steps.h"

namespace to_itaca {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF

using dbase::RecNo;
namespace centre = schema::centre;
namespace line = schema::centre::horario_ocupacion;

void WriteOccupationSessions(ImportContext& run) {
    ImportTables& t = run.tables;
    xml::XmlRootWriter& out = run.document;
    runs::Tally& rows = run.occupationRows;
    runs::RememberedRows occupations(t.catalogue, asignomt::COD), teachers(t.teachers, proft::ABREV);
    // Columns are resolved once here rather than on every row.
    const auto ASIG = t.soluc.column(soluc::ASIG), PROF = t.soluc.column(soluc::PROF);
    writeSection(
        run, centre::horarios_ocupaciones::element, SolucRow::Occupation, rows,
        [&](RecNo row, const Placement& placed) {
            const auto occupation = occupations.find(t.soluc, row, ASIG);
            if (!occupation)
                return rows.add(text::translatable("pasadas por alto, su ocupación no está en ASIGNOMT"));
            // The occupation is checked first, so a row missing both is tallied only as a missing
            // occupation.
            const auto teacher = teachers.find(t.soluc, row, PROF);
            if (!teacher)
                return rows.add(text::translatable("pasadas por alto, su profesor no está en PROFT"));
            const Session* session = sessionToWrite(run, placed, rows);
            if (!session) return;

            // Group and room are left empty, so the group and room clash checks and the hours
            // check pass over this session; only its teacher can clash.
            run.written.push_back(
                {row, placed.day, session, *occupation, std::nullopt, teacher, std::nullopt});
            // startSession opens the element, and endElement below closes it, so every attribute
            // must be written between the two calls.
            startSession(run, line::element, placed, *session);
            out.attribute(line::docente,
                          itacaCode(run, t.teachers, *teacher, proft::DNI, run.codes.teachers));
            out.attribute(line::ensenanza,
                          itacaCode(run, t.teachers, *teacher, proft::ENSENANZA, run.codes.teachings));
            out.attribute(line::ocupacion, itacaCode(run, t.catalogue, *occupation, asignomt::ABREV_ITACA,
                                                     run.codes.occupations));
            out.endElement();
        });
}

}  // namespace to_itaca
