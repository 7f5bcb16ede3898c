/*
 * Writes the horarios_grupo section of the import document. writeSection hands over each placed
 * class row of SOLUC, and this code finds the row's group, subject, teacher and room by SOLUC's
 * codes, then writes one horario_grupo element with the session's starting attributes and the
 * ITACA codes. A row whose group or subject is not found, or whose hour DIASHORAST lacks, is
 * counted in classRows with its reason and not written. A missing teacher or room only leaves that
 * attribute empty. Each written row is also kept in run.written for the later check of the
 * timetable.
 */
#include "runs/lookups.h"
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "text/translation.h"
#include "to_itaca/steps.h"

using text::AnsiString;

namespace to_itaca {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF

using dbase::RecNo;
namespace centre = schema::centre;
namespace line = schema::centre::horario_grupo;

void WriteGroupSessions(ImportContext& run) {
    ImportTables& t = run.tables;
    xml::XmlRootWriter& out = run.document;
    runs::Tally& rows = run.classRows;
    // Lookups into GRUPOST, ASIGNOMT, PROFT and AULAT by their ABREV or COD field, each asked with
    // a SOLUC row's value in the given column.
    runs::RememberedRows groups(t.groups, grupost::ABREV), subjects(t.catalogue, asignomt::COD),
        teachers(t.teachers, proft::ABREV), rooms(t.rooms, aulat::ABREV);
    const auto CODGRUPO = t.soluc.column(soluc::CODGRUPO), ASIG = t.soluc.column(soluc::ASIG),
               PROF = t.soluc.column(soluc::PROF), AULA = t.soluc.column(soluc::AULA);
    writeSection(
        run, centre::horarios_grupo::element, SolucRow::Class, rows, [&](RecNo row, const Placement& placed) {
            const auto group = groups.find(t.soluc, row, CODGRUPO);
            if (!group) return rows.add(text::translatable("pasadas por alto, su grupo no está en GRUPOST"));
            const auto subject = subjects.find(t.soluc, row, ASIG);
            if (!subject)
                return rows.add(text::translatable("pasadas por alto, su materia no está en ASIGNOMT"));
            const auto teacher = teachers.find(t.soluc, row, PROF);
            const auto room = rooms.find(t.soluc, row, AULA);
            // Teacher and room are looked up before the session but counted only after it. A row
            // passed over for its hour is therefore counted once, with that reason, while a
            // written row without a teacher or room is counted as written and once more for each
            // lack.
            const Session* session = sessionToWrite(run, placed, rows);
            if (!session) return;
            if (!teacher) rows.add(text::translatable("escritas sin docente (su profesor no está en PROFT)"));
            if (!room) rows.add(text::translatable("escritas sin aula (su aula no está en AULAT)"));

            // Recorded before the element is written and with group set. The read-back counts
            // group sessions as the entries that have a group.
            run.written.push_back({row, placed.day, session, *subject, group, teacher, room});
            startSession(run, line::element, placed, *session);
            out.attribute(line::grupo, itacaCode(run, t.groups, *group, grupost::CLAVE, run.codes.groups));
            out.attribute(line::ensenanza,
                          itacaCode(run, t.groups, *group, grupost::ENSENANZA, run.codes.teachings));
            out.attribute(line::curso,
                          itacaCode(run, t.groups, *group, grupost::CLAVECURSO, run.codes.courses));
            out.attribute(line::contenido,
                          itacaCode(run, t.catalogue, *subject, asignomt::ABREV_ITACA, run.codes.contents));
            out.attribute(line::docente,
                          teacher ? itacaCode(run, t.teachers, *teacher, proft::DNI, run.codes.teachers)
                                  : AnsiString());
            out.attribute(
                line::aula,
                room ? itacaCode(run, t.rooms, *room, aulat::ABREV_ITACA, run.codes.rooms) : AnsiString());
            out.attribute(line::idioma, AnsiString());
            out.endElement();
        });
}

}  // namespace to_itaca
