/*
 * Builds the layout each work-folder table is created with, one accessor per table. Each accessor
 * holds a function-local static TableLayout that pairs the table's name from schema::fields with
 * its FieldDef list, and returns a reference to it. The static is built on the first call; the
 * language makes that first initialisation thread-safe, and the layout then lives until the
 * program ends, so callers may keep the reference. The four helpers in the anonymous namespace are
 * the only way the field definitions are made.
 */
#include "schema/workspace_tables.h"

#include <string>

using dbase::FieldDef;

namespace schema::tables {
namespace {

// The field names are string_views of literals. Each one is copied into a std::string before it
// reaches FieldDef. The width is a uint8_t, so no text field here can be wider than 255.
FieldDef text(std::string_view name, std::uint8_t width) {
    return FieldDef::text(std::string(name), width);
}
FieldDef boolean(std::string_view name) {
    return FieldDef::boolean(std::string(name));
}
FieldDef integer(std::string_view name) {
    return FieldDef::integer(std::string(name));
}
FieldDef floating(std::string_view name) {
    return FieldDef::floating(std::string(name));
}

}  // namespace

const TableLayout& ASIGNOMT() {
    using namespace fields;
    // Text fields carry their width in characters. Boolean fields take no width.
    static const TableLayout layout{
        asignomt::table,
        {text(asignomt::COD, 10), text(asignomt::CODLARGO, 10), text(asignomt::NOMBRE, 80),
         text(asignomt::MATERIA, 8), text(asignomt::CODTAREA, 12), boolean(asignomt::ESTAREA),
         text(asignomt::ABREV_ITACA, 10)}};
    return layout;
}

const TableLayout& PROFT() {
    using namespace fields;
    static const TableLayout layout{
        proft::table,
        {text(proft::ABREV, 10), text(proft::NOMBRE, 80), text(proft::DEPART, 40), text(proft::DNI, 14),
         text(proft::X_EMPLEADO, 10), text(proft::F_TOMAPOS, 10), text(proft::ENSENANZA, 5)}};
    return layout;
}

const TableLayout& AULAT() {
    using namespace fields;
    // MAXALUM is the room's only integer field, and EDIFICIO is a single character.
    static const TableLayout layout{
        aulat::table,
        {text(aulat::ABREV, 10), text(aulat::NOMBRE, 80), text(aulat::EDIFICIO, 1), integer(aulat::MAXALUM),
         text(aulat::DEPCENTRO, 10), text(aulat::ABREV_ITACA, 10)}};
    return layout;
}

const TableLayout& CURSOST() {
    using namespace fields;
    static const TableLayout layout{
        cursost::table,
        {text(cursost::ABREV, 3), text(cursost::TURNO, 1), text(cursost::NIVEL, 5), text(cursost::CURSO, 3),
         text(cursost::CLAVE, 10), text(cursost::ESTUD, 40)}};
    return layout;
}

const TableLayout& GRUPOST() {
    using namespace fields;
    static const TableLayout layout{
        grupost::table,
        {text(grupost::ABREV, 10), text(grupost::TURNO, 1), text(grupost::NIVEL, 5), text(grupost::CURSO, 3),
         text(grupost::GRUPO, 2), text(grupost::CLAVE, 10), text(grupost::CLAVECURSO, 10),
         text(grupost::DESCRIP, 80), text(grupost::ENSENANZA, 10), text(grupost::TUTOR, 10)}};
    return layout;
}

const TableLayout& ASIGT() {
    using namespace fields;
    // HORAS is the only floating field here. SESIONES is 20 wide, which holds the four-character
    // kClassSessions pattern that class assignments are first written with. CTAREA, at 10 wide,
    // holds kClassTask.
    static const TableLayout layout{
        asigt::table,
        {text(asigt::CASIG, 10), text(asigt::CPROF, 10), text(asigt::CGRUP, 10), text(asigt::CAULA, 10),
         text(asigt::TURNO, 1), text(asigt::NIVEL, 5), text(asigt::CURSO, 3), text(asigt::GRUPO, 2),
         floating(asigt::HORAS), text(asigt::SESIONES, 20), text(asigt::NCONEX, 4), text(asigt::CLAVE, 10),
         text(asigt::CLAVECURSO, 10), text(asigt::CTAREA, 10), text(asigt::ASIG_ITACA, 10)}};
    return layout;
}

const TableLayout& DIASHORAST() {
    using namespace fields;
    // SESION_ORDEN is the only integer field. The times HORADESDE, HORAHASTA and MINUTOS are kept
    // as 8-character text.
    static const TableLayout layout{
        diashorast::table,
        {text(diashorast::DIHO, 10), text(diashorast::CODDIHO, 10), text(diashorast::DIA, 20),
         text(diashorast::TEXTODIA, 20), text(diashorast::HORA, 8), text(diashorast::TEXTOHOR, 15),
         text(diashorast::HORADESDE, 8), text(diashorast::HORAHASTA, 8), text(diashorast::MINUTOS, 8),
         integer(diashorast::SESION_ORDEN), text(diashorast::PLANTILLA, 20)}};
    return layout;
}

const TableLayout& SOLUC() {
    using namespace fields;
    // DIA and HORA are the two integer fields. The other five are text, each 10 wide.
    static const TableLayout layout{
        soluc::table,
        {text(soluc::ASIG, 10), text(soluc::TAREA, 10), integer(soluc::DIA), integer(soluc::HORA),
         text(soluc::CODGRUPO, 10), text(soluc::PROF, 10), text(soluc::AULA, 10)}};
    return layout;
}

}  // namespace schema::tables
