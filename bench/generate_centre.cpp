// Writes a synthetic centre document of a given size, byte-identical for a given seed and size.
// Usage: generate_centre SIZE SEED OUTPUT.xml
//
// At size 1: about 100 teachers drawn from 40 surnames and 30 given names (some beginning with accented
// letters, so that many initials collide), 50 groups, 300 subjects, 5 % of subjects and groups with 11- to
// 13-character codes, two templates whose lines are split 80/20, about 4,000 group timetable lines (10 %
// with a second teacher), 600 occupation lines, 2 % of lines naming an unknown teacher or room, and some
// lines without a room. Every count grows with the size.
//
// Laid out as ITACA writes its documents: indented, an empty value written as one blank, and teachers and
// groups with their full attribute sets (about forty for a teacher), most of which the program never reads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// A small generator of our own, so that the output does not depend on the standard library's
// distributions.
class Random {
public:
    // Seed 0 starts the state at 1 rather than 0, and the shift-and-xor steps would keep a zero
    // state at 0 forever. All values come from this one stream, so each call to below or percent
    // must keep its place: adding, removing or moving one draw changes every later value for the
    // same seed.
    explicit Random(std::uint64_t seed) : state_(seed * 2654435761u + 1) {}
    // Three shift-and-xor steps update the 64-bit state, and the result keeps bits 11 to 42 of it.
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::uint32_t>(state_ >> 11);
    }
    // n must be positive. The result is the remainder of next() divided by n, so below(3) gives 0,
    // 1 or 2.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // percent(5) holds when below(100) gives 0 to 4, that is, in about 5 draws of 100.
    bool percent(int p) { return below(100) < p; }

private:
    std::uint64_t state_;
};

const char* const kSurnames[40] = {
    "García",    "Martínez",  "López",  "Sánchez",   "Pérez",   "Gómez",   "Martín", "Jiménez",
    "Ruiz",      "Hernández", "Díaz",   "Moreno",    "Álvarez", "Muñoz",   "Romero", "Alonso",
    "Gutiérrez", "Navarro",   "Torres", "Domínguez", "Vázquez", "Ramos",   "Gil",    "Ramírez",
    "Serrano",   "Blanco",    "Molina", "Ortega",    "Úbeda",   "Delgado", "Castro", "Ortiz",
    "Rubio",     "Marín",     "Sanz",   "Íñiguez",   "Ferrer",  "Soler",   "Puig",   "Ávila"};
const char* const kGivenNames[30] = {
    "Ana",    "Antonio", "María",    "Manuel", "Carmen", "José",   "Josefa", "Francisco", "Isabel", "David",
    "Laura",  "Juan",    "Cristina", "Javier", "Marta",  "Daniel", "Lucía",  "Carlos",    "Elena",  "Miguel",
    "Àngels", "Óscar",   "Núria",    "Jordi",  "Raquel", "Pau",    "Sílvia", "Ignasi",    "Eva",    "Úrsula"};

struct Group {
    std::string code, course;
};

using Attributes = std::vector<std::pair<std::string, std::string>>;

// An element of a section, on a line of its own; an empty value is written as one blank, as ITACA does.
void element(std::FILE* out, const char* name, const Attributes& attributes) {
    // Values are written without XML escaping, so no value passed here may contain quotes, '<' or
    // '&'. Elements are indented four spaces, beneath their section's two.
    std::fprintf(out, "    <%s", name);
    for (const auto& [key, value] : attributes) {
        std::fprintf(out, " %s=\"%s\"", key.c_str(), value.empty() ? " " : value.c_str());
    }
    std::fputs("/>\n", out);
}

void openSection(std::FILE* out, const char* tag) {
    std::fprintf(out, "  <%s>\n", tag);
}

void closeSection(std::FILE* out, const char* tag) {
    std::fprintf(out, "  </%s>\n", tag);
}

// Formats a single integer, and any output longer than 63 bytes would be cut. Times such as 09:50
// are built from two calls because each call takes only one value.
std::string text(const char* format, int value) {
    char written[64];
    std::snprintf(written, sizeof written, format, value);
    return written;
}

