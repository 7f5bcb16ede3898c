// The program's fixed texts that are not plain ASCII. Source files are UTF-8; these are converted to
// Windows-1252 here, once, and nowhere else.
#pragma once

#include "text/text.h"

namespace schema::literals {

inline const text::AnsiString kValencia = text::AnsiString::fromUtf8("VALENCIÁ");
inline const text::AnsiString kCastellano = text::AnsiString::fromUtf8("CASTELLANO");

// Day names of the day and hour grid, Monday first.
inline const text::AnsiString kValencianDays[7] = {
    text::AnsiString::fromUtf8("Dilluns"),   text::AnsiString::fromUtf8("Dimarts"),
    text::AnsiString::fromUtf8("Dimecres"),  text::AnsiString::fromUtf8("Dijous"),
    text::AnsiString::fromUtf8("Divendres"), text::AnsiString::fromUtf8("Dissabte"),
    text::AnsiString::fromUtf8("Diumenge")};
inline const text::AnsiString kCastilianDays[7] = {
    text::AnsiString::fromUtf8("Lunes"),     text::AnsiString::fromUtf8("Martes"),
    text::AnsiString::fromUtf8("Miércoles"), text::AnsiString::fromUtf8("Jueves"),
    text::AnsiString::fromUtf8("Viernes"),   text::AnsiString::fromUtf8("Sábado"),
    text::AnsiString::fromUtf8("Domingo")};

}  // namespace schema::literals
