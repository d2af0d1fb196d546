/*
 * Keeps each object's effective active state in step with its own flag and its ancestors'.
 * SetActive, a hierarchy change and the walk over children all end in RefreshActive, which stops
 * where the effective state is unchanged. Attach takes ownership of a component and registers it
 * with the scene before any activation.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"

namespace hl {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::HierarchyChanged() { RefreshActive(); }

void GameObject::RefreshActive() {
  const Transform* parent = transform_.parent();
  const bool nowActive = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (nowActive == activeInHierarchy_) return;
  Scene::HookScope hooks(*scene_);
  // Set before the hooks run, so they see the new state and the loop below can tell when one of
  // them switches the object back.
  activeInHierarchy_ = nowActive;
  for (const auto& c : components_) scene_->NoteActive(*c, nowActive);
  // Snapshots: hooks may add components or children while we walk.
  std::vector<Component*> own;
  own.reserve(components_.size());
  for (const auto& c : components_) own.push_back(c.get());
  for (Component* c : own) {
    // If a hook switched the object again, the nested call has already walked the components, so
    // the rest are skipped here.
    if (c->destroyed_ || activeInHierarchy_ != nowActive) continue;
    if (nowActive) {
      scene_->AfterActivation(*c);
    } else {
      scene_->StopAllRoutines(*c);
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
    }
  }
  const std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) child->gameObject().RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  scene_->Register(c);
  if (activeInHierarchy_) scene_->AfterActivation(c);
}

std::string GameObject::path() const {
  std::string result = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) result = t->gameObject().name() + "/" + result;
  return result;
}

}  // namespace hl