// What ITACA keeps of a teacher beside what the program reads.
Attributes teacherDetails(int t, const std::string& document) {
    // Every value comes from t and document alone, never from the random stream, so a field can be
    // added here without shifting any draw. For example, t = 30 gives fecha_nacimiento 03/03/1975
    // and horas_lectivas 18.
    return {{"tipo_documento", "DNI"},
            {"numero_documento", document.substr(0, 8)},
            {"sexo", t % 2 ? "H" : "M"},
            {"fecha_nacimiento", text("%02d/03/1975", t % 28 + 1)},
            {"domicilio", text("Calle Mayor %d", t % 90 + 1)},
            {"cod_postal", text("46%03d", t % 1000)},
            {"municipio", "València"},
            {"localidad", "València"},
            {"provincia", "València"},
            {"pais", "ESP"},
            {"nacionalidad", "ESP"},
            {"telefono", text("96%07d", 1000000 + t)},
            {"movil", text("6%08d", 10000000 + t)},
            {"email", text("docente%d@centro.example", t)},
            {"cuerpo", "0590"},
            {"especialidad", text("0590%03d", t % 120)},
            {"situacion", "A"},
            {"fecha_toma_posesion", "01/09/2026"},
            {"fecha_cese", ""},
            {"jornada", t % 9 ? "C" : "P"},
            {"horas_lectivas", text("%d", 18 + t % 3)},
            {"horas_complementarias", text("%d", 5 + t % 4)},
            {"departamento", text("DEP%02d", t % 15)},
            {"cargo", t % 11 ? "" : "JD"},
            {"reduccion", "0"},
            {"nrp", text("4600%06d", t)},
            {"titulacion", "Llicenciatura"},
            {"itinerante", "N"},
            {"compartido", t % 13 ? "N" : "S"},
            {"centro_origen", ""},
            {"num_seguridad_social", text("46%08d", 20000000 + t)},
            {"codigo_puesto", text("P%05d", t)},
            {"observaciones", ""}};
}

// What ITACA keeps of a group beside what the program reads.
Attributes groupDetails(int g) {
    // Also depends on g alone: g = 6 gives aula A106, capacidad 31, modalidad CIEN and idioma CAS.
    return {{"aula", text("A%d", 100 + g % 40)},
            {"capacidad", text("%d", 25 + g % 10)},
            {"num_alumnos", text("%d", 20 + g % 12)},
            {"modalidad", g % 3 ? "" : "CIEN"},
            {"oferta", "ORD"},
            {"idioma", g % 2 ? "VAL" : "CAS"},
            {"linea", g % 2 ? "PEV" : "PIL"},
            {"curso_escolar", "2026"}};
}

