/*
 * Climbs from the directory of the running executable towards the filesystem root and returns the
 * nearest `name` folder that contains `marker`, so the working directory plays no part.
 */
#include "app/sim/install_folder.h"

#include <filesystem>
#include <system_error>

namespace sim {

std::optional<std::string> FindFolderAboveProgram(const std::string& name, const std::string& marker) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  for (fs::path dir = program.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    const fs::path candidate = dir / name;
    if (fs::exists(candidate / marker, error)) return candidate.string();
    // The root is its own parent, so without this check the climb would never end.
    if (dir == dir.root_path()) break;
  }
  return std::nullopt;
}

}  // namespace sim
