// What a run changes in the tables it replaces, for its report.
#pragma once

#include <string>
#include <vector>

#include "workfolder/workspace.h"

namespace runs {

// The report's lines on what the commit would change: each table's rows now and after, then the teachers
// (by DNI), groups (by CLAVE), subjects and tasks and rooms (by their ITACA codes) that are new and gone,
// the first ten of each by name. A folder that has none of the tables says so in one line. A table that
// cannot be read is named with the reason: the comparison never stops a run.
std::vector<std::string> tableChangeLines(const std::vector<workfolder::TableChange>& changes);

}  // namespace runs