// The attributes that are read come first and the details after, each list in its own order.
Attributes joined(Attributes first, const Attributes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "uso: generate_centre TAMAÑO SEMILLA SALIDA.xml\n");
        return 2;
    }
    // atoi gives 0 for a value that is not a number, and the size check refuses 0; a negative seed
    // from atoll wraps to a large unsigned one.
    const int size = std::atoi(argv[1]);
    Random random(static_cast<std::uint64_t>(std::atoll(argv[2])));
    std::FILE* out = std::fopen(argv[3], "wb");
    if (size < 1 || !out) {
        std::fprintf(stderr, "generate_centre: tamaño o salida no válidos\n");
        return 2;
    }
    // Appends random capital letters while the length is below 11 + below(3). The bound is drawn
    // again at each test, so a code ends 11 to 13 characters long, and one that is already 13 or
    // longer is kept as it is. "S7" gains at least nine letters.
    auto longCode = [&](const std::string& base) {
        std::string code = base;
        while (code.size() < static_cast<std::size_t>(11 + random.below(3)))
            code += static_cast<char>('A' + random.below(26));
        return code;
    };

    std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    std::fprintf(
        out, "<centro codigo=\"46%06d\" denominacion=\"IES Sint%ctic %d\" curso=\"2026\" version=\"1.0\">\n",
        size, 'e', size);

    const char* templates[2] = {"MATI", "VESP"};
    openSection(out, "plantillas_horario");
    element(out, "plantilla_horario",
            {{"codigo", "MATI"}, {"descripcion_val", "Matí"}, {"descripcion_cas", "Mañana"}, {"turno", "M"}});
    element(
        out, "plantilla_horario",
        {{"codigo", "VESP"}, {"descripcion_val", "Vesprada"}, {"descripcion_cas", "Tarde"}, {"turno", "T"}});
    closeSection(out, "plantillas_horario");
    openSection(out, "sesiones_horario");
    const char* days[5] = {"L", "M", "X", "J", "V"};
    for (int t = 0; t < 2; ++t) {
        for (const char* day : days) {
            for (int s = 1; s <= 7; ++s) {
                // MATI sessions start at 08:00 and VESP sessions at 15:00, each 55 minutes long
                // with no gap. Session 3 of MATI starts at 480 + 2 × 55 = 590 minutes, written
                // 09:50, and ends at 10:45. That gives 2 templates × 5 days × 7 sessions, or 70
                // elements.
                const int start = (t == 0 ? 8 * 60 : 15 * 60) + (s - 1) * 55;
                const int end = start + 55;
                element(out, "sesion_horario",
                        {{"plantilla", templates[t]},
                         {"dia_semana", day},
                         {"sesion_orden", text("%d", s)},
                         {"hora_desde", text("%02d:", start / 60) + text("%02d", start % 60)},
                         {"hora_hasta", text("%02d:", end / 60) + text("%02d", end % 60)}});
            }
        }
    }
    closeSection(out, "sesiones_horario");

    // Each count is a multiple of size: size 2 gives 20 courses, 100 groups, 600 subjects, 200
    // teachers and 80 rooms.
    const int courseCount = 10 * size, groupCount = 50 * size, subjectCount = 300 * size;
    const int teacherCount = 100 * size, roomCount = 40 * size;
    std::vector<std::string> courses;
    openSection(out, "ensenanzas");
    element(out, "ensenanza", {{"ensenanza", "ESO"}, {"abreviatura", "ESO"}});
    element(out, "ensenanza", {{"ensenanza", "BACH"}, {"abreviatura", "BAT"}});
    closeSection(out, "ensenanzas");
    openSection(out, "cursos");
    for (int c = 0; c < courseCount; ++c) {
        const std::string code = "C" + std::to_string(1000 + c);
        courses.push_back(code);
        element(out, "curso",
                {{"codigo", code},
                 {"abreviatura", std::to_string(1 + c % 4) + (c % 2 ? "BAT" : "ESO") + std::to_string(c)},
                 {"padre", c % 3 ? "P" : ""},
                 {"ensenanza", c % 2 ? "BACH" : "ESO"}});
    }
    closeSection(out, "cursos");
    openSection(out, "contenidos");
    std::vector<std::vector<std::string>> subjectsOfCourse(courses.size());
    for (int s = 0; s < subjectCount; ++s) {
        // Subjects are dealt round-robin over the courses, so each course gets 300 / 10 = 30 of
        // them at any size.
        const int course = s % courseCount;
        std::string code = "S" + std::to_string(s);
        // The code is stored before it is written, so the timetable lines below use exactly the
        // same text, long or not.
        if (random.percent(5)) code = longCode(code);
        subjectsOfCourse[course].push_back(code);
        element(out, "contenido",
                {{"codigo", code},
                 {"nombre_val", text("Matèria %d", s)},
                 {"nombre_cas", text("Materia %d", s)},
                 {"curso", courses[course]}});
    }
    closeSection(out, "contenidos");
    openSection(out, "ocupaciones");
    // Occupations stay at 20 for every size; only their timetable lines grow.
    const int occupationCount = 20;
    for (int o = 0; o < occupationCount; ++o) {
        element(out, "ocupacion",
                {{"codigo", text("OC%03d", o)},
                 {"nombre_val", text("Ocupació %d", o)},
                 {"nombre_cas", text("Ocupación %d", o)}});
    }
    closeSection(out, "ocupaciones");
    openSection(out, "docentes");
    std::vector<std::string> documents;
    for (int t = 0; t < teacherCount; ++t) {
        // The number 10000000 + t makes each document unique, and the final letter cycles from A
        // to Z with t. teacherDetails writes only the first eight characters, which are the number
        // alone.
        const std::string document = std::to_string(10000000 + t) + static_cast<char>('A' + t % 26);
        documents.push_back(document);
        const std::string surname1 = kSurnames[random.below(40)];
        const std::string surname2 = kSurnames[random.below(40)];
        const std::string name = kGivenNames[random.below(30)];
        element(out, "docente",
                joined({{"apellido1", surname1},
                        {"apellido2", surname2},
                        {"nombre", name},
                        {"fecha_ingreso", text("01/09/20%02d", t % 25)},
                        {"documento", document},
                        {"ensenanza", t % 2 ? "BACH" : "ESO"}},
                       teacherDetails(t, document)));
    }
    closeSection(out, "docentes");
    openSection(out, "aulas");
    std::vector<std::string> rooms;
    for (int r = 0; r < roomCount; ++r) {
        // Every tenth room, where r % 10 == 9, has an empty code and is left out of rooms, so
        // timetable lines never pick it. At size 1 there are 40 rooms, 36 of them pickable.
        const std::string code = r % 10 == 9 ? std::string() : "A" + std::to_string(100 + r);
        if (!code.empty()) rooms.push_back(code);
        element(out, "aula", {{"codigo", code}, {"nombre", text("Aula %d", 100 + r)}});
    }
    closeSection(out, "aulas");
    openSection(out, "cursos_grupo");
    std::vector<Group> groups;
    for (int g = 0; g < groupCount; ++g) {
        // The code starts with a digit from 1 to 4 and is unique through g. Its course is g %
        // courseCount, so at size 1 each of the 10 courses has 5 groups.
        std::string code = std::to_string(1 + g % 4) + "G" + std::to_string(g);
        if (random.percent(5)) code = longCode(code);
        groups.push_back({code, courses[g % courseCount]});
        element(out, "curso_grupo", {{"grupo", code}, {"curso", groups.back().course}});
    }
    closeSection(out, "cursos_grupo");
    openSection(out, "grupos");
    for (int g = 0; g < groupCount; ++g) {
        // Groups with g % 7 == 0 get a blank principal tutor and make no draw for one, while every
        // group draws a second tutor.
        const std::string principal = g % 7 ? documents[random.below(teacherCount)] : "";
        const std::string second = documents[random.below(teacherCount)];
        element(out, "grupo",
                joined({{"codigo", groups[g].code},
                        {"nombre", text("Grupo %d", g)},
                        {"turno", g % 5 ? "M" : "T"},
                        {"ensenanza", "ESO"},
                        {"tutor_ppal", principal},
                        {"tutor_sec", second}},
                       groupDetails(g)));
    }
    closeSection(out, "grupos");
    openSection(out, "horarios_grupo");
    // Each group is taught each subject by one teacher, and in 10 % of the periods by a second one too.
    auto orUnknown = [&](const std::string& document) {
        return random.percent(2) ? std::string("99999999Z") : document;
    };
    auto room = [&] {
        // NOEXISTE is never a room code, since those are A followed by a number. When the room is
        // not unknown, 8 % of the draws leave it blank.
        if (random.percent(2)) return std::string("NOEXISTE");
        if (random.percent(8)) return std::string();
        return rooms[random.below(static_cast<int>(rooms.size()))];
    };
    // The teacher pair for each group and subject is drawn once, before any line is written, so
    // every line of that group and subject names the same teachers.
    std::vector<std::vector<std::pair<int, int>>> teachersOf(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // subjectsOfCourse[g % courseCount] is the group's own course list, because
        // groups[g].course is courses[g % courseCount]; teachersOf[g] uses the same index s.
        for (std::size_t s = 0; s < subjectsOfCourse[g % courseCount].size(); ++s) {
            teachersOf[g].push_back({random.below(teacherCount), random.below(teacherCount)});
        }
    }
    const int lines = 4000 * size;
    // l counts elements written, not draws. A two-teacher draw writes two elements, so the total
    // can pass lines by one: a draw at l = 3999 of 4000 ends at 4001.
    for (int l = 0; l < lines;) {
        const int g = random.below(groupCount);
        const auto& subjects = subjectsOfCourse[g % courseCount];
        // A course with no subjects would make the draw start over without counting; with 30
        // subjects per course this does not happen.
        if (subjects.empty()) continue;
        const int s = random.below(static_cast<int>(subjects.size()));
        const auto [first, second] = teachersOf[g][s];
        // The template, the room and the two-teacher choice are drawn once per period and shared
        // by both of its lines.
        const char* plantilla = random.percent(80) ? "MATI" : "VESP";
        const std::string aula = room();
        const bool twoTeachers = random.percent(10);
        // Without twoTeachers the loop stops after the first teacher. With it, the second line
        // repeats everything but the teacher, whose unknown-document draw is made again.
        for (int teacher : {first, second}) {
            element(out, "horario_grupo",
                    {{"plantilla", plantilla},
                     {"grupo", groups[g].code},
                     {"curso", groups[g].course},
                     {"contenido", subjects[s]},
                     {"docente", orUnknown(documents[teacher])},
                     {"aula", aula}});
            ++l;
            if (!twoTeachers) break;
        }
    }
    closeSection(out, "horarios_grupo");
    openSection(out, "horarios_ocupaciones");
    for (int l = 0; l < 600 * size; ++l) {
        const std::string occupation = text("OC%03d", random.below(occupationCount));
        const std::string teacher = orUnknown(documents[random.below(teacherCount)]);
        element(out, "horario_ocupacion",
                {{"ocupacion", occupation},
                 {"docente", teacher},
                 {"plantilla", random.percent(80) ? "MATI" : "VESP"}});
    }
    closeSection(out, "horarios_ocupaciones");
    std::fprintf(out, "</centro>\n");
    // fclose flushes the buffered output, so a write that fails only at that point still gives
    // exit code 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
