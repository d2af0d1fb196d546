#pragma once

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "game/flow/camera_rig.h"

namespace game {

// The game camera's rig: follows the hero on land or the ship at sea, turns with the followed
// object's heading and sets the field of view for the mode and the screen shape.
class CameraFollow : public CameraRig {
 public:
  // Field of view in degrees: land and sea, on ordinary and on tall screens.
  static constexpr float kLandFov = 63.f;
  static constexpr float kSeaFov = 73.f;
  static constexpr float kTallLandFov = 73.f;
  static constexpr float kTallSeaFov = 83.f;
  // How quickly the rig closes on its target, per second.
  static constexpr float kFollowRate = 5.f;

  hl::Handle<hl::GameObject> playerBoat;
  hl::Handle<hl::GameObject> player;
  hl::Handle<hl::Camera> mainCamera;
  hl::Handle<hl::GameObject> target;

  // The field of view for the saved mode (at sea or on land) and the screen.
  void Adjust();
  void SwithTargetToPlayer() override;
  void SwtichTargetToPlayerBoat() override;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
