#pragma once

// The real "Game" scene at sea on a fresh save, past the loading cover as a player would skip
// it, with a phone-sized screen and a finger that drags over the open sea.

#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/input/input_system.h"
#include "engine/log/debug.h"
#include "engine/render/camera.h"
#include "game/combat/enemy_ship.h"
#include "game/combat/rocket.h"
#include "game/combat/ship.h"
#include "game/flow/game_manager.h"
#include "engine/ui/ui_system.h"
#include "game/foundation/user_data.h"
#include "tests/game/flow/ui_tap.h"
#include "tests/game/resources/island_rig.h"

namespace ship_test {

struct SeaScene {
  explicit SeaScene(std::uint64_t seed = 5) : scene(seed) {
    island_test::RegisterOnce();
    hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
    hl::Device::SetScreenSize(640, 1136);
    game::UserData::SetFocusIslandIndex(999);
    // Past the first story: sailing towards the island, so nothing freezes the sea later.
    game::UserData::SetStoryIndex(1);
    loaded = hl::LoadSceneFile(scene, hl::SceneFileOf("Game"), &faults);
    scene.Step();
    manager = game::GameManager::Instance();
    boat = game::PlayerBoat::Instance();
    REQUIRE(loaded);
    REQUIRE(manager);
    REQUIRE(boat);
    // Past the first story the skip leads straight to sailing: nothing covers the sea after it.
    ui_tap::SkipLoading(scene);
    REQUIRE(scene.Find("LoadingCanvas/Loading") == nullptr);
    REQUIRE_FALSE(manager->IsShowStory);
    // The camera rig starts over the island's beach: let it settle over the ship first, or a
    // still finger would read the camera's swoop as a drag.
    Seconds(2.f);
    REQUIRE_MESSAGE(!OverInterface(PixelOf(Boat())), "the interface covers the ship");
  }

  void Seconds(float seconds) { scene.Step(static_cast<int>(seconds * 60.f + 0.5f)); }
  hl::InputSystem& input() { return scene.System<hl::InputSystem>(); }
  hl::GameObject& Object(std::string_view path) const {
    hl::GameObject* found = scene.Find(path);
    REQUIRE_MESSAGE(found, path);
    return *found;
  }
  game::EnemyBoat& Enemy(std::string_view name) const {
    game::EnemyBoat* found = Object(name).GetComponent<game::EnemyBoat>();
    REQUIRE_MESSAGE(found, name);
    return *found;
  }

  // The pixel under which the game camera sees a sea point now.
  hl::Vec2 PixelOf(hl::Vec3 sea) const {
    const hl::Vec3 screen = Object("CameraRig/Main Camera").GetComponent<hl::Camera>()->WorldToScreenPoint(sea);
    return {screen.x, screen.y};
  }
  // Finger down over the ship, one frame later `pixels` further up the screen (north), and held.
  void DragNorth(float pixels, float sideways = 0.f) {
    const hl::Vec2 at = PixelOf(Boat());
    input().PointerDown(at.x, at.y);
    scene.Step();
    input().PointerMove(at.x + sideways, at.y + pixels);
    scene.Step();
  }
  void Lift() {
    const hl::Vec2 at = input().position();
    input().PointerUp(at.x, at.y);
    scene.Step();
  }
  // Puts the ship somewhere, as if it had sailed there; with `settle` the camera catches up.
  void PlaceBoat(hl::Vec3 at, bool settle = true) {
    boat->rig->SetPosition(at);
    boat->rigSmoothPosition = at;
    if (settle) Seconds(2.f);
  }
  hl::Vec3 Boat() const { return boat->position(); }
  // Whether a press at that pixel would land on the interface rather than the sea.
  bool OverInterface(hl::Vec2 at) {
    hl::UiSystem::Of(scene).Refresh();
    input().PointerMove(at.x, at.y);
    scene.Step();
    return hl::UiPointer::OverInterface();
  }

  // Rockets in flight: live, active copies of the ship's rocket.
  int RocketsFlying() const {
    int count = 0;
    for (const auto& object : scene.objects()) {
      if (object && object->activeInHierarchy() && object->GetComponent<game::TheRocket>()) ++count;
    }
    return count;
  }

  FreshSave save;
  hl::LogCapture log;
  hl::Scene scene;
  int faults = 0;
  bool loaded = false;
  game::GameManager* manager = nullptr;
  game::PlayerBoat* boat = nullptr;
};

}  // namespace ship_test
