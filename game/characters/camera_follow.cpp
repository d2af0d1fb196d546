/*
 * Moves the camera rig toward its target and turns it to the target's heading. Start picks the
 * target by the saved mode and takes its heading at once; the two switch methods change it later
 * and refresh the field of view; LateUpdate closes the gap a little each frame.
 */
#include "game/characters/camera_follow.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/foundation/define.h"
#include "game/foundation/user_data.h"

namespace game {
namespace {

// The rig looks the way the target faces; a target facing straight up or down keeps the
// rig's heading.
bool HeadingOf(const hl::GameObject& target, hl::Quat& heading) {
  const hl::Vec3 forward = target.transform().forward();
  // Measures only the horizontal part of the direction; near zero there is no usable heading, and
  // the output is left unset.
  if (glm::length(glm::vec2(forward.x, forward.z)) < 1e-6f) return false;
  heading = hl::LookRotation(forward);
  return true;
}

}  // namespace

void CameraFollow::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("playerBoat", playerBoat);
  f.Field("player", player);
  f.Field("mainCamera", mainCamera);
  f.Field("target", target);
}

void CameraFollow::Adjust() {
  hl::Camera* camera = mainCamera.get();
  if (!camera) return;
  const bool tall = Define::IsIphoneX();
  camera->SetFieldOfView(tall ? kTallLandFov : kLandFov);
  // At sea this overrides the land value set just before.
  if (UserData::IsAtSea()) camera->SetFieldOfView(tall ? kTallSeaFov : kSeaFov);
}

void CameraFollow::SwithTargetToPlayer() {
  target = player;
  Adjust();
}

void CameraFollow::SwtichTargetToPlayerBoat() {
  target = playerBoat;
  Adjust();
}

void CameraFollow::Start() {
  target = UserData::IsAtSea() ? playerBoat : player;
  Adjust();
  hl::Quat heading;
  if (const hl::GameObject* followed = target.get(); followed && HeadingOf(*followed, heading)) {
    transform().SetRotation(heading);
  }
}

void CameraFollow::LateUpdate() {
  const hl::GameObject* followed = target.get();
  if (!followed) return;
  const float dt = hl::Time::deltaTime();
  // The share of the gap closed this frame: 0.1 at 0.02 seconds. From 0.2 seconds up it is capped
  // at 1, so a slow frame lands on the target and does not overshoot.
  const float k = std::min(1.f, kFollowRate * dt);
  const hl::Vec3 p = transform().position();
  transform().SetPosition(p + (followed->transform().position() - p) * k);
  hl::Quat heading;
  if (HeadingOf(*followed, heading)) transform().SetRotation(glm::slerp(transform().rotation(), heading, k));
}

}  // namespace game
