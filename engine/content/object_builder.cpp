#include "engine/content/object_builder.h"

#include <utility>

#include "engine/content/component_registry.h"
#include "engine/content/json_fields.h"
#include "engine/content/object_path.h"
#include "engine/content/resources.h"
#include "engine/content/template_data.h"
#include "engine/content/template_instance.h"
#include "engine/log/debug.h"

namespace hl::detail {
namespace {

// Templates placed inside templates deeper than this are taken for a template that places itself.
constexpr int kMaxNesting = 16;

const char* const kObjectKeys[] = {"name", "id", "tag", "layer", "active", "transform", "components", "children",
                                   "template"};
const char* const kTransformKeys[] = {"position", "rotation", "scale"};
const char* const kComponentKeys[] = {"type", "fields"};

template <std::size_t N>
void WarnUnknownKeys(const Json& node, const char* const (&known)[N], const std::string& where) {
  for (const auto& [key, value] : node.items()) {
    bool found = false;
    for (const char* k : known) found = found || key == k;
    if (!found) Debug::LogWarning(where + ": unknown key \"" + key + "\" is ignored");
  }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

ObjectBuilder::ObjectBuilder(Scene& scene, std::string file, int nesting)
    : scene_(scene), file_(std::move(file)), nesting_(nesting) {}

GameObject* ObjectBuilder::Build(const Json& node, Transform* parent) { return Build(node, parent, ""); }

GameObject* ObjectBuilder::Build(const Json& node, Transform* parent, const std::string& parentPath) {
  const std::string place = parentPath.empty() ? "the top level" : "the children of " + Quoted(parentPath);
  if (!node.is_object()) {
    Debug::LogError(file_ + ": an entry in " + place + " does not describe an object; it is skipped");
    return nullptr;
  }
  std::string name = "GameObject";
  if (node.contains("template")) name.clear();
  if (const auto it = node.find("name"); it != node.end()) {
    if (it->is_string()) {
      name = it->get<std::string>();
    } else {
      Debug::LogError(file_ + ": an object in " + place + " has a name that is not a text");
    }
  }
  // A copy of a template that is not renamed goes by the template's own name, known only once built.
  const std::string label = name.empty() ? "(copy of " + node["template"].dump() + ")" : name;
  const std::string where = file_ + ": object " + Quoted(parentPath.empty() ? label : parentPath + "/" + label);
  WarnUnknownKeys(node, kObjectKeys, where);

  GameObject* object = node.contains("template") ? CreateFromTemplate(node, parent, where) : Create(node, parent, where);
  if (!object) return nullptr;
  if (!name.empty()) object->SetName(name);
  const std::string path = parentPath.empty() ? object->name() : parentPath + "/" + object->name();
  ApplyObjectKeys(*object, node, where);
  Index(*object, path);

  if (const auto it = node.find("children"); it != node.end()) {
    if (it->is_array()) {
      for (const Json& child : *it) Build(child, &object->transform(), path);
    } else {
      Debug::LogError(where + ": \"children\" is not a list; no children are made");
    }
  }
  return object;
}

GameObject* ObjectBuilder::Create(const Json& node, Transform* parent, const std::string& where) {
  GameObject* object = scene_.CreateGameObject("GameObject", parent);
  if (const auto it = node.find("components"); it != node.end()) AddComponents(*object, *it, where, false);
  return object;
}

GameObject* ObjectBuilder::CreateFromTemplate(const Json& node, Transform* parent, const std::string& where) {
  const Json& path = node["template"];
  if (!path.is_string()) {
    Debug::LogError(where + ": \"template\" is not a resource path; the object is skipped");
    return nullptr;
  }
  if (nesting_ >= kMaxNesting) {
    Debug::LogError(where + ": templates nest too deep (does " + Quoted(path.get<std::string>()) +
                    " place itself?); the object is skipped");
    return nullptr;
  }
  const Template found = Resources::Load(path.get<std::string>());
  if (!found) {
    Debug::LogError(where + ": the template " + Quoted(path.get<std::string>()) + " is missing; the object is skipped");
    return nullptr;
  }
  GameObject* object = BuildTemplateObjects(scene_, *found.data(), parent, nesting_ + 1);
  if (!object) return nullptr;
  if (const auto it = node.find("components"); it != node.end()) AddComponents(*object, *it, where, true);
  return object;
}

void ObjectBuilder::ApplyObjectKeys(GameObject& object, const Json& node, const std::string& where) {
  if (const auto it = node.find("tag"); it != node.end()) {
    if (it->is_string()) {
      object.SetTag(it->get<std::string>());
    } else {
      Debug::LogError(where + ": \"tag\" is not a text; it stays " + Quoted(object.tag()));
    }
  }
  if (const auto it = node.find("layer"); it != node.end()) {
    if (it->is_number_integer()) {
      object.SetLayer(it->get<int>());
    } else {
      Debug::LogError(where + ": \"layer\" is not a whole number; it stays " + std::to_string(object.layer()));
    }
  }
  if (const auto it = node.find("transform"); it != node.end()) ApplyTransform(object.transform(), *it, where);
  if (const auto it = node.find("id"); it != node.end()) {
    if (!it->is_string()) {
      Debug::LogError(where + ": \"id\" is not a text; the object cannot be referred to by it");
    } else if (ids_.count(it->get<std::string>())) {
      Debug::LogError(where + ": the id " + Quoted(it->get<std::string>()) + " is taken; it keeps naming the first");
    } else {
      ids_.emplace(it->get<std::string>(), &object);
    }
  }
  if (const auto it = node.find("active"); it != node.end()) {
    if (it->is_boolean()) {
      object.SetActive(it->get<bool>());
    } else {
      Debug::LogError(where + ": \"active\" is not true or false; the object stays active");
    }
  }
}

void ObjectBuilder::ApplyTransform(Transform& transform, const Json& node, const std::string& where) {
  if (!node.is_object()) {
    Debug::LogError(where + ": \"transform\" is not an object; the transform keeps its values");
    return;
  }
  WarnUnknownKeys(node, kTransformKeys, where + ", transform");
  for (const char* key : kTransformKeys) {
    const auto it = node.find(key);
    if (it == node.end()) continue;
    Vec3 v{0.f};
    if (!ReadVec3(*it, v)) {
      Debug::LogError(where + ", transform: \"" + key + "\" is not [x, y, z]; it keeps its value");
      continue;
    }
    const std::string_view k = key;
    if (k == "position") {
      transform.SetLocalPosition(v);
    } else if (k == "rotation") {
      transform.SetLocalEulerAngles(v);
    } else {
      transform.SetLocalScale(v);
    }
  }
}

void ObjectBuilder::AddComponents(GameObject& object, const Json& list, const std::string& where, bool fromTemplate) {
  if (!list.is_array()) {
    Debug::LogError(where + ": \"components\" is not a list; no components are added");
    return;
  }
  const ComponentRegistry& registry = ComponentRegistry::Instance();
  // On a template's copy an entry first sets the fields of a component the template made.
  std::set<const Component*> overridden;
  for (const Json& entry : list) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Debug::LogError(where + ": a component entry has no \"type\"; it is skipped");
      continue;
    }
    const std::string type = entry["type"].get<std::string>();
    const std::string componentWhere = where + ", component " + type;
    WarnUnknownKeys(entry, kComponentKeys, componentWhere);
    Component* component = nullptr;
    if (fromTemplate) {
      for (const auto& existing : object.components()) {
        if (!overridden.count(existing.get()) && registry.NameOf(*existing) == type) {
          component = existing.get();
          break;
        }
      }
    }
    if (!component) {
      std::unique_ptr<Component> made = registry.Create(type);
      if (!made) {
        Debug::LogError(where + ": unknown component type " + Quoted(type) + "; it is skipped");
        continue;
      }
      component = object.AddComponent(std::move(made));
    }
    overridden.insert(component);
    const auto fields = entry.find("fields");
    if (fields == entry.end()) continue;
    if (!fields->is_object()) {
      Debug::LogError(componentWhere + ": \"fields\" is not an object; the fields keep their values");
      continue;
    }
    pending_.push_back(PendingFields{component, &*fields, componentWhere});
  }
}

void ObjectBuilder::Index(GameObject& object, const std::string& path) {
  paths_.emplace(path, &object);
  // A template's copy brings children this file never named; they are reachable by path too.
  for (Transform* child : object.transform().children()) Index(child->gameObject(), path + "/" + child->gameObject().name());
}

GameObject* ObjectBuilder::Resolve(const std::string& reference, std::string& error) {
  if (!reference.empty() && reference[0] == '#') {
    const auto it = ids_.find(reference.substr(1));
    if (it != ids_.end() && it->second) return it->second.get();
    error = "no object in this file has the id " + Quoted(reference.substr(1));
    return nullptr;
  }
  const auto it = paths_.find(reference);
  if (it != paths_.end() && it->second) return it->second.get();
  if (GameObject* found = FindObjectByPath(scene_, reference)) return found;
  error = "no object is at " + Quoted(reference);
  return nullptr;
}

void ObjectBuilder::ApplyFields() {
  const ReferenceResolver resolve = [this](const std::string& reference, std::string& error) {
    return Resolve(reference, error);
  };
  std::vector<PendingFields> pending;
  pending.swap(pending_);
  for (const PendingFields& p : pending) {
    Component* component = p.component.get();
    if (!component) continue;
    JsonFieldReader reader(*p.fields, resolve, p.where);
    component->Fields(reader);
    reader.ReportUnknownFields();
  }
}

GameObject* BuildTemplateObjects(Scene& scene, const TemplateData& data, Transform* parent, int nesting) {
  ObjectBuilder builder(scene, data.file, nesting);
  GameObject* root = builder.Build(data.root, parent);
  builder.ApplyFields();
  return root;
}

}  // namespace hl::detail
