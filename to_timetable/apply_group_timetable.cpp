#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runs/messages.h"
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "text/translation.h"
#include "to_timetable/step_helpers.h"
#include "to_timetable/steps.h"

using text::AnsiString;

namespace to_timetable {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF
namespace {

namespace horario_grupo = schema::centre::horario_grupo;
using dbase::DbfTable;
using dbase::RecNo;

// The lines counted for each ASIGT row that some line has matched or created, by record number: the
// row's periods once every line is in.
class Periods {
public:
    unsigned of(RecNo row) const { return row < lines_.size() ? lines_[row] : 0; }
    bool counted(RecNo row) const { return of(row) != 0; }
    void count(RecNo row) {
        if (row >= lines_.size()) lines_.resize(row + 1, 0);
        ++lines_[row];
    }

private:
    std::vector<unsigned> lines_;
};

struct Line {
    AnsiString group, course, subject, teacher, room;  // teacher and room: their timetable codes, or empty
};

class GroupTimetable {
public:
    explicit GroupTimetable(ConversionContext& run)
        : run_(run),
          assignments_(run.workspace.open(schema::tables::ASIGT().name)),
          groups_(run.workspace.open(schema::tables::GRUPOST().name)),
          teachers_(run.workspace.open(schema::tables::PROFT().name)),
          rooms_(run.workspace.open(schema::tables::AULAT().name)),
          CPROF_(assignments_.column(asigt::CPROF)),
          CAULA_(assignments_.column(asigt::CAULA)),
          HORAS_(assignments_.column(asigt::HORAS)),
          CLAVE_(assignments_.column(asigt::CLAVE)),
          CLAVECURSO_(assignments_.column(asigt::CLAVECURSO)),
          ASIG_ITACA_(assignments_.column(asigt::ASIG_ITACA)) {}

    void apply(const xml::XmlElement& element) {
        runs::Tally& lines = run_.groupLines;
        if (element.attribute(horario_grupo::plantilla) != run_.state.templateCode) {
            return lines.add(text::translatable("pasadas por alto, de otra plantilla"));
        }
        Line line{element.attribute(horario_grupo::grupo),
                  element.attribute(horario_grupo::curso),
                  element.attribute(horario_grupo::contenido),
                  {},
                  {}};
        const auto row = findAssignment(line);
        if (!row) return;
        findTeacherAndRoom(element, line);
        if (line.teacher.empty())
            lines.add(text::translatable("contadas sin profesor (su docente no está en PROFT)"));
        if (line.room.empty()) lines.add(text::translatable("contadas sin aula (su aula no está en AULAT)"));
        if (!periods_.counted(*row) || assignments_.text(*row, CPROF_) == line.teacher)
            return count(*row, line);
        const auto teachersRow = teachersAssignment(*row, line);
        if (!teachersRow) return addFurtherTeacher(*row, line);
        count(*teachersRow, line);
    }

    // Each class assignment that lines fell to has as many periods as lines, which replace its default
    // ones; every other goes, for good.
    void finish() {
        for (RecNo row : assignments_.rows()) {
            if (periods_.counted(row)) {
                assignments_.setNumber(row, HORAS_, periods_.of(row));
            } else {
                assignments_.remove(row);
            }
        }
        assignments_.pack();
        assignments_.close();
        groups_.close();
        teachers_.close();
        rooms_.close();
    }

private:
    // The class assignment of a line, by its group, course and subject. A line that names no course
    // (ITACA's exports often leave it out) takes the one course of its group's class assignments of the
    // subject, when they have exactly one, and goes on as if it had named it.
    std::optional<RecNo> findAssignment(Line& line) {
        runs::Tally& lines = run_.groupLines;
        auto row = locateAssignment(line);
        if (row || !line.course.empty()) {
            if (!row)
                lines.add(text::translatable(
                    "pasadas por alto, sin asignación de clase para su grupo, curso y materia"));
            return row;
        }
        const std::optional<AnsiString> course = onlyCourse(line);
        if (!course) {
            lines.add(
                text::translatable("pasadas por alto, sin curso y sin un único curso en las asignaciones de "
                                   "su grupo y materia"));
            return std::nullopt;
        }
        line.course = *course;
        lines.add(text::translatable("con el curso de su asignación de clase (la línea no nombra curso)"));
        return locateAssignment(line);
    }

    // The first class assignment of the line's group, course and subject after the row `after`.
    std::optional<RecNo> locateAssignment(const Line& line, RecNo after = 0) const {
        return assignments_.locate(
            {{CLAVE_, line.group}, {CLAVECURSO_, line.course}, {ASIG_ITACA_, line.subject}}, after);
    }

    // The class assignment of the line's group, course and subject that names its teacher, from the first
    // of them on.
    std::optional<RecNo> teachersAssignment(RecNo first, const Line& line) const {
        const AnsiString teacher = assignments_.asStored(asigt::CPROF, line.teacher);
        for (std::optional<RecNo> row = first; row; row = locateAssignment(line, *row)) {
            if (assignments_.text(*row, CPROF_) == teacher) return row;
        }
        return std::nullopt;
    }

