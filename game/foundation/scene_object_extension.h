#pragma once

#include <string>

#include "engine/core/game_object.h"

namespace game {

struct SceneObjectExtension {
  // A new empty object under `parent`, keeping its world position.
  static hl::GameObject* CreateChild(hl::GameObject& parent, std::string childName);
};

}  // namespace game
