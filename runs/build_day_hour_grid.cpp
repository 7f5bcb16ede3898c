/*
 * Rebuilds DIASHORAST from the run's session list. Each entry is read by fixed character positions
 * into its order, its start and end text and its length in minutes, then written as seven rows,
 * one per day. The hour is the entry's place in the list counting from 1, while TEXTOHOR and
 * SESION_ORDEN carry the order read from the entry. A number that cannot be read throws
 * platform::Error.
 */
#include "runs/build_day_hour_grid.h"

#include <charconv>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "schema/literals.h"
#include "schema/workspace_tables.h"
#include "text/translation.h"

namespace runs {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF
namespace {

using text::AnsiString;
namespace literals = schema::literals;

// One parsed entry: start and end kept as the entry's own "hh:mm" text, order as written, and
// minutes as end minus start.
struct GridSession {
    AnsiString start, end;
    int order;
    int minutes;
};

AnsiString decimal(long long value) {
    return AnsiString(std::to_string(value));
}

// `count` characters of a session list entry from `position`, counting from 1 as the entry's layout does.
AnsiString charactersAt(const AnsiString& entry, std::size_t position, std::size_t count) {
    // The position counts from 1, so it is moved back by one for substr.
    return entry.substr(position - 1, count);
}

// A whole number written as Windows programs read one from text: leading blanks, an optional sign, digits.
int wholeNumber(const AnsiString& entry, std::size_t position, std::size_t count) {
    const std::string text = charactersAt(entry, position, count).bytes();
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    int value = 0;
    // Only spaces are skipped and one sign taken off; from_chars must then use every remaining
    // character, so " 7" gives 7 while "7 ", "-" or "ab" throw.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        throw platform::Error(
            text::tr("La sesión \"%1\" no se puede leer: \"%2\" no es un número entero (se "
                     "espera \"hh:mm\")",
                     {entry.toUtf8(), AnsiString(text).toUtf8()}));
    }
    return negative ? -value : value;
}

// Positions count from 1: the order in 1-2, the start time "hh:mm" in 7-11, the end time in 15-19.
GridSession parseSessionEntry(const AnsiString& entry) {
    GridSession s;
    s.order = wholeNumber(entry, 1, 2);
    s.start = charactersAt(entry, 7, 5);
    s.end = charactersAt(entry, 15, 5);
    // "08:15" to "09:05" gives 495 and 545 minutes, so 50; characters 9 and 17, the colons, are
    // never read.
    const int startMinutes = wholeNumber(entry, 7, 2) * 60 + wholeNumber(entry, 10, 2);
    const int endMinutes = wholeNumber(entry, 15, 2) * 60 + wholeNumber(entry, 18, 2);
    s.minutes = endMinutes - startMinutes;
    return s;
}

const AnsiString& dayName(const AnsiString& language, int day) {
    // Days 1 to 7 index the name tables from 0; any choice other than literals::kCastellano gets
    // kValencianDays.
    return language == literals::kCastellano ? literals::kCastilianDays[day - 1]
                                             : literals::kValencianDays[day - 1];
}

}  // namespace

void BuildDayHourGrid(RunContext& run) {
    dbase::DbfTable grid = run.workspace.create(schema::tables::DIASHORAST());
    const auto& sessions = run.state.sessionList;
    for (std::size_t k = 0; k < sessions.size(); ++k) {
        const long long hour = static_cast<long long>(k) + 1;
        const GridSession s = parseSessionEntry(sessions[k]);
        for (int day = 1; day <= 7; ++day) {
            const dbase::RecNo row = grid.append();
            // DIHO joins day and hour as text: day 3, hour 12 gives "312".
            grid.setText(row, diashorast::DIHO, decimal(day) + decimal(hour));
            grid.setText(row, diashorast::DIA, decimal(day));
            grid.setText(row, diashorast::TEXTODIA, dayName(run.state.languageChoice, day));
            grid.setText(row, diashorast::HORA, decimal(hour));
            grid.setText(row, diashorast::TEXTOHOR, decimal(s.order));
            grid.setText(row, diashorast::HORADESDE, s.start);
            grid.setText(row, diashorast::HORAHASTA, s.end);
            grid.setText(row, diashorast::MINUTOS, decimal(s.minutes));
            grid.setInteger(row, diashorast::SESION_ORDEN, s.order);
            grid.setText(row, diashorast::PLANTILLA, run.state.templateCode);
        }
    }
    grid.close();
}

}  // namespace runs
