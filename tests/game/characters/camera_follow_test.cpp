/*
 * Checks the camera rig that follows the hero on land or the boat at sea, and the current that
 * carries bodies through the water. HeroRig builds a scene from JSON, each case adds its own
 * objects through Extra, steps a few frames and reads back the field of view, the rig's position
 * or the bodies' velocities. The mode comes from the Focus option, where 999 selects the boat.
 */
#include <doctest/doctest.h>

#include "engine/core/game_object.h"
#include "engine/device/device.h"
#include "engine/log/debug.h"
#include "engine/physics/rigidbody.h"
#include "game/characters/camera_follow.h"
#include "game/characters/fast_zone.h"
#include "game/foundation/user_data.h"
#include "tests/game/characters/hero_rig.h"

using hero_test::HeroOptions;
using hero_test::HeroRig;

namespace {

// Two objects separated by a comma, to be spliced into the scene's list. The boat is 50 away from
// the rig (a 30-40-50 triangle), and its quarter turn about y makes it face along +x.
const char* const kRig = R"({"name": "Boat", "transform": {"position": [30, 0, -40], "rotation": [0, 90, 0]}},
  {"name": "Rig", "transform": {"position": [0, 0, 0]},
   "components": [{"type": "CameraFollow", "fields": {"player": "Hero", "playerBoat": "Boat", "mainCamera": "Camera"}}]})";

game::CameraFollow* Follow(HeroRig& rig) { return rig.scene.Find("Rig")->GetComponent<game::CameraFollow>(); }

}  // namespace

TEST_CASE("the field of view follows the mode and the screen shape") {
  struct Case {
    int width;
    int height;
    int focus;
    float fov;
  };
  // The base is 63; a screen more than twice as high as wide adds 10, and so does focus 999, which
  // gives 83 with both. The last two rows pin the limit: 2160 / 1080 is exactly 2 and stays at 63,
  // while one more pixel gives 73.
  const Case cases[] = {
      {1080, 2340, 0, 73.f}, {1080, 1920, 0, 63.f}, {1080, 2340, 999, 83.f},
      {1080, 1920, 999, 73.f}, {1080, 2160, 0, 63.f}, {1080, 2161, 0, 73.f},
  };
  // The rig has no interface atlases: that they cannot be read is logged, and expected.
  hl::LogCapture noAtlases;
  for (const Case& c : cases) {
    CAPTURE(c.width);
    CAPTURE(c.height);
    CAPTURE(c.focus);
    HeroRig rig(HeroOptions().Extra(kRig).Focus(c.focus).Unstarted());
    // The rig is left unstarted so that the screen has its shape before the first frame runs.
    hl::Device::SetScreenSize(c.width, c.height);
    rig.scene.Step();
    CHECK(rig.scene.Find("Camera")->GetComponent<hl::Camera>()->fieldOfView() == c.fov);
    CHECK(Follow(rig)->target == rig.scene.Find(c.focus == 999 ? "Boat" : "Hero"));
    // The screen size is global to the process, so it is put back before the next round and the
    // cases after it.
    hl::Device::SetScreenSize(640, 1136);
  }
}

TEST_CASE("the rig closes on its target and turns with it; long frames snap it there") {
  HeroRig rig(HeroOptions().Extra(kRig).Focus(999));
  hl::Transform& rigAt = rig.scene.Find("Rig")->transform();
  // At sea the rig looks the way the ship faces from the start.
  CHECK(rigAt.forward().x == doctest::Approx(1.f));
  rig.scene.Step();
  const float first = glm::distance(rigAt.position(), hl::Vec3{30, 0, -40});
  // One ordinary frame must move the rig closer than 50 but cover less than 10 of the way, so it
  // glides and doesn't jump.
  CHECK(first < 50.f);
  CHECK(first > 40.f);

  rig.scene.SetTimeScale(12.f);  // 0.2 s frames
  rig.scene.Step();
  CHECK(glm::distance(rigAt.position(), hl::Vec3{30, 0, -40}) < 1e-3f);

  SUBCASE("without a target the rig stays put") {
    Follow(rig)->target.Reset();
    // The boat is moved 50 away from the rig, so a rig still following it would visibly leave its
    // place.
    rig.scene.Find("Boat")->transform().SetPosition({0, 0, 0});
    rig.scene.Step(3);
    CHECK(glm::distance(rigAt.position(), hl::Vec3{30, 0, -40}) < 1e-3f);
  }
}

TEST_CASE("a current drives the bodies inside it along its markers, replacing their motion") {
  HeroRig rig(HeroOptions().Extra(R"({"name": "Current", "transform": {"position": [0, 0, 40]},
    "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [10, 2, 10]}},
                   {"type": "FastZone", "fields": {"forceValue": 6, "d0": "Current/From", "d1": "Current/To"}}],
    "children": [{"name": "From", "transform": {"position": [0, 0, -5]}}, {"name": "To", "transform": {"position": [0, 0, 5]}}]},
   {"name": "Ship", "transform": {"position": [0, 0.5, 40]}, "components": [
     {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "SphereCollider", "fields": {"radius": 0.5}}]},
   {"name": "Far", "transform": {"position": [30, 0.5, 40]}, "components": [
     {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "SphereCollider", "fields": {"radius": 0.5}}]})"));
  // The box spans x -5 to 5 and z 35 to 45. "Ship" sits at its centre, while "Far" at x 30 is
  // outside and serves as the control.
  auto* ship = rig.scene.Find("Ship")->GetComponent<hl::Rigidbody>();
  auto* far = rig.scene.Find("Far")->GetComponent<hl::Rigidbody>();
  ship->SetVelocity({3, 0, 0});
  far->SetVelocity({3, 0, 0});
  rig.scene.Step(2);
  // The sideways 3 is gone and not added to: the velocity becomes 6 along the line from "From" to
  // "To", which is +z. Gravity is off for both bodies, so it has no part in the result.
  CHECK(ship->velocity().x == doctest::Approx(0.f));
  CHECK(ship->velocity().z == doctest::Approx(6.f));
  CHECK(far->velocity().x == doctest::Approx(3.f));
  CHECK(far->velocity().z == doctest::Approx(0.f));
}
