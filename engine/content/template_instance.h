#pragma once

namespace hl {
class GameObject;
class Scene;
class Transform;
}  // namespace hl

namespace hl::detail {

class LoadState;
struct TemplateData;

// Builds a template's objects under `parent` and sets their fields. Runs inside the caller's
// BeginLoading/EndLoading; `nesting` counts templates placed inside templates and `depth` the
// levels of objects above the template's root.
GameObject* BuildTemplateObjects(Scene& scene, const TemplateData& data, Transform* parent, LoadState& state,
                                 int nesting = 0, int depth = 0);

}  // namespace hl::detail
