#pragma once

#include "app/sim/sim_options.h"

namespace sim {

enum ExitStatus { kExitOk = 0, kExitDumpMissing = 1, kExitBadUsage = 2 };

// Runs the application start-up, the frames and the quit path, then prints the dumps to
// standard output. Messages go to standard error.
int RunSim(const SimOptions& options);

}  // namespace sim
