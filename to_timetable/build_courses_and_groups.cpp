/*
 * Builds the timetable program's CURSOST and GRUPOST tables from the course and group elements of
 * the centre document. The teaching elements are indexed once and shared by both builders to fill
 * NIVEL with each teaching's abbreviation. Groups get codes kept unique through a StepCodeList,
 * take their tutor's ABREV from PROFT by document number, and carry in CLAVECURSO the course their
 * curso_grupo pairing names, which is how the assignments step later finds the groups of each
 * course. PROFT must already exist when this runs.
 */
#include <cctype>

#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "to_timetable/step_helpers.h"
#include "to_timetable/steps.h"

using text::AnsiString;

namespace to_timetable {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF
namespace {

namespace centre = schema::centre;

// A course without parent is taken only when its abbreviation begins with a digit.
bool isTimetableCourse(const AnsiString& parent, const AnsiString& abbreviation) {
    // Example: a course without parent is kept when its abbreviation is "1ESO" and dropped when it
    // is "ESO" or empty; a course with a parent is always kept.
    return !parent.empty() || (!abbreviation.empty() && std::isdigit(abbreviation[0]));
}

// Empty when no teaching element has that code, so NIVEL is then left blank.
AnsiString teachingAbbreviation(const FirstByAttribute& teachings, const AnsiString& teaching) {
    const auto found = teachings.find(teaching);
    return found ? found->attribute(centre::ensenanza::abreviatura) : AnsiString();
}

// The group's ITACA code, numbered when taken and kept to 10 characters (first 8 and last 2), numbered
// again from its first 8 characters should the shortened code be taken too.
AnsiString groupCode(const AnsiString& itacaCode, const StepCodeList& codes) {
    AnsiString code = itacaCode;
    // A taken code of 10 or more characters is cut to its first 9 before numbering; a shorter one
    // is numbered whole.
    if (codes.contains(code)) code = codes.numbered(code.size() >= 10 ? code.substr(0, 9) : code);
    // Applies to an untaken long code as well as to a numbered result that grew past 10.
    if (code.size() > 10) {
        code = firstEightLastTwo(code);
        if (codes.contains(code)) code = codes.numbered(code.substr(0, 8));
    }
    return code;
}

// Writes one CURSOST row per kept course. Example: abbreviation "1ESO" gives ABREV "1ES", CURSO
// "1" and ESTUD "1ESO"; TURNO is the turn of the chosen template for every row.
void buildCourses(ConversionContext& run, const FirstByAttribute& teachings) {
    namespace curso = centre::curso;
    dbase::DbfTable courses = run.workspace.create(schema::tables::CURSOST());
    for (const auto& course : run.document.select(curso::path)) {
        const AnsiString abbreviation = course.attribute(curso::abreviatura);
        if (!isTimetableCourse(course.attribute(curso::padre), abbreviation)) continue;
        const dbase::RecNo row = courses.append();
        courses.setText(row, cursost::ABREV, abbreviation.substr(0, 3));
        courses.setText(row, cursost::TURNO, run.state.templateTurn);
        courses.setText(row, cursost::NIVEL,
                        teachingAbbreviation(teachings, course.attribute(curso::ensenanza)));
        courses.setText(row, cursost::CURSO, abbreviation.substr(0, 1));
        run.writeCode(courses, row, cursost::CLAVE, course.attribute(curso::codigo));
        courses.setText(row, cursost::ESTUD, abbreviation);
    }
    courses.close();
}

void buildGroups(ConversionContext& run, const FirstByAttribute& teachings) {
    namespace grupo = centre::grupo;
    // Maps a group's ITACA code to the first curso_grupo element naming it, which supplies
    // CLAVECURSO.
    const FirstByAttribute courseOfGroup(run.document.select(centre::curso_grupo::path),
                                         centre::curso_grupo::grupo);
    dbase::DbfTable teachers = run.workspace.open(schema::tables::PROFT().name);
    dbase::DbfTable groups = run.workspace.create(schema::tables::GRUPOST());
    StepCodeList codes;
    for (const auto& group : run.document.select(grupo::path)) {
        const AnsiString itacaCode = group.attribute(grupo::codigo);
        const auto pair = courseOfGroup.find(itacaCode);
        // The main tutor wins; the secondary one is used only when the main is empty.
        const AnsiString tutorDocument = group.attribute(grupo::tutor_ppal).empty()
                                             ? group.attribute(grupo::tutor_sec)
                                             : group.attribute(grupo::tutor_ppal);
        const auto tutor = runs::lookupNonEmpty(teachers, {{proft::DNI, tutorDocument}});
        const AnsiString code = groupCode(itacaCode, codes);
        // Adding the code before the next group lets a later duplicate be numbered instead of
        // repeating it.
        codes.add(code);

        const dbase::RecNo row = groups.append();
        groups.setText(row, grupost::ABREV, code);
        groups.setText(row, grupost::TURNO, group.attribute(grupo::turno));
        groups.setText(row, grupost::NIVEL,
                       teachingAbbreviation(teachings, group.attribute(grupo::ensenanza)));
        // Example: ITACA code "2ESOB" gives CURSO "2" and GRUPO "B".
        groups.setText(row, grupost::CURSO, itacaCode.substr(0, 1));
        // The empty check keeps size() - 1 from wrapping around on an empty code.
        groups.setText(row, grupost::GRUPO,
                       itacaCode.empty() ? AnsiString() : itacaCode.substr(itacaCode.size() - 1));
        run.writeCode(groups, row, grupost::CLAVE, itacaCode);
        // A group with no curso_grupo pairing gets an empty CLAVECURSO and so matches no course
        // when assignments are built.
        run.writeCode(groups, row, grupost::CLAVECURSO,
                      pair ? pair->attribute(centre::curso_grupo::curso) : AnsiString());
        groups.setText(row, grupost::DESCRIP, group.attribute(grupo::nombre));
        run.writeCode(groups, row, grupost::ENSENANZA, group.attribute(grupo::ensenanza));
        groups.setText(row, grupost::TUTOR, tutor ? teachers.text(*tutor, proft::ABREV) : AnsiString());
    }
    groups.close();
    teachers.close();
}

}  // namespace

void BuildCoursesAndGroups(ConversionContext& run) {
    // Both builders look teachings up in the same index, so courses and groups agree on NIVEL.
    const FirstByAttribute teachings(run.document.select(centre::ensenanza::path),
                                     centre::ensenanza::ensenanza);
    buildCourses(run, teachings);
    buildGroups(run, teachings);
}

}  // namespace to_timetable
