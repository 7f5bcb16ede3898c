/*
 * Implements the shared run context's members: writing ITACA codes with a one-time warning when
 * they are cut, asking and recording the run's questions, and assembling the report from the
 * tallies and answers those calls fill in.
 */
#include "to_timetable/conversion_context.h"
#include "text/translation.h"

using text::AnsiString;

namespace to_timetable {

void ConversionContext::writeCode(dbase::DbfTable& table, dbase::RecNo row, std::string_view field,
                                  const AnsiString& code) {
    const dbase::DbfTable::Column column = table.column(field);
    // The code is written even when too long, so the field holds its start.
    table.setText(row, column, code);
    const std::size_t width = table.fields()[column.number()].length;
    if (code.size() <= width) return;
    const std::string tableName = table.path().stem().string();
    // The newline separates table.field from the code, so each distinct code in each field is
    // warned about once.
    const std::string key = tableName + "." + std::string(field) + "\n" + code.bytes();
    if (!warned_.insert(key).second) return;
    // The tally counts each distinct cut code under its table.field.
    cutCodes.add(tableName + "." + std::string(field));
    dialogs.warn(
        AnsiString::fromUtf8(text::tr("aviso: el código \"%1\" (%2 caracteres) no cabe en %3.%4 (%5)",
                                      {code.toUtf8(), code.size(), tableName, field, width})));
}

// Any question other than AllTemplates is reported with the prune question's wording.
bool ConversionContext::ask(runs::Question question, const AnsiString& text) {
    const bool yes = dialogs.confirm(question, text);
    const std::string answer = yes ? text::tr("Sí") : text::tr("No");
    answers.push_back(question == runs::Question::AllTemplates
                          ? text::tr("¿Tomar las líneas de todas las plantillas?: %1", {answer})
                          : text::tr("¿Quitar los grupos y profesores sin clases?: %1", {answer}));
    return yes;
}

std::vector<std::string> ConversionContext::reportLines() const {
    std::vector<std::string> lines;
    // Each section is a title line followed by its tally's lines indented by two spaces, or the
    // given "none" word when the tally is empty.
    const auto section = [&](std::string_view title, const runs::Tally& tally, std::string_view none) {
        lines.push_back(text::tr(title));
        tally.appendLines(lines, "  ", none);
    };
    section(text::translatable("Líneas de horario de grupo (horario_grupo):"), groupLines,
            text::translatable("ninguna"));
    section(text::translatable("Líneas de horario de ocupación (horario_ocupacion):"), occupationLines,
            text::translatable("ninguna"));
    section(text::translatable("Códigos de ITACA cortados para caber en su campo (véanse los avisos):"),
            cutCodes, text::translatable("ninguno"));
    lines.push_back(text::tr("Preguntas:"));
    for (const std::string& answer : answers) lines.push_back("  " + answer);
    // Keeps the questions section from ending with no line under its title.
    if (answers.empty()) lines.push_back("  " + text::tr("ninguna"));
    return lines;
}

}  // namespace to_timetable
