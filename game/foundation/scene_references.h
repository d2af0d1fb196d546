#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"

namespace game {

struct SceneReference {
  std::string_view field;
  bool present;
};

// One log line naming every scene reference `component` was placed without, and its type as
// scene files name it. What needs them is skipped while they are missing; the rest of the game
// plays on.
inline void LogMissingReferences(const hl::Component& component, const std::vector<SceneReference>& references) {
  std::string missing;
  for (const SceneReference& reference : references) {
    if (reference.present) continue;
    if (!missing.empty()) missing += ", ";
    missing += reference.field;
  }
  if (missing.empty()) return;
  hl::Debug::LogWarning(component.gameObject().path() + ": " + hl::ComponentRegistry::Instance().NameOf(component) +
                        " has no " + missing + " in the scene; it plays on without");
}

}  // namespace game
