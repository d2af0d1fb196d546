#include "engine/content/instantiate.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/field_copy.h"
#include "engine/content/load_limits.h"
#include "engine/content/load_state.h"
#include "engine/content/template_data.h"
#include "engine/content/template_instance.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"

namespace hl {
namespace {

int& TemplateFaults() {
  static int faults = 0;
  return faults;
}

// The copy under way while its components wake, which may copy again: copies made inside it
// nest in it and count against its limits, so a template whose copies copy it as they wake
// stops as one that places itself in its file does.
struct CopyUnderWay {
  detail::LoadState* state = nullptr;
  int depth = 0;
};

CopyUnderWay& UnderWay() {
  static CopyUnderWay underWay;
  return underWay;
}

// Says so and gives true where one more copy inside the copies under way nests too deep.
bool NestsTooDeep(const std::string& what) {
  CopyUnderWay& underWay = UnderWay();
  if (underWay.depth < kMaxTemplateNesting) return false;
  const std::string line = "Instantiate: copies made as copies wake nest deeper than " +
                           std::to_string(kMaxTemplateNesting) + " (does " + what +
                           " place itself when it wakes?); nothing is made";
  if (underWay.state) {
    underWay.state->Fault(line);
  } else {
    Debug::LogError(line);
  }
  return true;
}

// Marks a copy under way for as long as it lives. The first copy of a template under way
// keeps the limits for the copies inside it, and adds their faults to the process's count.
class CopyScope {
 public:
  explicit CopyScope(detail::LoadState* state) : outer_(UnderWay()) {
    CopyUnderWay& underWay = UnderWay();
    owns_ = !underWay.state && state;
    if (owns_) underWay.state = state;
    ++underWay.depth;
  }
  ~CopyScope() {
    if (owns_) TemplateFaults() += UnderWay().state->faults();
    UnderWay() = outer_;
  }
  CopyScope(const CopyScope&) = delete;
  CopyScope& operator=(const CopyScope&) = delete;

 private:
  CopyUnderWay outer_;
  bool owns_ = false;
};

struct Placement {
  Vec3 position;
  Quat rotation;
};

Scene* SceneFor(Transform* parent) {
  if (parent) return &parent->gameObject().scene();
  return Scene::TryCurrent();
}

void Place(GameObject& copy, Transform* parent, const std::optional<Placement>& placement) {
  if (parent) copy.transform().SetParent(parent, false);
  if (placement) {
    copy.transform().SetPosition(placement->position);
    copy.transform().SetRotation(placement->rotation);
  }
}

GameObject* FromTemplate(const Template& original, Transform* parent, const std::optional<Placement>& placement) {
  if (!original) {
    Debug::LogError("Instantiate: the template " +
                    (original.path().empty() ? std::string("given") : "\"" + original.path() + "\"") +
                    " is empty (it did not load); nothing is made");
    return nullptr;
  }
  Scene* scene = SceneFor(parent);
  if (!scene) {
    Debug::LogError("Instantiate: there is no scene to copy " + original.path() + " into");
    return nullptr;
  }
  if (NestsTooDeep("\"" + original.path() + "\"")) return nullptr;
  detail::LoadState own(original.data()->file);
  CopyScope scope(&own);
  scene->BeginLoading();
  GameObject* copy = detail::BuildTemplateObjects(*scene, *original.data(), nullptr, *UnderWay().state);
  if (copy) Place(*copy, parent, placement);
  scene->EndLoading();
  return copy;
}

// Copies objects and components first; fields follow once every copy exists.
class TreeCopier {
 public:
  explicit TreeCopier(Scene& scene) : scene_(scene) {}

  // Parents before children, in the original's order; a stack rather than recursion, so no
  // depth of tree can exhaust the call stack.
  GameObject* CopyTree(GameObject& original) {
    GameObject* root = nullptr;
    std::vector<std::pair<GameObject*, Transform*>> pending{{&original, nullptr}};
    while (!pending.empty()) {
      const auto [next, parent] = pending.back();
      pending.pop_back();
      GameObject* copy = CopyObject(*next);
      if (parent) {
        copy->transform().SetParent(parent, false);
      } else {
        root = copy;
      }
      const std::vector<Transform*>& children = next->transform().children();
      for (auto child = children.rbegin(); child != children.rend(); ++child) {
        pending.emplace_back(&(*child)->gameObject(), &copy->transform());
      }
    }
    return root;
  }

  void CopyFields() {
    const auto map = [this](GameObject* object) -> GameObject* {
      const auto it = copies_.find(object);
      return it != copies_.end() ? it->second : object;
    };
    for (const auto& [from, to] : pairs_) {
      detail::FieldRecorder recorder;
      from->Fields(recorder);
      detail::FieldPlayer player(recorder.fields(), map);
      to->Fields(player);
    }
  }

 private:
  // One object and its components, without its children.
  GameObject* CopyObject(GameObject& original) {
    GameObject* copy = scene_.CreateGameObject(original.name());
    copy->SetTag(original.tag());
    copy->SetLayer(original.layer());
    copy->SetActive(original.activeSelf());
    Transform& t = copy->transform();
    t.SetLocalPosition(original.transform().localPosition());
    t.SetLocalRotation(original.transform().localRotation());
    t.SetLocalScale(original.transform().localScale());
    copies_.emplace(&original, copy);

    const ComponentRegistry& registry = ComponentRegistry::Instance();
    for (const auto& component : original.components()) {
      std::unique_ptr<Component> fresh = registry.CreateLike(*component);
      if (!fresh) {
        Debug::LogError("Instantiate: the component type " + registry.NameOf(*component) + " on " + original.path() +
                        " is not registered; the copy goes without it");
        continue;
      }
      pairs_.emplace_back(component.get(), copy->AddComponent(std::move(fresh)));
    }
    return copy;
  }

  Scene& scene_;
  std::unordered_map<const GameObject*, GameObject*> copies_;
  std::vector<std::pair<Component*, Component*>> pairs_;
};

GameObject* FromObject(GameObject* original, Transform* parent, const std::optional<Placement>& placement) {
  if (!original) {
    Debug::LogError("Instantiate: there is no object to copy");
    return nullptr;
  }
  if (NestsTooDeep("\"" + original->path() + "\"")) return nullptr;
  CopyScope scope(nullptr);
  Scene& scene = original->scene();
  scene.BeginLoading();
  TreeCopier copier(scene);
  GameObject* copy = copier.CopyTree(*original);
  if (!parent) {
    const Transform& source = original->transform();
    copy->transform().SetLocalPosition(source.position());
    copy->transform().SetLocalRotation(source.rotation());
    copy->transform().SetLocalScale(source.lossyScale());
  }
  copier.CopyFields();
  Place(*copy, parent, placement);
  scene.EndLoading();
  return copy;
}

}  // namespace

int TemplateFaultsSoFar() { return TemplateFaults(); }

GameObject* Instantiate(const Template& original, Transform* parent) { return FromTemplate(original, parent, {}); }

GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent) {
  return FromTemplate(original, parent, Placement{position, rotation});
}

GameObject* Instantiate(GameObject* original, Transform* parent) { return FromObject(original, parent, {}); }

GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
  return FromObject(original, parent, Placement{position, rotation});
}

}  // namespace hl