    // The course of the class assignments of the line's group and subject (compared as stored), when
    // they all have the same one. Lines add rows only for a course a row already has, so the courses of a
    // group and subject stay as they were when first asked.
    std::optional<AnsiString> onlyCourse(const Line& line) {
        if (!coursesFound_) {
            coursesFound_ = true;
            for (RecNo row : assignments_.rows()) {
                const auto key = std::make_pair(assignments_.text(row, asigt::CLAVE).bytes(),
                                                assignments_.text(row, asigt::ASIG_ITACA).bytes());
                const AnsiString course = assignments_.text(row, asigt::CLAVECURSO);
                const auto [it, first] = courses_.try_emplace(key, course);
                if (!first && it->second != course) it->second.reset();
            }
        }
        const auto it = courses_.find({assignments_.asStored(asigt::CLAVE, line.group).bytes(),
                                       assignments_.asStored(asigt::ASIG_ITACA, line.subject).bytes()});
        return it == courses_.end() ? std::nullopt : it->second;
    }

    // The line's teacher and room codes; empty for a document or room the tables do not hold.
    void findTeacherAndRoom(const xml::XmlElement& element, Line& line) {
        const auto& teacher = teacherCodes_.get(element, horario_grupo::docente, [&](const auto& dni) {
            return codeOf(teachers_, proft::DNI, dni, proft::ABREV);
        });
        const auto& room = roomCodes_.get(element, horario_grupo::aula, [&](const auto& code) {
            return codeOf(rooms_, aulat::ABREV_ITACA, code, aulat::ABREV);
        });
        if (teacher) line.teacher = *teacher;
        if (room) line.room = *room;
    }

    void fillBlanks(RecNo row, const Line& line) {
        if (assignments_.isBlank(row, CPROF_)) assignments_.setText(row, CPROF_, line.teacher);
        if (assignments_.isBlank(row, CAULA_)) assignments_.setText(row, CAULA_, line.room);
    }

    // A line that falls to a row is one of its periods.
    void count(RecNo row, const Line& line) {
        run_.groupLines.add(text::translatable("aplicadas"));
        periods_.count(row);
        fillBlanks(row, line);
    }

    // A further teacher of the assignment gets a class assignment of its own.
    void addFurtherTeacher(RecNo touched, const Line& line) {
        const AnsiString subjectCode = assignments_.text(touched, asigt::CASIG);
        const AnsiString groupCode = assignments_.text(touched, asigt::CGRUP);
        const auto group = runs::lookupNonEmpty(groups_, {{grupost::ABREV, groupCode}});
        if (!group)
            return run_.groupLines.add(text::translatable(
                "pasadas por alto, de un segundo profesor de un grupo sin fila en GRUPOST"));
        const RecNo row = assignments_.append();
        assignments_.setText(row, asigt::CASIG, subjectCode);
        assignments_.setText(row, asigt::CPROF, line.teacher);
        assignments_.setText(row, asigt::CGRUP, groupCode);
        assignments_.setText(row, asigt::CAULA, line.room);
        for (Field field : {grupost::TURNO, grupost::NIVEL, grupost::CURSO, grupost::GRUPO}) {
            assignments_.setText(row, field, groups_.text(*group, field));
        }
        assignments_.setText(row, asigt::SESIONES, asigt::kClassSessions);
        run_.writeCode(assignments_, row, asigt::CLAVE, line.group);
        run_.writeCode(assignments_, row, asigt::CLAVECURSO, line.course);
        assignments_.setText(row, asigt::CTAREA, asigt::kClassTask);
        run_.writeCode(assignments_, row, asigt::ASIG_ITACA, line.subject);
        periods_.count(row);
        run_.groupLines.add(text::translatable("aplicadas"));
    }

    ConversionContext& run_;
    DbfTable assignments_, groups_, teachers_, rooms_;
    const DbfTable::Column CPROF_, CAULA_, HORAS_, CLAVE_, CLAVECURSO_, ASIG_ITACA_;  // of the assignments
    RememberedLookups teacherCodes_, roomCodes_;
    Periods periods_;
    // By group and subject: their class assignments' one course, or nullopt for several.
    std::map<std::pair<std::string, std::string>, std::optional<AnsiString>> courses_;
    bool coursesFound_ = false;
};

}  // namespace

void ApplyGroupTimetable(ConversionContext& run) {
    run.singleTemplate = false;
    const auto lines = run.document.select(horario_grupo::path);
    if (lines.empty()) return;
    run.groupLines.add(text::translatable("leídas"), lines.size());
    if (run.ask(runs::Question::AllTemplates, runs::messages::allTemplatesQuestion())) {
        return run.groupLines.add(text::translatable("no aplicadas: se tomaron todas las plantillas"),
                                  lines.size());
    }
    run.singleTemplate = true;
    GroupTimetable timetable(run);
    for (const auto& line : lines) timetable.apply(line);
    timetable.finish();
}

}  // namespace to_timetable
