/*
 * Forwards a component's requests to its owner and scene, and turns changes of the enabled flag
 * into hooks, using the owner_ that GameObject::Attach sets.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"

namespace hl {

Transform& Component::transform() const { return owner_->transform(); }

Scene& Component::scene() const { return owner_->scene(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; RefreshActive deals with the component when the
  // object turns active.
  if (!owner_->activeInHierarchy() || destroyed_) return;
  if (enabled_) {
    scene().AfterActivation(*this);
  } else if (enableCalled_) {
    Scene::HookScope hooks(scene());
    // Cleared before the hook, so an OnDisable that deactivates the object is not called again
    // from RefreshActive.
    enableCalled_ = false;
    OnDisable();
  }
}

void Component::StartRoutine(Routine routine) { scene().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { scene().StopAllRoutines(*this); }

void Component::Fields(FieldVisitor& fields) { fields.Field("enabled", enabled_); }

GameObject* FieldVisitor::ObjectOf(Component* component) { return component ? &component->gameObject() : nullptr; }

}  // namespace hl
