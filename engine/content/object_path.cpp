/*
 * Picks the parentless objects named by the path's first part and hands the rest to
 * Transform::Find, trying the next root of that name when the rest is not found.
 */
#include "engine/content/object_path.h"

#include "engine/core/scene.h"

namespace hl {

GameObject* FindObjectByPath(const Scene& scene, std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& object : scene.objects()) {
    if (!object || object->transform().parent() || object->name() != rootName) continue;
    if (slash == std::string_view::npos) return object.get();
    if (Transform* found = object->transform().Find(path.substr(slash + 1))) return &found->gameObject();
  }
  return nullptr;
}

}  // namespace hl
