/*
 * Builds the ASIGNOMT catalogue from the subject elements, one row per subject whose code is new,
 * sharing the run's code and name lists with the occupations step so that COD stays unique across
 * both.
 */
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "to_timetable/step_helpers.h"
#include "to_timetable/steps.h"

using text::AnsiString;

namespace to_timetable {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF

namespace contenido = schema::centre::contenido;

void BuildSubjectCatalogue(ConversionContext& run) {
    dbase::DbfTable catalogue = run.workspace.create(schema::tables::ASIGNOMT());
    for (const auto& subject : run.document.select(contenido::path)) {
        const AnsiString itacaCode = subject.attribute(contenido::codigo);
        const AnsiString name =
            nameInLanguage(subject, run.state.languageChoice, contenido::nombre_val, contenido::nombre_cas);
        AnsiString working = itacaCode;
        // Checked on the full ITACA code, before any shortening.
        const bool itacaCodeTaken = run.codeList.count(itacaCode) != 0;
        // Only the first subject with a given name has a long code shortened; a repeated name
        // keeps its long code, which the next line cuts to its first 10 characters.
        if (run.nameList.insert(name).second && working.size() > 10) working = firstEightLastTwo(working);
        // The code list holds codes as COD stores them, so that COD stays unique.
        const AnsiString stored = working.substr(0, 10);
        // A subject is skipped when either its full code or its stored code is already listed.
        if (itacaCodeTaken || run.codeList.count(stored)) continue;
        run.codeList.insert(stored);

        const dbase::RecNo row = catalogue.append();
        catalogue.setText(row, asignomt::COD, stored);
        catalogue.setText(row, asignomt::CODLARGO, name.substr(0, 10));
        catalogue.setText(row, asignomt::NOMBRE, name);
        // Marks a class subject, not a task, so task lookups by ESTAREA pass over it.
        catalogue.setBoolean(row, asignomt::ESTAREA, false);
        run.writeCode(catalogue, row, asignomt::ABREV_ITACA, itacaCode);
    }
    catalogue.close();
}

}  // namespace to_timetable
