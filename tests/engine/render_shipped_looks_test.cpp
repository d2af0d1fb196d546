/*
 * Walks the JSON files under the content folder and tries to parse the look parts of each
 * MeshRenderer in them. CheckObject descends through nested objects and appends to one shared list
 * of faults. The list is asserted on once at the end, so a single run reports them all.
 */
#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/look.h"

using Json = nlohmann::json;

namespace {

// Everything wrong with the looks of one object and, recursively, its children.
void CheckObject(const Json& object, const std::string& where, std::vector<std::string>& faults) {
  if (!object.is_object()) return;
  const std::string name = object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>() : "?";
  // The path grows with each level: a nameless file root holding Bar gives "file.json/?/Bar".
  const std::string here = where + "/" + name;
  if (const auto components = object.find("components"); components != object.end() && components->is_array()) {
    for (const Json& component : *components) {
      if (!component.is_object() || component.value("type", std::string()) != "MeshRenderer") continue;
      const Json fields = component.value("fields", Json::object());
      const Json parts = fields.value("parts", Json::array());
      if (!parts.is_array() || parts.empty()) faults.push_back(here + ": a MeshRenderer without parts");
      // A value that is no array has already been reported above and cannot be walked; an empty
      // one just ends the loop at once.
      if (!parts.is_array()) continue;
      for (const Json& part : parts) {
        std::string why = "not a text";
        // The type test comes first: it keeps get from throwing on a non-string and leaves the
        // preset reason in place.
        if (!part.is_string() || !hl::ParseLookPart(part.get<std::string>(), why)) {
          faults.push_back(here + ": " + part.dump() + ": " + why);
        }
      }
    }
  }
  // Nested objects are looked for under both keys at every level.
  for (const char* list : {"children", "objects"}) {
    if (const auto it = object.find(list); it != object.end() && it->is_array()) {
      for (const Json& child : *it) CheckObject(child, here, faults);
    }
  }
}

}  // namespace

TEST_CASE("every look in the shipped scenes and templates reads") {
  const std::filesystem::path root = std::filesystem::path(HL_SOURCE_DIR) / "content";
  REQUIRE(std::filesystem::is_directory(root));
  std::vector<std::string> faults;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Without exceptions a broken file parses to a discarded value, so it becomes one fault and
    // the walk goes on.
    const Json json = Json::parse(text.str(), nullptr, false);
    const std::string file = std::filesystem::relative(entry.path(), root).generic_string();
    if (json.is_discarded()) {
      faults.push_back(file + ": not JSON");
      continue;
    }
    CheckObject(json, file, faults);
  }
  std::string all;
  for (const std::string& fault : faults) all += fault + "\n";
  CHECK_MESSAGE(faults.empty(), all);
}
