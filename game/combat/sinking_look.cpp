/*
 * Works the model's pose out afresh in each LateUpdate from how far this object now stands below
 * the height Start stored. Nothing builds up between frames, so rising again needs no signal.
 */
#include "game/combat/sinking_look.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace game {

void SinkingLook::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("model", model);
  fields.Field("hiddenBelow", hiddenBelow);
}

void SinkingLook::Draw(hl::GameObject& shown, bool drawn) {
  for (hl::MeshRenderer* renderer : shown.GetComponentsInChildren<hl::MeshRenderer>(true)) renderer->SetEnabled(drawn);
}

void SinkingLook::Start() { anchorHeight_ = transform().position().y; }

void SinkingLook::LateUpdate() {
  hl::GameObject* shown = model.get();
  if (!shown) return;
  const float drop = anchorHeight_ - transform().position().y;
  if (drop <= 1e-3f) {
    // The flag lets the reset run once on the way back up, then leaves the model alone.
    if (tilted_) {
      shown->transform().SetLocalPosition(hl::Vec3{0.f});
      shown->transform().SetLocalEulerAngles(hl::Vec3{0.f});
      Draw(*shown, true);
      tilted_ = false;
    }
    return;
  }
  // At a drop of 2 the tilt is 0.5: the model rides up 1.3, with its bow 7 degrees up and a heel
  // of 12.
  const float tilt = std::min(1.f, drop / kTiltDepth);
  shown->transform().SetLocalPosition({0.f, drop * (1.f - kShownDrop), 0.f});
  shown->transform().SetLocalEulerAngles({-kBowUpDegrees * tilt, 0.f, kHeelDegrees * tilt});
  Draw(*shown, drop * kShownDrop < hiddenBelow);
  tilted_ = true;
}

}  // namespace game
