/*
 * Maps resource paths to JSON files under the content root and keeps the parsed templates in one
 * process-wide state. Load answers from the cache when it can; otherwise the path is checked, the
 * file read and its top value required to be an object, and the outcome is stored whether or not
 * that worked. A file changed on disk is therefore seen only after the cache is cleared.
 */
#include "engine/content/resources.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "engine/content/template_data.h"
#include "engine/log/debug.h"

namespace hl {
namespace {

struct ResourceState {
  std::string root = "content";
  // Failed loads are cached too, so a missing template logs once, not on every spawn.
  std::map<std::string, Template, std::less<>> cache;
};

ResourceState& State() {
  // Made on the first call, so it is ready even when another file's static initializer asks for
  // it.
  static ResourceState state;
  return state;
}

// A resource path names a file inside the content folder: "Prefabs/Coin3D", never "/etc/x",
// "Prefabs/../../x" or a text with a backslash or a NUL that the file system reads otherwise.
bool StaysInside(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  // The bound is <= so that a trailing slash is caught: for "A/" the second round starts at 2, the
  // size, and finds an empty part. For "A/B" the parts are "A" and "B", and start ends at 4, past
  // the size of 3.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

Template LoadUncached(std::string_view path) {
  if (!StaysInside(path)) {
    Debug::LogError("Resources: no template \"" + std::string(path) +
                    "\": a resource path names a file inside the content folder, as \"Prefabs/Name\"");
    return Template(std::string(path), nullptr);
  }
  auto data = std::make_shared<detail::TemplateData>();
  data->file = Resources::FileOf(path);
  std::string error;
  if (!detail::ReadJsonFile(data->file, data->root, error)) {
    Debug::LogError("Resources: no template \"" + std::string(path) + "\": " + error);
    return Template(std::string(path), nullptr);
  }
  if (!data->root.is_object()) {
    Debug::LogError("Resources: no template \"" + std::string(path) + "\": " + data->file +
                    " does not describe an object");
    return Template(std::string(path), nullptr);
  }
  return Template(std::string(path), std::move(data));
}

}  // namespace

void Resources::SetContentRoot(std::string folder) {
  ResourceState& state = State();
  state.root = std::move(folder);
  // Cached entries are keyed by resource path alone, and under a new root the same path means
  // another file.
  state.cache.clear();
}

const std::string& Resources::ContentRoot() { return State().root; }

std::string Resources::FileOf(std::string_view path) { return State().root + "/" + std::string(path) + ".json"; }

Template Resources::Load(std::string_view path) {
  ResourceState& state = State();
  const auto it = state.cache.find(path);
  if (it != state.cache.end()) return it->second;
  Template loaded = LoadUncached(path);
  state.cache.emplace(std::string(path), loaded);
  return loaded;
}

void Resources::ClearCache() { State().cache.clear(); }

}  // namespace hl
