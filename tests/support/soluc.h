// SOLUC as the tests write it: rows through the engine, in the layout the program's own tools use.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dbase/dbf.h"
#include "schema/workspace_tables.h"

namespace testing_support {

// A row of SOLUC, its texts in UTF-8.
struct SolucRow {
    std::string asig, tarea;
    int dia, hora;
    std::string grupo, prof, aula;
};

inline void writeSoluc(const std::filesystem::path& file, const std::vector<SolucRow>& rows) {
    namespace soluc = schema::fields::soluc;
    auto table = dbase::DbfTable::create(file, schema::tables::SOLUC().fields);
    for (const SolucRow& r : rows) {
        const dbase::RecNo row = table.append();
        table.setText(row, soluc::ASIG, text::AnsiString::fromUtf8(r.asig));
        table.setText(row, soluc::TAREA, text::AnsiString::fromUtf8(r.tarea));
        table.setInteger(row, soluc::DIA, r.dia);
        table.setInteger(row, soluc::HORA, r.hora);
        table.setText(row, soluc::CODGRUPO, text::AnsiString::fromUtf8(r.grupo));
        table.setText(row, soluc::PROF, text::AnsiString::fromUtf8(r.prof));
        table.setText(row, soluc::AULA, text::AnsiString::fromUtf8(r.aula));
    }
    table.close();
}

}  // namespace testing_support
