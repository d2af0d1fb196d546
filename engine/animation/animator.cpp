/*
 * Switches a model's named state on request and times it by the scene clock, logging a warning for
 * names the controller does not list.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"

namespace hl {

bool Animator::HasTrigger(std::string_view trigger) const {
  // An empty list means the controller names no triggers, so any name passes.
  return triggers_.empty() || std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

void Animator::SetTrigger(std::string_view trigger) {
  if (!HasTrigger(trigger)) {
    Debug::LogWarning("Animator on '" + gameObject().path() + "': no trigger \"" + std::string(trigger) + "\"");
    return;
  }
  state_ = std::string(trigger);
  stateEnteredAt_ = scene().time();
  if (record_.size() == kRecordLength) record_.pop_front();
  record_.push_back({state_, scene().frameCount()});
}

void Animator::Awake() { stateEnteredAt_ = scene().time(); }

// Subtracting as doubles before narrowing keeps short times precise late in a long game.
float Animator::stateTime() const { return static_cast<float>(scene().time() - stateEnteredAt_); }

void Animator::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("controller", controller_);
  fields.Field("state", state_);
  fields.Field("triggers", triggers_);
}

}  // namespace hl
