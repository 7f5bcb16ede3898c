// Steps 7 to 9: the group and occupation timetable lines, the session patterns and the pruning.
#include <gtest/gtest.h>

#include <numeric>

#include "tests/support/conversion_fixture.h"
#include "to_timetable/session_pattern.h"

namespace {

using namespace testing_support;
using Strings = std::vector<std::string>;
using runs::Question;

// One horario_grupo line with course C1. By default it is for template P1, group G1, subject MAT
// and room A1.
std::string line(const std::string& docente, const std::string& aula = "A1",
                 const std::string& plantilla = "P1", const std::string& grupo = "G1",
                 const std::string& contenido = "MAT") {
    return "<horario_grupo plantilla=\"" + plantilla + "\" grupo=\"" + grupo +
           "\" curso=\"C1\" contenido=\"" + contenido + "\" docente=\"" + docente + "\" aula=\"" + aula +
           "\"/>";
}
// One horario_ocupacion line: the occupation code, the teacher's document and the template.
std::string occupationLine(const std::string& ocupacion, const std::string& docente,
                           const std::string& plantilla = "P1") {
    return "<horario_ocupacion ocupacion=\"" + ocupacion + "\" docente=\"" + docente + "\" plantilla=\"" +
           plantilla + "\"/>";
}

// Two groups of course C1, two subjects, three teachers (X, Y, Z), two rooms; templates P1 and P2.
std::string school(const std::string& lines, const std::string& occupationLines = "",
                   const std::string& extraGroups = "") {
    // The second room has an empty code and the name "Dos", so a line naming "Dos" finds no room
    // code. The occupation FIS shares its code with the subject FIS.
    return "<plantillas_horario><plantilla_horario codigo=\"P1\" turno=\"M\"/><plantilla_horario "
           "codigo=\"P2\" "
           "turno=\"T\"/></plantillas_horario>"
           "<contenidos><contenido codigo=\"MAT\" nombre_cas=\"Mat\" curso=\"C1\"/><contenido codigo=\"FIS\" "
           "nombre_cas=\"Fis\" curso=\"C1\"/></contenidos>"
           "<ocupaciones><ocupacion codigo=\"GUA\" nombre_cas=\"Guardia\"/><ocupacion codigo=\"FIS\" "
           "nombre_cas=\"Física otra\"/></ocupaciones>"
           "<docentes><docente apellido1=\"X\" apellido2=\"\" nombre=\"\" documento=\"DX\"/><docente "
           "apellido1=\"Y\" "
           "apellido2=\"\" nombre=\"\" documento=\"DY\"/><docente apellido1=\"Z\" apellido2=\"\" nombre=\"\" "
           "documento=\"DZ\"/></docentes>"
           "<aulas><aula codigo=\"A1\" nombre=\"Uno\"/><aula codigo=\"\" nombre=\"Dos\"/></aulas>"
           "<cursos_grupo><curso_grupo grupo=\"G1\" curso=\"C1\"/><curso_grupo grupo=\"G2\" curso=\"C1\"/>"
           "</cursos_grupo><grupos><grupo codigo=\"G1\" turno=\"M\"/><grupo codigo=\"G2\" turno=\"M\"/>" +
           extraGroups + "</grupos><horarios_grupo>" + lines + "</horarios_grupo><horarios_ocupaciones>" +
           occupationLines + "</horarios_ocupaciones>";
}

// Each ASIGT row, in table order, as CASIG/CGRUP/CPROF/CAULA/HORAS/SESIONES. HORAS is the number
// of lines counted and SESIONES their session pattern.
std::vector<std::string> assignments(const Conversion& c) {
    std::vector<std::string> out;
    for (const Row& r : c.rows("ASIGT")) {
        out.push_back(r.at("CASIG") + "/" + r.at("CGRUP") + "/" + r.at("CPROF") + "/" + r.at("CAULA") + "/" +
                      r.at("HORAS") + "/" + r.at("SESIONES"));
    }
    return out;
}

Conversion& convert(Conversion& c, const std::string& sections, bool allTemplates = false,
                    bool prune = false) {
    // Both answers are scripted in advance; each is used only if its question is asked.
    c.dialogs.answers[Question::AllTemplates] = allTemplates;
    c.dialogs.answers[Question::RemoveWithoutClass] = prune;
    return c.run(sections);
}

// Two subjects for two groups give four class assignments. With no lines they keep 4 hours,
// pattern 1111, and no teacher or room.
TEST(GroupTimetable, WithoutLinesNoQuestionIsAskedAndTheDefaultsStay) {
    Conversion c;
    convert(c, school(""));
    EXPECT_TRUE(c.dialogs.questions.empty());
    EXPECT_EQ(assignments(c), (Strings{"MAT/G1///4.0000/1111", "MAT/G2///4.0000/1111", "FIS/G1///4.0000/1111",
                                       "FIS/G2///4.0000/1111"}));
}

TEST(GroupTimetable, AnsweringYesKeepsEveryAssignmentUntouched) {
    Conversion c;
    convert(c, school(line("DX") + line("DX")), true);
    ASSERT_EQ(c.dialogs.questions.size(), 1u);  // no pruning question: the flag is not set
    // 23 spaces, the 27-character banner and 2 spaces make up the 52 characters compared.
    EXPECT_EQ(c.dialogs.questions[0].substr(0, 52),
              std::string(23, ' ') + "!!! I M P O R T A N T E !!!" + "  ");
    EXPECT_NE(
        c.dialogs.questions[0].find("\r\nSi quiere Importar los Datos de todas las Plantillas Pulse el Botón "
                                    "\"Sí\".\r\n"),
        std::string::npos);
    // Answering "Sí" leaves the four default assignments as they were, lines or not.
    EXPECT_EQ(assignments(c).size(), 4u);
    EXPECT_EQ(assignments(c)[0], "MAT/G1///4.0000/1111");
}

// In every case, assignments that no line touches (G2, and FIS for G1) are gone from ASIGT.
TEST(GroupTimetable, LinesCountIntoTheirAssignmentsAndUntouchedOnesGo) {
    struct Case {
        const char* name;
        std::string lines;
        Strings expected;
    };
    const Case cases[] = {
        {"one line is read like any", line("DX"), {"MAT/G1/X/A1/1.0000/1"}},
        {"three lines, one teacher", line("DX") + line("DX") + line("DX"), {"MAT/G1/X/A1/3.0000/111"}},
        {"teachers X and Y alternate",
         line("DX") + line("DY") + line("DX") + line("DY") + line("DY"),
         {"MAT/G1/X/A1/2.0000/11", "MAT/G1/Y/A1/3.0000/111"}},
        {"an unknown first teacher",
         line("D?") + line("DX") + line("D?"),
         {"MAT/G1//A1/2.0000/11", "MAT/G1/X/A1/1.0000/1"}},
        {"a room filled in by a later line, never replaced",
         line("DX", "") + line("DX", "A1") + line("DX", "Dos"),
         {"MAT/G1/X/A1/3.0000/111"}},
        {"a line without a room finds no room", line("DX", "") + line("DX", ""), {"MAT/G1/X//2.0000/11"}},
        {"lines of another template", line("DX", "A1", "P2"), {}},
        {"a subject or group without assignment",
         line("DX", "A1", "P1", "G9") + line("DX", "A1", "P1", "G1", "QUI"),
         {}},
    };
    for (const Case& k : cases) {
        // A fresh conversion per case, so no tables carry over.
        Conversion c;
        convert(c, school(k.lines));
        EXPECT_EQ(assignments(c), k.expected) << k.name;
    }
}

TEST(GroupTimetable, ALineFallingToAnUntouchedCopyStartsItsCount) {
    // Two subjects with the same code and course: two class assignments per group. The lines of an
    // unknown teacher fall, through the four-field lookup, to the untouched copy whose CPROF is blank: it
    // starts at 1 and stays.
    Conversion c;
    std::string sections = school(line("DX") + line("D?") + line("D?"));
    // Inserts a second MAT in course C1 right after the opening tag, so each group has two MAT
    // class assignments.
    sections.replace(sections.find("<contenidos>"), 12,
                     "<contenidos><contenido codigo=\"MAT\" nombre_cas=\"Mat\" curso=\"C1\"/>");
    convert(c, sections);
    // X's line takes the first copy. The two D? lines fall to the second copy, which counts them
    // from 1 to 2.
    EXPECT_EQ(assignments(c), (Strings{"MAT/G1/X/A1/1.0000/1", "MAT/G1//A1/2.0000/11"}));
}

TEST(OccupationTimetable, TaskAssignmentsPerTeacherAndOccupation) {
    Conversion c;
    // X has two GUA lines and Y one. D? and D! are both unknown and share a blank-teacher GUA row,
    // counted 2. NADA is not in the catalogue, so its row has no task code. The P2 line is passed
    // over, and the FIS occupation becomes a task of its own.
    convert(c, school(line("DX"), occupationLine("GUA", "DX") + occupationLine("GUA", "DX") +
                                      occupationLine("GUA", "DY") + occupationLine("GUA", "D?") +
                                      occupationLine("GUA", "D!") + occupationLine("NADA", "DZ") +
                                      occupationLine("GUA", "DZ", "P2") + occupationLine("FIS", "DX")));
    // In this case the task rows follow the class assignment in the order their first line
    // appeared.
    EXPECT_EQ(assignments(c), (Strings{"MAT/G1/X/A1/1.0000/1", "*GUA//X//2.0000/11", "*GUA//Y//1.0000/1",
                                       "*GUA////2.0000/11", "//Z//1.0000/1", "*FIS//X//1.0000/1"}));
    const auto rows = c.rows("ASIGT");
    // The task code carries a "*" before the ITACA code, ASIG_ITACA keeps the code as given, and
    // CLAVE is left empty.
    EXPECT_EQ(rows[1].at("CTAREA"), "*GUA");
    EXPECT_EQ(rows[1].at("ASIG_ITACA"), "GUA");
    EXPECT_EQ(rows[1].at("CLAVE"), "");
    EXPECT_EQ(rows[4].at("ASIG_ITACA"), "NADA");  // an occupation the catalogue lacks
}

TEST(OccupationTimetable, EveryTemplateCountsWhenTheFlagIsNotSet) {
    Conversion c;
    // Answering "Sí" makes the P2 line count too: two lines for X.
    convert(c, school(line("DX"), occupationLine("GUA", "DX", "P2") + occupationLine("GUA", "DX", "P1")),
            true);
    const auto all = assignments(c);
    EXPECT_EQ(all.back(), "*GUA//X//2.0000/11");
    EXPECT_EQ(all.front(), "MAT/G1///4.0000/1111");  // the final pass writes class assignments too
}

// For every count, the pattern's digits lie between 1 and 9 and add up to the count, with at most
// 20 digits. Every count from 15 to 54 takes exactly 14 digits.
TEST(SessionPattern, EveryCountUpTo180AddsUpWithDigitsOneToNine) {
    for (int c = 1; c <= 180; ++c) {
        const std::string p = to_timetable::sessionPattern(c);
        int sum = 0;
        for (char d : p) {
            ASSERT_GE(d, '1') << c;
            ASSERT_LE(d, '9') << c;
            sum += d - '0';
        }
        EXPECT_EQ(sum, c) << c << ": " << p;
        EXPECT_LE(p.size(), 20u) << c;
        if (c >= 15 && c <= 54) {
            EXPECT_EQ(p.size(), 14u) << c;
        }
    }
    struct Case {
        int c;
        std::string pattern;
    };
    // Up to 14 sessions, one "1" per session. From 15 to 27, the excess over 14 ones goes to the
    // leading digits, 9 at most each: 23 = 9 + 2 + 12 ones. At 28, 42 and 126 the digits are all
    // equal. 55 is 13 fours and a 3; 67 is 11 fives and 3 fours. From 127 more than 14 digits are
    // used: 127 = 7 nines + 8 eights. 181 gives the same 20 nines as 180, so the pattern never
    // passes 20 digits.
    const Case cases[] = {{1, "1"},
                          {4, "1111"},
                          {14, std::string(14, '1')},
                          {15, "2" + std::string(13, '1')},
                          {22, "9" + std::string(13, '1')},
                          {23, "92" + std::string(12, '1')},
                          {27, "96" + std::string(12, '1')},
                          {28, std::string(14, '2')},
                          {29, "3" + std::string(13, '2')},
                          {36, "93" + std::string(12, '2')},
                          {42, std::string(14, '3')},
                          {54, "99" + std::string(12, '3')},
                          {55, std::string(13, '4') + "3"},
                          {58, "6" + std::string(13, '4')},
                          {66, "99" + std::string(12, '4')},
                          {67, std::string(11, '5') + std::string(3, '4')},
                          {126, std::string(14, '9')},
                          {127, std::string(7, '9') + std::string(8, '8')},
                          {155, std::string(11, '9') + std::string(7, '8')},
                          {180, std::string(20, '9')},
                          {181, std::string(20, '9')}};
    for (const Case& k : cases) EXPECT_EQ(to_timetable::sessionPattern(k.c), k.pattern) << k.c;
}

TEST(Pruning, GroupsAndTeachersWithoutAssignmentsGoOnYes) {
    struct Case {
        const char* name;
        std::string lines, occupations;
        bool allTemplates, answer;
        bool asked;
        Strings groups, teachers;
    };
    // In each case only G2 has no line and Y has no lines of any kind, while Z has an occupation
    // line only in "answer Yes".
    const Case cases[] = {
        {"flag not set", line("DX"), "", true, true, false, {"G1", "G2"}, {"X", "Y", "Z"}},
        {"answer No", line("DX"), "", false, false, true, {"G1", "G2"}, {"X", "Y", "Z"}},
        {"answer Yes", line("DX"), occupationLine("GUA", "DZ"), false, true, true, {"G1"}, {"X", "Z"}},
        {"every group has classes",
         line("DX") + line("DY", "A1", "P1", "G2"),
         "",
         false,
         false,
         false,
         {"G1", "G2"},
         {"X", "Y"}},
    };
    for (const Case& k : cases) {
        Conversion c;
        convert(c, school(k.lines, k.occupations), k.allTemplates, k.answer);
        // The pruning question always comes after the all-templates question, so two questions
        // mean it was asked.
        const bool asked = c.dialogs.questions.size() == 2;
        EXPECT_EQ(asked, k.asked) << k.name;
        if (asked) {
            // Only the text after the question's last CRLF is compared.
            EXPECT_EQ(c.dialogs.questions[1].substr(c.dialogs.questions[1].rfind("\r\n") + 2),
                      "¿Quieren quitar dichos Grupos y Profesores, del Horario que se va a Importar?.");
        }
        EXPECT_EQ(c.column("GRUPOST", "ABREV"), k.groups) << k.name;
        EXPECT_EQ(c.column("PROFT", "ABREV"), k.teachers) << k.name;
    }
}

}  // namespace

