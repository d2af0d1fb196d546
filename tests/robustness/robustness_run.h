#pragma once

// Runs many damaged files through one loader. Every case is reproducible from the seed and
// its index: HL_ROBUST_SEED picks the seed, HL_ROBUST_CASES the number of cases per family
// (a multiple of the default with a trailing "x", e.g. "20x"), HL_ROBUST_CASE runs one case.
// HL_ROBUST_CASE_SECONDS is the watchdog's patience with a single case.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/log/debug.h"
#include "tests/robustness/mutator.h"

namespace robustness {

struct RunSettings {
  std::uint64_t seed = 20261224;
  std::uint64_t cases = 0;     // per family; 0 keeps each family's default
  double casesScale = 1.0;     // from "Nx"
  std::int64_t onlyCase = -1;  // run just this index when not negative
  double caseSeconds = 30.0;
};

const RunSettings& Settings();

// Folder for this run's scratch files, under the build folder.
std::filesystem::path WorkFolder();

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

struct Case {
  std::uint64_t index = 0;
  std::string how;             // the damage done
  std::string bytes;           // the mutant
  std::filesystem::path file;  // where the mutant was written
};

// What a case's check found wrong; empty when the loader behaved.
using Check = std::function<std::string(const Case&)>;

struct Family {
  std::string name;       // names the files and the repro line
  std::string extension;  // of the mutant files, ".json"
  std::uint64_t defaultCases = 500;
  // Where each mutant is written before the check runs; by default a file in the work folder.
  std::function<std::filesystem::path(const Case&)> place;
};

// Runs the family's cases; every failing case is one doctest failure naming the seed, the index,
// the damage and a saved copy of the mutant.
void RunFamily(const Family& family, const Mutator& mutator, const Check& check);

// Log lines at warning level or above, one per line, for messages.
std::string WarningsOf(const hl::LogCapture& log);

}  // namespace robustness
