/*
 * Builds the AULAT table with one row per room element of the centre document, giving each room a
 * code kept unique within the step and at most 10 characters long, while its full ITACA code goes
 * to ABREV_ITACA.
 */
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "to_timetable/step_helpers.h"
#include "to_timetable/steps.h"

using text::AnsiString;

namespace to_timetable {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF
namespace {

namespace aula = schema::centre::aula;

// The room's ITACA code, or the start of its name; numbered when taken, and kept to 10 characters.
AnsiString roomCode(const AnsiString& itacaCode, const AnsiString& name, const StepCodeList& codes) {
    // A room without ITACA code is named by the first 4 characters of its name.
    AnsiString code = itacaCode.empty() ? name.substr(0, 4) : itacaCode;
    if (codes.contains(code)) code = codes.numbered(code.size() > 10 ? code.substr(0, 9) : code);
    // Runs whether or not the code was taken, so any code over 10 characters ends up numbered from
    // its first 8.
    if (code.size() > 10) code = codes.numbered(code.substr(0, 8));
    return code;
}

}  // namespace

void BuildRooms(ConversionContext& run) {
    StepCodeList codes;
    dbase::DbfTable rooms = run.workspace.create(schema::tables::AULAT());
    for (const auto& room : run.document.select(aula::path)) {
        const AnsiString name = room.attribute(aula::nombre);
        const AnsiString itacaCode = room.attribute(aula::codigo);
        const AnsiString code = roomCode(itacaCode, name, codes);
        // Registering the code lets a later room with the same code be numbered.
        codes.add(code);

        const dbase::RecNo row = rooms.append();
        rooms.setText(row, aulat::ABREV, code);
        rooms.setText(row, aulat::NOMBRE, name);
        run.writeCode(rooms, row, aulat::ABREV_ITACA, itacaCode);
    }
    rooms.close();
}

}  // namespace to_timetable
