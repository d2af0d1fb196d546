#pragma once

#include <doctest/doctest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui_elements.h"
#include "game/foundation/define.h"
#include "game/foundation/user_data.h"
#include "game/progression/island_lock.h"
#include "tests/game/characters/hero_rig.h"

namespace lock_test {

// The lock of island 2 three units from the hero on the small island, with the bridge it
// opens, a further zone, and Elina waiting, all switched off.
inline std::string LockObjects(int priceInit, float distance = 3.f) {
  char position[64];
  std::snprintf(position, sizeof position, "[%g, 0, 0]", distance);
  return R"({"name": "Lock", "transform": {"position": )" + std::string(position) + R"(}, "components": [
    {"type": "IslandLock", "fields": {"circleFill": "Lock/Ring", "priceLabel": "Lock/Price/Label", "IslandRef": "Bridge",
      "NextZoneList": ["NextZone", "LaterZone"], "priceInit": )" +
         std::to_string(priceInit) + R"(, "IslandIndex": 2, "friendElina": "Elina"}}],
   "children": [
    {"name": "Ring", "components": [{"type": "SpriteRenderer", "fields": {"floatNames": ["_Arc2"], "floatValues": [360]}}]},
    {"name": "Price", "components": [{"type": "UiCanvas", "fields": {"worldSpace": true}}], "children": [
      {"name": "Label", "components": [{"type": "UiRect"}, {"type": "UiLabel", "fields": {"text": "100"}}]}]}]},
  {"name": "Bridge", "active": false},
  {"name": "NextZone", "active": false},
  {"name": "LaterZone", "active": false},
  {"name": "Elina", "active": false})";
}

// Nothing has started yet: whatever a test stores before its first step is what the lock
// finds when it starts, and the first step already pays.
struct LockRig : hero_test::HeroRig {
  explicit LockRig(int priceInit, int coins, float distance = 3.f)
      : HeroRig(hero_test::HeroOptions().Unstarted().Extra(LockObjects(priceInit, distance))) {
    game::UserData::SetCoins(coins);
    lock = scene.Find("Lock")->GetComponent<game::IslandLock>();
    REQUIRE(lock != nullptr);
  }

  float Arc() const { return scene.Find("Lock/Ring")->GetComponent<hl::SpriteRenderer>()->material().GetFloat("_Arc2"); }
  // Any object by its path, active or not.
  hl::GameObject* Object(std::string_view path) const {
    for (const auto& object : scene.objects()) {
      if (object && object->path() == path) return object.get();
    }
    return nullptr;
  }
  std::string PriceText() const { return Object("Lock/Price/Label")->GetComponent<hl::UiLabel>()->text(); }
  bool Active(std::string_view path) const {
    const hl::GameObject* object = Object(path);
    REQUIRE(object != nullptr);
    return object->activeSelf();
  }
  static int StoredPrice() { return hl::SaveStore::GetInt("IslandLock_2_Price", -1); }
  void MoveHero(hl::Vec3 to) { hero->transform().SetPosition(to); }

  game::IslandLock* lock = nullptr;
  // The small island loads no paying sounds; their absence is no concern here.
  hl::LogCapture quiet;
};

}  // namespace lock_test
