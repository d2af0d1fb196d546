/*
 * Loads scenes and the list of scene names from JSON files. A file that cannot be read or has the
 * wrong outer shape is refused before the scene is touched; after that, faults are only counted
 * and loading goes on. The scene is filled between BeginLoading and EndLoading, with all fields
 * applied before the latter.
 */
#include "engine/content/scene_file.h"

#include "engine/content/json_text.h"
#include "engine/content/object_builder.h"
#include "engine/content/resources.h"
#include "engine/log/debug.h"

namespace hl {

bool LoadSceneFile(Scene& scene, const std::string& file, int* faults) {
  detail::Json document;
  std::string error;
  if (!detail::ReadJsonFile(file, document, error)) {
    Debug::LogError("Scene file " + error);
    return false;
  }
  // contains is asked first because [] on a Json that is not const would insert the missing key.
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    Debug::LogError("Scene file " + file + ": expected {\"objects\": [...]}");
    return false;
  }
  detail::LoadState state(file);
  for (const auto& [key, value] : document.items()) {
    if (key != "objects") state.Fault("Scene file " + file + ": unknown key \"" + key + "\" is ignored");
  }
  scene.BeginLoading();
  detail::ObjectBuilder builder(scene, file, state);
  for (const detail::Json& node : document["objects"]) builder.Build(node, nullptr);
  builder.ApplyFields();
  scene.EndLoading();
  // Added, not assigned, so one counter can sum the faults of several loads.
  if (faults) *faults += state.faults();
  return true;
}

std::string SceneFileOf(std::string_view name) {
  return Resources::ContentRoot() + "/scenes/" + std::string(name) + ".json";
}

Scene::SceneLoader ContentSceneLoader(int* faults) {
  // The file name is worked out at each load, so a content root changed later applies to a loader
  // made earlier.
  return [faults](Scene& scene, const std::string& name) { return LoadSceneFile(scene, SceneFileOf(name), faults); };
}

std::optional<std::vector<std::string>> LoadBuildList() {
  const std::string file = Resources::ContentRoot() + "/scenes/build_list.json";
  detail::Json document;
  std::string error;
  if (!detail::ReadJsonFile(file, document, error)) {
    Debug::LogError("Build list " + error);
    return std::nullopt;
  }
  const auto scenes = document.is_object() ? document.find("scenes") : document.end();
  // A document that is not an object arrives here as end() too, so one message covers each wrong
  // shape, an empty list included.
  if (scenes == document.end() || !scenes->is_array() || scenes->empty()) {
    Debug::LogError("Build list " + file + ": expected {\"scenes\": [\"Name\", ...]}");
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const detail::Json& name : *scenes) {
    if (!name.is_string()) {
      Debug::LogError("Build list " + file + ": every scene must be named by a text");
      return std::nullopt;
    }
    names.push_back(name.get<std::string>());
  }
  return names;
}

}  // namespace hl
