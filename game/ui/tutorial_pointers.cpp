/*
 * Drives two tutorial hints: one scrolls a band's texture on each update, the other starts one
 * endless path tween and needs no updates after that.
 */
#include "game/ui/tutorial_pointers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/tween/tween.h"

namespace game {

void ArrowTUT::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("arrow", arrow);
  f.Field("ForceDirection", ForceDirection);
}

void ArrowTUT::Update() {
  const float dt = hl::Time::deltaTime();
  inceaseOffsetY += arrowSpeed * dt * std::fabs(ForceDirection.y);
  // Capped at 1 so that a long frame lands on the target and does not overshoot: 0.02 s closes 0.2
  // of the gap, 0.5 s all of it.
  const float t = std::min(10.f * dt, 1.f);
  offsetY += (-inceaseOffsetY - offsetY) * t;
  if (hl::MeshRenderer* band = arrow.get()) {
    band->material().SetTextureOffset("_MainTex", {0.f, offsetY});
    // The repeat count follows the band's z scale: 3 or -3 gives 6, so a longer band shows more
    // arrows, not longer ones.
    band->material().SetTextureScale("_MainTex", {1.f, 2.f * std::fabs(transform().localScale().z)});
  }
}

void DragTUT::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("handObject", handObject);
  f.Field("PathList", PathList);
}

void DragTUT::Start() {
  hl::GameObject* hand = handObject.get();
  if (!hand) return;
  std::vector<hl::Vec3> waypoints;
  for (const hl::Handle<hl::GameObject>& point : PathList) {
    if (hl::GameObject* p = point.get()) waypoints.push_back(p->transform().localPosition());
  }
  hl::Tween::LocalPath(hand->transform(), waypoints, kLoopSeconds, 10)
      .SetEase(hl::Ease::Linear)
      .SetLoops(-1, hl::LoopType::Restart)
      .SetTarget(hand);
}

}  // namespace game
