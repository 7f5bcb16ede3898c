// The tables the conversion run leaves in the work folder for the timetable program, and the solution it
// gives back: one namespace per table with its name and its fields' names (`asigt::CPROF`), as
// centre_document.h names the document's; and the layout each table is created with.
#pragma once

#include <string_view>
#include <vector>

#include "dbase/dbf.h"

namespace schema {

struct TableLayout {
    std::string_view name;  // the table's name; its data file is the name followed by ".DBF"
    std::vector<dbase::FieldDef> fields;
};

namespace fields {

using Field = std::string_view;

// ASIGNOMT: the subject and occupation catalogue.
namespace asignomt {
inline constexpr std::string_view table = "ASIGNOMT";
inline constexpr Field COD = "COD";
inline constexpr Field CODLARGO = "CODLARGO";
inline constexpr Field NOMBRE = "NOMBRE";
inline constexpr Field MATERIA = "MATERIA";
inline constexpr Field CODTAREA = "CODTAREA";
inline constexpr Field ESTAREA = "ESTAREA";
inline constexpr Field ABREV_ITACA = "ABREV_ITACA";
}  // namespace asignomt

// PROFT: the teachers.
namespace proft {
inline constexpr std::string_view table = "PROFT";
inline constexpr Field ABREV = "ABREV";
inline constexpr Field NOMBRE = "NOMBRE";
inline constexpr Field DEPART = "DEPART";
inline constexpr Field DNI = "DNI";
inline constexpr Field X_EMPLEADO = "X_EMPLEADO";
inline constexpr Field F_TOMAPOS = "F_TOMAPOS";
inline constexpr Field ENSENANZA = "ENSENANZA";
}  // namespace proft

// AULAT: the rooms.
namespace aulat {
inline constexpr std::string_view table = "AULAT";
inline constexpr Field ABREV = "ABREV";
inline constexpr Field NOMBRE = "NOMBRE";
inline constexpr Field EDIFICIO = "EDIFICIO";
inline constexpr Field MAXALUM = "MAXALUM";
inline constexpr Field DEPCENTRO = "DEPCENTRO";
inline constexpr Field ABREV_ITACA = "ABREV_ITACA";
}  // namespace aulat

// CURSOST: the courses.
namespace cursost {
inline constexpr std::string_view table = "CURSOST";
inline constexpr Field ABREV = "ABREV";
inline constexpr Field TURNO = "TURNO";
inline constexpr Field NIVEL = "NIVEL";
inline constexpr Field CURSO = "CURSO";
inline constexpr Field CLAVE = "CLAVE";
inline constexpr Field ESTUD = "ESTUD";
}  // namespace cursost

// GRUPOST: the groups.
namespace grupost {
inline constexpr std::string_view table = "GRUPOST";
inline constexpr Field ABREV = "ABREV";
inline constexpr Field TURNO = "TURNO";
inline constexpr Field NIVEL = "NIVEL";
inline constexpr Field CURSO = "CURSO";
inline constexpr Field GRUPO = "GRUPO";
inline constexpr Field CLAVE = "CLAVE";
inline constexpr Field CLAVECURSO = "CLAVECURSO";
inline constexpr Field DESCRIP = "DESCRIP";
inline constexpr Field ENSENANZA = "ENSENANZA";
inline constexpr Field TUTOR = "TUTOR";
}  // namespace grupost

// ASIGT: the assignments: a group, a subject or an occupation, a teacher, a room and the hours.
namespace asigt {
inline constexpr std::string_view table = "ASIGT";
inline constexpr Field CASIG = "CASIG";
inline constexpr Field CPROF = "CPROF";
inline constexpr Field CGRUP = "CGRUP";
inline constexpr Field CAULA = "CAULA";
inline constexpr Field TURNO = "TURNO";
inline constexpr Field NIVEL = "NIVEL";
inline constexpr Field CURSO = "CURSO";
inline constexpr Field GRUPO = "GRUPO";
inline constexpr Field HORAS = "HORAS";
inline constexpr Field SESIONES = "SESIONES";
inline constexpr Field NCONEX = "NCONEX";
inline constexpr Field CLAVE = "CLAVE";
inline constexpr Field CLAVECURSO = "CLAVECURSO";
inline constexpr Field CTAREA = "CTAREA";
inline constexpr Field ASIG_ITACA = "ASIG_ITACA";

// What every class assignment is written with: a session pattern until the occupations step writes every
// SESIONES from HORAS, and the task code of a class, which SOLUC gives back in TAREA.
inline const text::AnsiString kClassSessions("1111");
inline const text::AnsiString kClassTask("*479");
}  // namespace asigt

// DIASHORAST: the day and hour grid of the chosen template.
namespace diashorast {
inline constexpr std::string_view table = "DIASHORAST";
inline constexpr Field DIHO = "DIHO";
inline constexpr Field CODDIHO = "CODDIHO";
inline constexpr Field DIA = "DIA";
inline constexpr Field TEXTODIA = "TEXTODIA";
inline constexpr Field HORA = "HORA";
inline constexpr Field TEXTOHOR = "TEXTOHOR";
inline constexpr Field HORADESDE = "HORADESDE";
inline constexpr Field HORAHASTA = "HORAHASTA";
inline constexpr Field MINUTOS = "MINUTOS";
inline constexpr Field SESION_ORDEN = "SESION_ORDEN";
inline constexpr Field PLANTILLA = "PLANTILLA";
}  // namespace diashorast

// SOLUC: the solved timetable, written by the timetable program; the fields importar reads.
namespace soluc {
inline constexpr std::string_view table = "SOLUC";
inline constexpr Field ASIG = "ASIG";
inline constexpr Field TAREA = "TAREA";
inline constexpr Field DIA = "DIA";
inline constexpr Field HORA = "HORA";
inline constexpr Field CODGRUPO = "CODGRUPO";
inline constexpr Field PROF = "PROF";
inline constexpr Field AULA = "AULA";
}  // namespace soluc

}  // namespace fields

namespace tables {
const TableLayout& ASIGNOMT();
const TableLayout& PROFT();
const TableLayout& AULAT();
const TableLayout& CURSOST();
const TableLayout& GRUPOST();
const TableLayout& ASIGT();
const TableLayout& DIASHORAST();
// SOLUC as this program's own tools write one (the bench's generator, the fuzz targets, the tests): the
// fields importar reads, DIA and HORA as integers. The timetable program's may hold more fields, of other
// types; importar reads only these, by name.
const TableLayout& SOLUC();
}  // namespace tables

}  // namespace schema
