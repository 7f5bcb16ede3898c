/*
 * Adds each occupation in the centre document to ASIGNOMT as a task row with a fresh short code.
 * An occupation whose name is already in run.nameList is skipped before any code is made. Each new
 * code is chosen against run.codeList and then added to it, so codes within one run are never
 * repeated. Both lists are emptied at the end.
 */
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"
#include "to_timetable/step_helpers.h"
#include "to_timetable/steps.h"

using text::AnsiString;

namespace to_timetable {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF
namespace {

namespace ocupacion = schema::centre::ocupacion;

// "*" followed by the last three characters of the ITACA code (the whole code when shorter); when that
// is taken, the first three characters followed by "A", "B", ... up to character 255, then by 1, 2, ...
AnsiString taskCode(const AnsiString& itacaCode, const std::set<AnsiString>& codeList) {
    // Example: "12345" gives "*345"; if that is taken, the base is "*34", and the code is tried as
    // "*34A", "*34B" and so on, then "*341", "*342".
    const AnsiString tail = itacaCode.size() < 3 ? itacaCode : itacaCode.substr(itacaCode.size() - 3);
    const AnsiString code = AnsiString("*") + tail;
    if (!codeList.count(code)) return code;
    // For a code shorter than three characters, such as "*7", substr keeps the whole string as the
    // base.
    const AnsiString base = code.substr(0, 3);
    for (int c = 'A'; c <= 255; ++c) {
        AnsiString candidate = base + AnsiString(std::string(1, static_cast<char>(c)));
        if (!codeList.count(candidate)) return candidate;
    }
    for (long long n = 1;; ++n) {
        AnsiString candidate = base + AnsiString(std::to_string(n));
        if (!codeList.count(candidate)) return candidate;
    }
}

}  // namespace

void AddOccupations(ConversionContext& run) {
    dbase::DbfTable catalogue = run.workspace.open(schema::tables::ASIGNOMT().name);
    for (const auto& occupation : run.document.select(ocupacion::path)) {
        const AnsiString itacaCode = occupation.attribute(ocupacion::codigo);
        const AnsiString name = nameInLanguage(occupation, run.state.languageChoice, ocupacion::nombre_val,
                                               ocupacion::nombre_cas);
        // A name already seen makes insert return false, so only the first occupation with that
        // name gets a row.
        if (!run.nameList.insert(name).second) continue;
        const AnsiString code = taskCode(itacaCode, run.codeList);
        run.codeList.insert(code);

        const dbase::RecNo row = catalogue.append();
        catalogue.setText(row, asignomt::COD, code);
        catalogue.setText(row, asignomt::CODLARGO, name.substr(0, 8));
        catalogue.setText(row, asignomt::NOMBRE, name);
        // The whole ITACA code is kept in both CODTAREA and ABREV_ITACA, while COD holds only the
        // short code.
        run.writeCode(catalogue, row, asignomt::CODTAREA, itacaCode);
        catalogue.setBoolean(row, asignomt::ESTAREA, true);
        run.writeCode(catalogue, row, asignomt::ABREV_ITACA, itacaCode);
    }
    catalogue.close();
    run.codeList.clear();
    run.nameList.clear();
}

}  // namespace to_timetable
