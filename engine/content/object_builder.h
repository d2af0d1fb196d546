#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/content/json_text.h"
#include "engine/content/load_state.h"
#include "engine/core/scene.h"

namespace hl::detail {

// Creates the objects a scene file or template describes. Objects and components come first;
// fields are set by ApplyFields once every object of the file exists, so that references
// between them resolve. The caller brackets the whole build with BeginLoading/EndLoading.
// `nesting` counts the templates this file is placed inside; `depth` counts the levels of
// objects above the file's own top ones.
class ObjectBuilder {
 public:
  ObjectBuilder(Scene& scene, std::string file, LoadState& state, int nesting = 0, int depth = 0);

  // The object `node` describes, with its components and children, under `parent`;
  // null (with a log line) when the node describes no object.
  GameObject* Build(const Json& node, Transform* parent);
  void ApplyFields();

 private:
  struct PendingFields {
    Handle<Component> component;
    const Json* fields;
    std::string where;
  };

  GameObject* Build(const Json& node, Transform* parent, const std::string& parentPath, int depth);
  GameObject* Create(const Json& node, Transform* parent, const std::string& where);
  GameObject* CreateFromTemplate(const Json& node, Transform* parent, const std::string& where, int depth);
  void ApplyObjectKeys(GameObject& object, const Json& node, const std::string& where);
  void ApplyTransform(Transform& transform, const Json& node, const std::string& where);
  void AddComponents(GameObject& object, const Json& list, const std::string& where, bool fromTemplate);
  void Index(GameObject& object, const std::string& path);
  GameObject* FindByFilePath(const std::string& path) const;
  GameObject* Resolve(const std::string& reference, std::string& error);

  Scene& scene_;
  std::string file_;
  LoadState& state_;
  int nesting_;
  int depth_;
  std::vector<PendingFields> pending_;
  std::map<std::string, Handle<GameObject>> ids_;
  std::map<std::string, Handle<GameObject>> paths_;
};

}  // namespace hl::detail
