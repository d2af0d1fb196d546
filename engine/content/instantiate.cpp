#include "engine/content/instantiate.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/field_copy.h"
#include "engine/content/load_state.h"
#include "engine/content/template_instance.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"

namespace hl {
namespace {

int& TemplateFaults() {
  static int faults = 0;
  return faults;
}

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
  scene->BeginLoading();
  detail::LoadState state;
  GameObject* copy = detail::BuildTemplateObjects(*scene, *original.data(), nullptr, state);
  TemplateFaults() += state.faults();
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
