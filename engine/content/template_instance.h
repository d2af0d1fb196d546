#pragma once

namespace hl {
class GameObject;
class Scene;
class Transform;
}  // namespace hl

namespace hl::detail {

struct TemplateData;

// Builds a template's objects under `parent` and sets their fields. Runs inside the caller's
// BeginLoading/EndLoading; `nesting` counts templates placed inside templates.
GameObject* BuildTemplateObjects(Scene& scene, const TemplateData& data, Transform* parent, int nesting = 0);

}  // namespace hl::detail
