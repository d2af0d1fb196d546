#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace hl {

// Loads a scene file ({"objects": [...]}) into `scene`: every object and component first,
// then every field, then the wake-up hooks. Faults inside the file or the templates it places
// (an unknown component type or field, a value of the wrong kind or out of range, a reference
// that finds nothing, objects beyond the bounds of load_limits.h) are error lines naming the
// file, the object and the field, and the rest loads; `faults`, when given, grows by their
// number. A missing or malformed file is a log line and false.
bool LoadSceneFile(Scene& scene, const std::string& file, int* faults = nullptr);

// "<content root>/scenes/<name>.json".
std::string SceneFileOf(std::string_view name);

// A loader for Scene::SetSceneLoader that loads scenes by name from the content root,
// adding the faults it finds to `*faults` when given (which must outlive the loader).
Scene::SceneLoader ContentSceneLoader(int* faults = nullptr);

// The scene names by build index, from "<content root>/scenes/build_list.json"
// ({"scenes": ["Game", ...]}); nothing, with a log line, when it is missing or malformed.
std::optional<std::vector<std::string>> LoadBuildList();

}  // namespace hl
