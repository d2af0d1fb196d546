/*
 * Turns parsed JSON nodes into live objects in a scene, in two passes. Build walks the node tree,
 * making objects and components and applying object keys, while it records ids, paths and each
 * component's unread field JSON. ApplyFields then plays that JSON into the components, when the
 * references between the file's objects can be resolved from the recorded ids and paths. A placed
 * template runs both passes in a builder of its own, so its ids and paths stay apart, but it
 * shares the LoadState and so counts against the same limits. The JSON must outlive ApplyFields,
 * because the queue holds pointers into it.
 */
#include "engine/content/object_builder.h"

#include <cstdint>
#include <utility>

#include "engine/content/component_registry.h"
#include "engine/content/json_fields.h"
#include "engine/content/load_limits.h"
#include "engine/content/object_path.h"
#include "engine/content/resources.h"
#include "engine/content/template_data.h"
#include "engine/content/template_instance.h"

namespace hl::detail {
namespace {

// A key that Build or its helpers start to read must be listed here too, or it is reported as
// ignored although it takes effect.
const char* const kObjectKeys[] = {"name", "id", "tag", "layer", "active", "transform", "components", "children",
                                   "template"};
// ApplyTransform also loops over this list and takes whatever is neither position nor rotation as
// the scale, so a fourth name needs its own branch there.
const char* const kTransformKeys[] = {"position", "rotation", "scale"};
const char* const kComponentKeys[] = {"type", "fields"};

template <std::size_t N>
void ReportUnknownKeys(const Json& node, const char* const (&known)[N], const std::string& where, LoadState& state) {
  for (const auto& [key, value] : node.items()) {
    bool found = false;
    for (const char* k : known) found = found || key == k;
    if (!found) state.Fault(where + ": unknown key \"" + key + "\" is ignored");
  }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A whole number from 0 to kMaxLayer, however the file wrote it.
bool IsLayer(const Json& value) {
  // The range is tested in 64 bits because ApplyObjectKeys then narrows to int: 4294967296 is
  // refused here instead of arriving there as layer 0.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxLayer);
  if (value.is_number_integer()) return value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= kMaxLayer;
  return false;
}

}  // namespace

ObjectBuilder::ObjectBuilder(Scene& scene, std::string file, LoadState& state, int nesting, int depth)
    : scene_(scene), file_(std::move(file)), state_(state), nesting_(nesting), depth_(depth) {}

// The file's top objects stand one level below depth_: with depth_ 0 they are level 1, and level
// 64 is the last that Build accepts. The empty path marks the top level.
GameObject* ObjectBuilder::Build(const Json& node, Transform* parent) { return Build(node, parent, "", depth_ + 1); }

GameObject* ObjectBuilder::Build(const Json& node, Transform* parent, const std::string& parentPath, int depth) {
  const std::string place = parentPath.empty() ? "the top level" : "the children of " + Quoted(parentPath);
  if (!node.is_object()) {
    state_.Fault(file_ + ": an entry in " + place + " does not describe an object; it is skipped");
    return nullptr;
  }
  const auto templatePath = node.find("template");
  // An empty name from here on means a template's copy that this file does not rename.
  const bool fromTemplate = templatePath != node.end();
  // A copy of a template that is not renamed goes by the template's own name, known only once built.
  std::string name = fromTemplate ? "" : "GameObject";
  if (const auto it = node.find("name"); it != node.end()) {
    if (!it->is_string()) {
      state_.Fault(file_ + ": an object in " + place + " has a \"name\" that is not a text; it keeps the name " +
                   Quoted(name.empty() ? "of its template" : name));
    } else if (it->get_ref<const std::string&>().empty() ||
               it->get_ref<const std::string&>().find('/') != std::string::npos) {
      state_.Fault(file_ + ": an object in " + place + " has the \"name\" " + Quoted(it->get<std::string>()) +
                   ", which no path can reach; it keeps the name " + Quoted(name.empty() ? "of its template" : name));
    } else {
      name = it->get<std::string>();
    }
  }
  std::string label = name;
  // The name can be empty only when there is a "template" key, since the plain default is not
  // empty and an empty text was refused above; templatePath therefore points at a value.
  if (name.empty()) {
    label = templatePath->is_string() ? "(copy of " + Quoted(templatePath->get<std::string>()) + ")"
                                      : std::string("(copy of a template)");
  }
  const std::string where = file_ + ": object " + Quoted(parentPath.empty() ? label : parentPath + "/" + label);
  // Tested before anything is made, which also bounds the recursion through children and placed
  // templates.
  if (depth > kMaxObjectDepth) {
    state_.Fault(where + ": objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                 " levels; it is not made, nor anything it holds");
    return nullptr;
  }
  ReportUnknownKeys(node, kObjectKeys, where, state_);

  GameObject* object = fromTemplate ? CreateFromTemplate(node, parent, where, depth) : Create(node, parent, where);
  if (!object) return nullptr;
  if (!name.empty()) object->SetName(name);
  // Built from the object's real name, not from the label, because an unnamed copy has its
  // template's name by now and references use that.
  const std::string path = parentPath.empty() ? object->name() : parentPath + "/" + object->name();
  // Runs after a template's copy is complete, so the keys given here override the template's
  // values and absent ones leave them alone.
  ApplyObjectKeys(*object, node, where);
  Index(*object, path);

  if (const auto it = node.find("children"); it != node.end()) {
    if (it->is_array()) {
      // A child that cannot be made returns null and is passed over; its siblings are still built.
      for (const Json& child : *it) Build(child, &object->transform(), path, depth + 1);
    } else {
      state_.Fault(where + ": \"children\" is not a list; no children are made");
    }
  }
  return object;
}

// The count is taken before the object exists, so a refused one leaves nothing behind in the
// scene. The name given here is a placeholder that Build replaces.
GameObject* ObjectBuilder::Create(const Json& node, Transform* parent, const std::string& where) {
  if (!state_.TakeObject(where)) return nullptr;
  GameObject* object = scene_.CreateGameObject("GameObject", parent);
  if (const auto it = node.find("components"); it != node.end()) AddComponents(*object, *it, where, false);
  return object;
}

// Takes no object from the count itself: the inner builder does so for each object it creates, the
// root included.
GameObject* ObjectBuilder::CreateFromTemplate(const Json& node, Transform* parent, const std::string& where,
                                              int depth) {
  const Json& path = node["template"];
  if (!path.is_string()) {
    state_.Fault(where + ": \"template\" is not a resource path; the object is skipped");
    return nullptr;
  }
  if (nesting_ >= kMaxTemplateNesting) {
    state_.Fault(where + ": templates nest too deep (does " + Quoted(path.get<std::string>()) +
                 " place itself?); the object is skipped");
    return nullptr;
  }
  // Held until the inner build returns, as that builder queues pointers into the template's JSON.
  const Template found = Resources::Load(path.get<std::string>());
  if (!found) {
    state_.Fault(where + ": the template " + Quoted(path.get<std::string>()) + " is missing; the object is skipped");
    return nullptr;
  }
  // The inner builder adds one level for its top object, so depth - 1 puts the copy's root at this
  // node's own level: 3 is passed as 2 and becomes 3 again.
  GameObject* object = BuildTemplateObjects(scene_, *found.data(), parent, state_, nesting_ + 1, depth - 1);
  if (!object) return nullptr;
  // The template's own fields are already set at this point; the entries queued here are applied
  // later and so win.
  if (const auto it = node.find("components"); it != node.end()) AddComponents(*object, *it, where, true);
  return object;
}

void ObjectBuilder::ApplyObjectKeys(GameObject& object, const Json& node, const std::string& where) {
  if (const auto it = node.find("tag"); it != node.end()) {
    if (it->is_string()) {
      object.SetTag(it->get<std::string>());
    } else {
      state_.Fault(where + ": \"tag\" is not a text; it stays " + Quoted(object.tag()));
    }
  }
  if (const auto it = node.find("layer"); it != node.end()) {
    if (IsLayer(*it)) {
      object.SetLayer(it->get<int>());
    } else {
      state_.Fault(where + ": \"layer\" is not a whole number from 0 to " + std::to_string(kMaxLayer) + "; it stays " +
                   std::to_string(object.layer()));
    }
  }
  if (const auto it = node.find("transform"); it != node.end()) ApplyTransform(object.transform(), *it, where);
  // Ids belong to one builder, so a template placed twice does not clash with itself.
  if (const auto it = node.find("id"); it != node.end()) {
    if (!it->is_string()) {
      state_.Fault(where + ": \"id\" is not a text; the object cannot be referred to by it");
    } else if (ids_.count(it->get<std::string>())) {
      state_.Fault(where + ": the id " + Quoted(it->get<std::string>()) + " is taken; it keeps naming the first");
    } else {
      ids_.emplace(it->get<std::string>(), &object);
    }
  }
  if (const auto it = node.find("active"); it != node.end()) {
    if (it->is_boolean()) {
      object.SetActive(it->get<bool>());
    } else {
      state_.Fault(where + ": \"active\" is not true or false; the object stays active");
    }
  }
}

void ObjectBuilder::ApplyTransform(Transform& transform, const Json& node, const std::string& where) {
  if (!node.is_object()) {
    state_.Fault(where + ": \"transform\" is not an object; the transform keeps its values");
    return;
  }
  ReportUnknownKeys(node, kTransformKeys, where + ", transform", state_);
  for (const char* key : kTransformKeys) {
    const auto it = node.find(key);
    if (it == node.end()) continue;
    Vec3 v{0.f};
    std::string why;
    // Each key stands alone: a bad position is one fault, and rotation and scale are still
    // applied.
    if (!ReadVec3(*it, v, why)) {
      state_.Fault(where + ", transform, field \"" + key + "\": " + why + "; it keeps its value");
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

// On a template's copy, entries pair with existing components of the same type in order. If the
// template made two of a type and the list names it three times, the first two entries set those
// two and the third adds a new one.
void ObjectBuilder::AddComponents(GameObject& object, const Json& list, const std::string& where, bool fromTemplate) {
  if (!list.is_array()) {
    state_.Fault(where + ": \"components\" is not a list; no components are added");
    return;
  }
  const ComponentRegistry& registry = ComponentRegistry::Instance();
  // On a template's copy an entry first sets the fields of a component the template made.
  std::set<const Component*> overridden;
  for (const Json& entry : list) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      state_.Fault(where + ": a component entry has no \"type\"; it is skipped");
      continue;
    }
    const std::string type = entry["type"].get<std::string>();
    const std::string componentWhere = where + ", component " + type;
    ReportUnknownKeys(entry, kComponentKeys, componentWhere, state_);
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
      // Once refused, the load takes no further components, so the rest of the list is dropped.
      if (!state_.TakeComponent(componentWhere)) return;
      std::unique_ptr<Component> made = registry.Create(type);
      if (!made) {
        state_.Fault(where + ": unknown component type " + Quoted(type) + "; it is skipped");
        continue;
      }
      component = object.AddComponent(std::move(made));
    }
    // Done before the fields are looked at, so an entry without "fields" still claims its
    // component and the next entry of that type moves on to another.
    overridden.insert(component);
    const auto fields = entry.find("fields");
    if (fields == entry.end()) continue;
    if (!fields->is_object()) {
      state_.Fault(componentWhere + ": \"fields\" is not an object; the fields keep their values");
      continue;
    }
    pending_.push_back(PendingFields{component, &*fields, componentWhere});
  }
}

// Where siblings share a name, the first keeps the path, because emplace does not replace.
void ObjectBuilder::Index(GameObject& object, const std::string& path) { paths_.emplace(path, &object); }

// A template's copy brings children this file never named: they are found from the nearest
// object the file did name, rather than indexed, which would walk every copy once per nesting.
GameObject* ObjectBuilder::FindByFilePath(const std::string& path) const {
  // Tries the whole path, then ever shorter prefixes. With only "A" indexed, "A/B/C" is tried,
  // then "A/B", then "A", which hits, and "B/C" is looked up below it. The end > 0 test stops at a
  // leading slash, where end - 1 would wrap round.
  for (std::size_t end = path.size(); end != std::string::npos && end > 0; end = path.rfind('/', end - 1)) {
    const auto it = paths_.find(path.substr(0, end));
    if (it == paths_.end() || !it->second) continue;
    if (end == path.size()) return it->second.get();
    Transform* found = it->second->transform().Find(std::string_view(path).substr(end + 1));
    return found ? &found->gameObject() : nullptr;
  }
  return nullptr;
}

// A "#" reference is looked up among this file's ids alone. A path tries the file's own objects
// before the whole scene, so a copy's references prefer its own parts to like-named objects
// elsewhere.
GameObject* ObjectBuilder::Resolve(const std::string& reference, std::string& error) {
  if (!reference.empty() && reference[0] == '#') {
    const auto it = ids_.find(reference.substr(1));
    if (it != ids_.end() && it->second) return it->second.get();
    error = "no object in this file has the id " + Quoted(reference.substr(1));
    return nullptr;
  }
  if (GameObject* found = FindByFilePath(reference)) return found;
  if (GameObject* found = FindObjectByPath(scene_, reference)) return found;
  error = "no object is at " + Quoted(reference);
  return nullptr;
}

void ObjectBuilder::ApplyFields() {
  const ReferenceResolver resolve = [this](const std::string& reference, std::string& error) {
    return Resolve(reference, error);
  };
  std::vector<PendingFields> pending;
  // Swapping empties the member, so a second call does not apply the same fields again.
  pending.swap(pending_);
  for (const PendingFields& p : pending) {
    Component* component = p.component.get();
    if (!component) continue;
    JsonFieldReader reader(*p.fields, resolve, p.where, state_);
    component->Fields(reader);
    // Needs the visit above to have finished, since a key counts as unknown when no Field call
    // asked for it.
    reader.ReportUnknownFields();
    JsonReferenceChecker checker(*p.fields, resolve, p.where, state_);
    component->Fields(checker);
  }
  // A separate loop, so that each content check runs after all the queued components have their
  // fields.
  for (const PendingFields& p : pending) {
    const Component* component = p.component.get();
    if (!component) continue;
    const std::string fault = component->ContentFault();
    if (!fault.empty()) state_.Fault(p.where + ", " + fault);
  }
}

// Applies the fields before it returns, which lets a placing file's overrides land on top, and
// while the builder that knows the template's ids and paths still exists.
GameObject* BuildTemplateObjects(Scene& scene, const TemplateData& data, Transform* parent, LoadState& state,
                                 int nesting, int depth) {
  ObjectBuilder builder(scene, data.file, state, nesting, depth);
  GameObject* root = builder.Build(data.root, parent);
  builder.ApplyFields();
  return root;
}

}  // namespace hl::detail
