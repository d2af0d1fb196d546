#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_tweener.h"
#include "game/combat/boat_link.h"
#include "game/foundation/singleton_component.h"

namespace game {

// The hero's ship at sea: sails the way the finger drags inside the sea zones paid for so far,
// fires rockets at enemy ships that come near, and lands the hero when it reaches the first
// island.
class PlayerBoat : public SingletonComponent<PlayerBoat>, public BoatLink {
 public:
  // Reach of the automatic volleys, and the distance to the first island that lands the hero.
  static constexpr float kFireReach = 6.f;
  static constexpr float kLandingReach = 10.f;
  static constexpr int kFullHP = 100;
  // Enemy hulls are looked for this far from the ship's middle: her own reaches 2.
  static constexpr float kHullReach = 3.f;

  // The sailing area: a fixed width and a far (north) edge that moves out as zones open.
  struct Bounds {
    float minX, maxX, minZ, maxZ;
  };
  static constexpr Bounds kFirstZone{-20.f, 20.f, -90.f, -48.f};
  static constexpr Bounds kSecondZone{-20.f, 20.f, -90.f, -16.f};
  static constexpr Bounds kOpenSea{-20.f, 20.f, -90.f, 0.f};

  // Scene values, apart from the state below them.
  hl::Handle<hl::Camera> myCamera;
  hl::Handle<hl::GameObject> child;
  // The model's idle bobbing, held while the finger steers.
  hl::Handle<hl::UiTweenPosition> childWave;
  float playerSpeed = 7.f;
  hl::Handle<hl::Rigidbody> rig;
  hl::Vec3 lastTouch{0.f};
  hl::Vec3 direction{0.f};
  float increaseSpeed = 0.f;
  // Touches above this fraction of the screen's height belong to the interface.
  float touchTopY = 0.85f;
  // Where steering wants the ship, always inside the sailing area so that she answers a turn
  // at once at every edge. It rides along with whatever else moves her (a current, another
  // hull), so steering never pulls her back against them.
  hl::Vec3 rigSmoothPosition{0.f};
  hl::Handle<hl::GameObject> rocketBase;
  hl::Handle<hl::GameObject> island1;
  hl::Handle<hl::GameObject> seaLock0;
  hl::Handle<hl::GameObject> seaLock1;
  hl::Handle<hl::SpriteRenderer> fillSprite;
  hl::Handle<hl::GameObject> waveParticle;
  // Each rocket fired costs one; nothing restores it, and nothing happens when it runs out.
  // Nothing harms the ship, so her bar shows the guns instead: empty as a volley goes off,
  // full again when they have reloaded.
  int HP = kFullHP;
  bool StopMoving = false;
  bool isAttacking = false;

  // A sea zone has just opened: drop the way built up against its old edge and hold still for
  // a moment, so the ship does not shoot forward into the new water.
  void FixMovingFastAfterUnlock() override;
  hl::Component& component() override { return *this; }
  // A volley of one to four rockets at `targetPos`, unless one is still reloading.
  void Attack(hl::Vec3 targetPos);

  // The sailing area for the locks still closed.
  Bounds CurrentBounds() const;
  hl::Vec3 position() const;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
  void Update() override;

 private:
  // The sea point under a screen point: the last hit tagged "Ground" of a ray through it.
  std::optional<hl::Vec3> TouchedSeaPoint(hl::Vec3 screen) const;
  void Sail();
  void Steer(float dt);
  // Moves the body and the steering target together.
  void MoveBy(hl::Vec3 offset);
  void KeepClearOfHulls();
  void AutoFire();
  void CheckIslandArrival();
  void ShowReload();
  void SetBar(float fill);
  void ClampToBounds(hl::Vec3& point) const;

  float sailingHeight_ = 0.f;
  // Where the finger was on the screen last frame: a turn is read from the finger's movement
  // over the water as the camera sees it now, so a camera still catching up with the ship
  // does not read as a drag.
  hl::Vec3 lastScreen_{0.f};
  // How far the steering target led the body when the ship last moved her.
  hl::Vec3 lead_{0.f};
  double reloadFrom_ = 0.0;
  float reload_ = 0.f;
};

}  // namespace game
