// The centre document a run reads: chosen in the open dialog, checked, loaded.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "runs/dialogs.h"
#include "runs/main_window_state.h"
#include "xml/xml.h"

namespace runs {

// Step 1 of both runs: the open dialog; a cancelled dialog leaves the path as it was.
void chooseCentreDocument(MainWindowState& state, Dialogs& dialogs);

// Refuses (with `message`, and the path and what is wrong as details) a centre document that is not a
// file that can be read.
void requireCentreDocument(const std::vector<std::filesystem::path>& paths, const text::AnsiString& message);

// Loads the centre document, one file or several of one school read as one, refusing (platform::Refusal)
// with a message naming the file and the reason a file that is not well-formed or whose root is not
// `centro`, or lacks one of `requiredRootAttributes`, and files that do not make one document.
xml::XmlDocument loadCentreDocument(const std::vector<std::filesystem::path>& paths,
                                    const std::vector<std::string_view>& requiredRootAttributes = {});

// For the report of a document read from several files, or from a compressed one: each file, in order,
// with the sections it gave ("\"grupos.xml.gz\" (comprimido con gzip): grupos, cursos"). Nothing for one
// plain file.
std::vector<std::string> filesRead(const xml::XmlDocument& document);

}  // namespace runs
