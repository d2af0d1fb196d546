/*
 * Creates a named object in the parent's own scene, then attaches it with its world position kept.
 */
#include "game/foundation/scene_object_extension.h"

#include "engine/core/scene.h"

namespace game {

hl::GameObject* SceneObjectExtension::CreateChild(hl::GameObject& parent, std::string childName) {
  hl::GameObject* child = parent.scene().CreateGameObject(std::move(childName));
  child->transform().SetParent(&parent.transform(), true);
  return child;
}

}  // namespace game
