// The day and hour grid, the step both runs end with: DIASHORAST rebuilt for the chosen template.
#pragma once

#include "runs/run_context.h"

namespace runs {

// Recreates DIASHORAST: seven rows (Monday to Sunday) for each entry of the session list, hour by hour,
// with the template code and the day names of the language choice. Both runs call it.
void BuildDayHourGrid(RunContext& run);

}  // namespace runs
