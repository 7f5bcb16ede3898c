// libxml2's encoder for Windows-1252, for a libxml2 built without iconv (the Windows build): made from the
// program's own Windows-1252 tables. Used by the reader and the writer; only xml/ includes it.
#pragma once

namespace xml {

// Registers the encoder with libxml2 unless libxml2 has its own; once per program.
void provideWindows1252();

}  // namespace xml
