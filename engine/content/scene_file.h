#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace hl {

// Loads a scene file ({"objects": [...]}) into `scene`: every object and component first,
// then every field, then the wake-up hooks. Faults inside the file (an unknown component
// type, a bad value, a reference that finds nothing) are log lines naming the file and the
// object, and the rest loads. A missing or malformed file is a log line and false.
bool LoadSceneFile(Scene& scene, const std::string& file);

// "<content root>/scenes/<name>.json".
std::string SceneFileOf(std::string_view name);

// A loader for Scene::SetSceneLoader that loads scenes by name from the content root.
Scene::SceneLoader ContentSceneLoader();

// The scene names by build index, from "<content root>/scenes/build_list.json"
// ({"scenes": ["Game", ...]}); nothing, with a log line, when it is missing or malformed.
std::optional<std::vector<std::string>> LoadBuildList();

}  // namespace hl
