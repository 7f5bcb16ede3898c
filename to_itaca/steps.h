// The steps of importar after the day and hour grid (runs/build_day_hour_grid.h), in the order the run
// calls them: the two sections of the import document, each from a pass over SOLUC, then the check of
// the timetable written.
#pragma once

#include <string>
#include <vector>

#include "to_itaca/import_context.h"

namespace to_itaca {

void WriteGroupSessions(ImportContext& run);       // horarios_grupo: one horario_grupo per placed class row
void WriteOccupationSessions(ImportContext& run);  // horarios_ocupaciones: one per placed occupation row

// For the report: a teacher, group or room at two sessions of one day and session ("Posibles choques: N",
// or "Sin choques"), and class assignments of ASIGT placed fewer or more times than their HORAS. It reads
// the open tables and changes nothing.
std::vector<std::string> CheckTimetable(const ImportContext& run);

}  // namespace to_itaca
