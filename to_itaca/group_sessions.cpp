#include "schema/centre_document.h"
#include "runs/lookups.h"
#include "to_itaca/export_context.h"

namespace to_itaca {

using runs::lookupNonEmpty;
namespace centre = formats::centre;
namespace line = formats::centre::horario_grupo;

void WriteGroupSessions(ExportContext& run) {
    ExportTables& t = run.tables;
    formats::XmlRootWriter& out = run.document;
    out.startElement(centre::horarios_grupo::element);
    runs::Tally& rows = run.classRows;
    for (formats::RecNo row : t.soluc.rows()) {
        if (t.soluc.text(row, "ASIG") == t.soluc.text(row, "TAREA")) continue;  // an occupation row
        const Placement placed = placementOf(t.soluc, row);
        if (!placed.placed()) {
            rows.add("sin colocar (DIA u HORA vacíos)");
            continue;
        }
        const auto group = lookupNonEmpty(t.groups, {{"ABREV", t.soluc.text(row, "CODGRUPO")}});
        if (!group) {
            rows.add("pasadas por alto, su grupo no está en GRUPOST");
            continue;
        }
        const auto subject = lookupNonEmpty(t.catalogue, {{"COD", t.soluc.text(row, "ASIG")}});
        if (!subject) {
            rows.add("pasadas por alto, su materia no está en ASIGNOMT");
            continue;
        }
        const auto teacher = lookupNonEmpty(t.teachers, {{"ABREV", t.soluc.text(row, "PROF")}});
        const auto room = lookupNonEmpty(t.rooms, {{"ABREV", t.soluc.text(row, "AULA")}});
        const Session* session = lookupSession(run, placed.hour);
        if (!session) {
            rows.add("pasadas por alto, su hora no está en DIASHORAST");
            continue;
        }
        rows.add("escritas");
        if (!teacher) rows.add("escritas sin docente (su profesor no está en PROFT)");
        if (!room) rows.add("escritas sin aula (su aula no está en AULAT)");

        startSession(run, line::element, placed, *session);
        out.attribute(line::grupo, itacaCode(run, t.groups, *group, "CLAVE", run.codes.groups));
        out.attribute(line::ensenanza, itacaCode(run, t.groups, *group, "ENSENANZA", run.codes.teachings));
        out.attribute(line::curso, itacaCode(run, t.groups, *group, "CLAVECURSO", run.codes.courses));
        out.attribute(line::contenido,
                      itacaCode(run, t.catalogue, *subject, "ABREV_ITACA", run.codes.contents));
        out.attribute(line::docente, teacher ? itacaCode(run, t.teachers, *teacher, "DNI", run.codes.teachers)
                                             : AnsiString());
        out.attribute("aula",
                      room ? itacaCode(run, t.rooms, *room, "ABREV_ITACA", run.codes.rooms) : AnsiString());
        out.attribute(line::idioma, AnsiString());
        out.endElement();
    }
    out.endElement();
}

}  // namespace to_itaca
