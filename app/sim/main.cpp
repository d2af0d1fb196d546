/*
 * Turns the command line into SimOptions and hands them to RunSim, whose result becomes the exit
 * status; help goes to standard output with kExitOk, a bad option to standard error with
 * kExitBadUsage.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/sim/sim_options.h"
#include "app/sim/sim_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  sim::SimOptions options;
  std::string error;
  switch (sim::ParseSimOptions(args, options, error)) {
    case sim::ParseOutcome::Help:
      std::fputs(sim::SimUsage().c_str(), stdout);
      return sim::kExitOk;
    case sim::ParseOutcome::Error:
      std::fprintf(stderr, "harborlight-sim: %s\nRun harborlight-sim --help for the options.\n", error.c_str());
      return sim::kExitBadUsage;
    case sim::ParseOutcome::Run:
      break;
  }
  return sim::RunSim(options);
}
