#pragma once

#include <optional>
#include <string>

namespace sim {

// The folder `name` that holds `marker`, looked for beside the running program and in each
// folder above it: a build keeps its assets a level up, the repository's content a few more.
std::optional<std::string> FindFolderAboveProgram(const std::string& name, const std::string& marker);

}  // namespace sim