namespace {

// True when the run report's details hold exactly this line.
bool reports(const Conversion& c, const std::string& line) {
    const auto& details = c.report.details;
    return std::find(details.begin(), details.end(), line) != details.end();
}

TEST(RunReport, CountsEveryTimetableLineByWhatBecameOfIt) {
    Conversion c;
    // Group lines: DX is applied as is; DQ is applied without a teacher; A9 is applied without a
    // room; the P2 and G9 lines are passed over. That makes 5 read and 3 applied. Occupation
    // lines: 4 read, and NADA is counted without a task.
    convert(c, school(line("DX") + line("DQ") + line("DX", "A9") + line("DX", "A1", "P2") +
                          line("DX", "A1", "P1", "G9"),
                      occupationLine("GUA", "DX") + occupationLine("NADA", "DX") +
                          occupationLine("GUA", "DQ") + occupationLine("GUA", "DX", "P2")));
    for (const char* expected :
         {"  leídas: 5", "  aplicadas: 3", "  contadas sin profesor (su docente no está en PROFT): 1",
          "  contadas sin aula (su aula no está en AULAT): 1", "  pasadas por alto, de otra plantilla: 1",
          "  pasadas por alto, sin asignación de clase para su grupo, curso y materia: 1", "  leídas: 4",
          "  contadas sin tarea (su ocupación no está en ASIGNOMT): 1",
          "  ¿Tomar las líneas de todas las plantillas?: No"}) {
        EXPECT_TRUE(reports(c, expected)) << expected;
    }

    // A section with nothing to count says so.
    Conversion empty;
    // A run with no lines of either kind.
    convert(empty, school("", ""));
    const std::vector<std::string>& details = empty.report.details;
    for (const char* heading : {"Líneas de horario de grupo (horario_grupo):",
                                "Líneas de horario de ocupación (horario_ocupacion):"}) {
        const auto at = std::find(details.begin(), details.end(), heading);
        ASSERT_NE(at, details.end()) << heading;
        EXPECT_EQ(*(at + 1), "  ninguna") << heading;
    }
    const auto cut = std::find(details.begin(), details.end(),
                               "Códigos de ITACA cortados para caber en su campo (véanse los avisos):");
    ASSERT_NE(cut, details.end());
    EXPECT_EQ(*(cut + 1), "  ninguno");
}

// The line with its `curso` attribute as given: "" leaves it out, anything else replaces C1's.
std::string withCourse(std::string line, const std::string& curso) {
    // The ` curso="C1"` attribute is 11 characters long with its leading space. Replacing it with
    // "" drops it; anything else takes its place.
    line.replace(line.find(" curso=\"C1\""), 11, curso);
    return line;
}

// A line that names no course takes the one course of its group's class assignments of the subject.
TEST(GroupTimetable, ALineWithoutACourseTakesTheOnlyCourseOfItsAssignments) {
    // absent leaves the attribute out, while blank keeps it with a single space as its value.
    const std::string absent = "", blank = " curso=\" \"";
    // Two groups whose codes read back the same once cut to CLAVE, in two courses that both teach MAT.
    const std::string twoCourses =
        "<grupo codigo=\"GRUPOLARGO1\" turno=\"M\"/><grupo codigo=\"GRUPOLARGO2\" turno=\"M\"/>";
    // A line for GRUPOLARGO1 with its course attribute replaced as given.
    auto ofLongGroup = [](const std::string& docente, const std::string& curso) {
        return withCourse(line(docente, "A1", "P1", "GRUPOLARGO1"), curso);
    };
    struct Case {
        const char* name;
        std::string lines;
        Strings expected;
        std::size_t taken, skipped;
    };
    const Case cases[] = {
        {"absent",
         withCourse(line("DX"), absent) + withCourse(line("DX"), absent),
         {"MAT/G1/C1/X/2.0000"},
         2,
         0},
        {"one blank",
         withCourse(line("DX"), blank) + withCourse(line("DX", "A1", "P1", "G2", "FIS"), blank),
         {"MAT/G1/C1/X/1.0000", "FIS/G2/C1/X/1.0000"},
         2,
         0},
        {"mixed with lines that name it, and a further teacher",
         line("DX") + withCourse(line("DX"), absent) + withCourse(line("DY"), blank) + line("DY"),
         {"MAT/G1/C1/X/2.0000", "MAT/G1/C1/Y/2.0000"},
         2,
         0},
        {"a group without that subject", withCourse(line("DX", "A1", "P1", "G1", "QUI"), absent), {}, 0, 1},
        {"a named course that finds nothing stays skipped",
         withCourse(line("DX"), " curso=\"C9\""),
         {},
         0,
         0},
        {"the subject in two courses of one group code",
         ofLongGroup("DX", absent) + ofLongGroup("DX", " curso=\"C2\""),
         {"MAT/GRUPOLARO2/C2/X/1.0000"},
         0,
         1},
    };
    for (const Case& k : cases) {
        std::string sections = school(k.lines, "", twoCourses);
        // Gives the long groups their courses, C1 and C2, and adds MAT to course C2, just before
        // the closing tags.
        sections.replace(sections.find("</cursos_grupo>"), 0,
                         "<curso_grupo grupo=\"GRUPOLARGO1\" curso=\"C1\"/>"
                         "<curso_grupo grupo=\"GRUPOLARGO2\" curso=\"C2\"/>");
        sections.replace(sections.find("</contenidos>"), 0,
                         "<contenido codigo=\"MAT\" nombre_cas=\"Mat\" curso=\"C2\"/>");
        Conversion c;
        convert(c, sections);
        Strings touched;
        for (const Row& r : c.rows("ASIGT")) {
            touched.push_back(r.at("CASIG") + "/" + r.at("CGRUP") + "/" + r.at("CLAVECURSO") + "/" +
                              r.at("CPROF") + "/" + r.at("HORAS"));
        }
        EXPECT_EQ(touched, k.expected) << k.name;
        // A count of zero must not appear as ": 0"; any other count must appear exactly.
        const auto count = [&](const std::string& label, std::size_t n) {
            return n == 0 ? !reports(c, "  " + label + ": 0")
                          : reports(c, "  " + label + ": " + std::to_string(n));
        };
        EXPECT_TRUE(count("con el curso de su asignación de clase (la línea no nombra curso)", k.taken))
            << k.name << ::testing::PrintToString(c.report.details);
        EXPECT_TRUE(
            count("pasadas por alto, sin curso y sin un único curso en las asignaciones de su grupo y "
                  "materia",
                  k.skipped))
            << k.name << ::testing::PrintToString(c.report.details);
    }
}

}  // namespace
