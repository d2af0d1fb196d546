#pragma once

#include <string_view>

namespace hl {

class GameObject;
class Scene;

// The object at "Root/Child/..." counted from the scene's root objects, active or not;
// the first match in creation order. Null when there is none.
GameObject* FindObjectByPath(const Scene& scene, std::string_view path);

}  // namespace hl
