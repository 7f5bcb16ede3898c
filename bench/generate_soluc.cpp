// Writes the SOLUC.DBF a timetable program could have solved for a work folder that `exportar` filled:
// every class of ASIGT placed its hours' worth of times, and the occupations of ASIGNOMT given to some
// teachers. Byte-identical for a given seed and work folder.
// Usage: generate_soluc WORK_FOLDER SEED [--cruzadas]
//
// About 2 % of the rows are left unplaced (DIA 0), as a solver leaves what it could not fit. With
// --cruzadas, some catalogue rows are also placed as the other kind (a subject as an occupation of a
// teacher, an occupation as a class of a group), so that one row is written to both sections.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <string_view>
#include <vector>

#include "dbase/dbf.h"
#include "platform/files.h"
#include "schema/workspace_tables.h"

namespace {

using dbase::DbfTable;
using text::AnsiString;
using namespace schema::fields;  // the tables and their fields: asigt::CPROF

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed * 2654435761u + 1) {}
    int below(int n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<int>((state_ >> 11) % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t state_;
};

struct Soluc {
    DbfTable table;
    Random& random;
    int days, hours;

    void place(const AnsiString& subject, const AnsiString& task, const AnsiString& group,
               const AnsiString& teacher, const AnsiString& room) {
        const dbase::RecNo row = table.append();
        const bool placed = random.below(100) >= 2;
        table.setText(row, soluc::ASIG, subject);
        table.setText(row, soluc::TAREA, task);
        table.setInteger(row, soluc::DIA, placed ? 1 + random.below(days) : 0);
        table.setInteger(row, soluc::HORA, placed ? 1 + random.below(hours) : 0);
        table.setText(row, soluc::CODGRUPO, group);
        table.setText(row, soluc::PROF, teacher);
        table.setText(row, soluc::AULA, room);
    }
};

int distinctValues(const DbfTable& table, Field field) {
    std::set<std::string> values;
    for (dbase::RecNo row : table.rows()) values.insert(table.text(row, field).bytes());
    return static_cast<int>(std::max<std::size_t>(values.size(), 1));
}

void generate(const std::filesystem::path& work, std::uint64_t seed, bool crossed) {
    Random random(seed);
    const auto open = [&](std::string_view table) {
        return DbfTable::open(work / (std::string(table) + ".DBF"));
    };
    DbfTable grid = open(diashorast::table);
    DbfTable classes = open(asigt::table);
    DbfTable catalogue = open(asignomt::table);
    DbfTable teachers = open(proft::table);
    const schema::TableLayout& layout = schema::tables::SOLUC();
    Soluc soluc{DbfTable::create(work / (std::string(layout.name) + ".DBF"), layout.fields), random,
                distinctValues(grid, diashorast::DIA), distinctValues(grid, diashorast::HORA)};
    for (dbase::RecNo row : classes.rows()) {
        const int sessions = std::max(1, static_cast<int>(std::lround(classes.number(row, asigt::HORAS))));
        for (int i = 0; i < sessions; ++i) {
            soluc.place(classes.text(row, asigt::CASIG), classes.text(row, asigt::CTAREA),
                        classes.text(row, asigt::CGRUP), classes.text(row, asigt::CPROF),
                        classes.text(row, asigt::CAULA));
        }
    }
    std::vector<AnsiString> occupations, subjects;
    for (dbase::RecNo row : catalogue.rows()) {
        (catalogue.boolean(row, asignomt::ESTAREA) ? occupations : subjects)
            .push_back(catalogue.text(row, asignomt::COD));
    }
    for (dbase::RecNo row : teachers.rows()) {
        if (occupations.empty() || random.below(3) != 0) continue;
        const AnsiString& occupation = occupations[random.below(static_cast<int>(occupations.size()))];
        soluc.place(occupation, occupation, AnsiString(), teachers.text(row, proft::ABREV), AnsiString());
    }
    if (crossed) {
        const auto pick = [&](const std::vector<AnsiString>& codes) {
            return codes[random.below(static_cast<int>(codes.size()))];
        };
        for (dbase::RecNo row : classes.rows()) {
            if (random.below(10) != 0) continue;
            const AnsiString teacher = classes.text(row, asigt::CPROF);
            if (!subjects.empty()) {
                const AnsiString subject = pick(subjects);
                soluc.place(subject, subject, AnsiString(), teacher, AnsiString());
            }
            if (!occupations.empty()) {
                soluc.place(pick(occupations), asigt::kClassTask, classes.text(row, asigt::CGRUP), teacher,
                            classes.text(row, asigt::CAULA));
            }
        }
    }
    for (DbfTable* table : {&grid, &classes, &catalogue, &teachers}) table->close();
    soluc.table.close();
}

}  // namespace

int main(int argc, char** argv) {
    const bool crossed = argc == 4 && std::string_view(argv[3]) == "--cruzadas";
    if (argc != 3 && !crossed) {
        std::fprintf(stderr, "uso: generate_soluc CARPETA_DE_TRABAJO SEMILLA [--cruzadas]\n");
        return 2;
    }
    try {
        generate(platform::pathFromUtf8(argv[1]), static_cast<std::uint64_t>(std::atoll(argv[2])), crossed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generate_soluc: %s\n", e.what());
        return 1;
    }
    return 0;
}
