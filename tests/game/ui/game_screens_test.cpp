/*
 * Plays the real Game scene through its interface and checks which windows open, whether their
 * pictures and numbers fit, and what happens around the fireplace. GameScreens writes the progress
 * before the scene loads, then steps until the launch cover hands over, so a case starts with the
 * game in play. Taps go through the input system at an element's centre, and the effects are read
 * from visibility, the time scale and the manager. The atlas and text cases are built for the
 * desktop only.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/content/object_path.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/log/debug.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/characters/player.h"
#include "game/flow/application_start.h"
#include "game/flow/game_manager.h"
#include "game/foundation/user_data.h"
#include "game/game_components.h"
#include "game/inventory/bag_manager.h"
#include "game/progression/upgrade_manager.h"
#include "tests/game/real_game_scene.h"

using game::UserData;

namespace {

// The real "Game" scene over a fresh save at that island index, past the first stories.
struct GameScreens : game_test::RealGameScene {
  explicit GameScreens(int focusIsland)
      : RealGameScene(game_test::GameSceneSetup()
                          .Progress([=] {
                            // The cases use 0 for the island and 999 for the sea. The index is
                            // captured by value, so the function does not depend on the
                            // constructor's argument staying alive.
                            UserData::SetFocusIslandIndex(focusIsland);
                            UserData::SetStoryIndex(2);
                          })
                          .CaptureLog()) {
    scene.Step();
    // Whatever covers the launch holds the world until it hands over to the game.
    REQUIRE(StepUntilPlaying());
  }

  hl::GameObject& At(const char* path) const {
    hl::GameObject* found = hl::FindObjectByPath(scene, path);
    REQUIRE_MESSAGE(found != nullptr, "no object " << path);
    return *found;
  }
  bool Shown(const char* path) const { return At(path).activeInHierarchy(); }

  void Tap(const char* path) {
    // The interface is refreshed first so that the rectangle belongs to the present layout, for
    // instance just after a window has opened.
    hl::UiSystem::Of(scene).Refresh();
    const auto rect = hl::UiSystem::ScreenRectOf(At(path));
    REQUIRE_MESSAGE(rect.has_value(), path << " is not on screen");
    // The rectangle holds left, top, width and height in x, y, z and w. One at 100, 40 sized 80 by
    // 20 is pressed at 140, 50.
    const float x = rect->x + 0.5f * rect->z, y = rect->y + 0.5f * rect->w;
    hl::InputSystem& input = scene.System<hl::InputSystem>();
    // Press and release get a step each, so the interface sees the finger down in one frame and up
    // in the next.
    input.PointerDown(x, y);
    scene.Step();
    input.PointerUp(x, y);
    scene.Step();
  }
};

}  // namespace

TEST_CASE("the bag and upgrade buttons show only on the island, and open their windows there") {
  {
    // The sea scene lives in its own block so that it is gone, with its save, before the island
    // scene is built.
    GameScreens sea(999);
    CHECK(!sea.Shown("UI/HUD/ButtonBag"));
    CHECK(!sea.Shown("UI/HUD/ButtonUpgrade"));
  }
  GameScreens game(0);
  REQUIRE(game.Shown("UI/HUD/ButtonBag"));
  REQUIRE(game.Shown("UI/HUD/ButtonUpgrade"));
  CHECK(!game.Shown("UI/BagWindow"));
  CHECK(!game.Shown("UI/UpgradeWindow"));

  game.Tap("UI/HUD/ButtonBag");
  CHECK(game.Shown("UI/BagWindow"));
  // Time is stopped while the bag is open, yet the interface still answers: the tap on Close works
  // at scale 0 and puts the scale back to 1.
  CHECK(hl::Time::timeScale() == 0.f);
  // The bag holds the world: the upgrade button waits behind it.
  game.Tap("UI/BagWindow/Panel/Close");
  CHECK(!game.Shown("UI/BagWindow"));
  CHECK(hl::Time::timeScale() == 1.f);

  game.Tap("UI/HUD/ButtonUpgrade");
  CHECK(game.Shown("UI/UpgradeWindow"));
  // The upgrade window is checked through the manager's IsShowStory flag, which has to be set
  // while it is open and cleared by closing.
  CHECK(game.manager().IsShowStory);
  game.Tap("UI/UpgradeWindow/Panel/Close");
  CHECK(!game.manager().IsShowStory);
}

// The web build makes no assets; the desktop build checks the atlas it bakes.
#ifndef __EMSCRIPTEN__
TEST_CASE("every picture of the bag and upgrade windows is in the atlas") {
  GameScreens game(0);
  int pictures = 0;
  for (const char* window : {"UI/BagWindow", "UI/UpgradeWindow", "UI/HUD"}) {
    // The argument true takes in inactive children. Both windows are shut at this point, so
    // without it their pictures would be passed over.
    for (const hl::UiSprite* sprite : game.At(window).GetComponentsInChildren<hl::UiSprite>(true)) {
      CAPTURE(sprite->gameObject().path());
      CHECK(hl::UiAtlases::Sprites().Find(sprite->spriteName()) != nullptr);
      ++pictures;
    }
  }
  // Guards the loop above, which would pass without checking anything if no sprites were found.
  CHECK(pictures > 0);
  // The names the screens set at run time, too.
  for (int item = 0; item < 8; ++item) {
    CHECK(hl::UiAtlases::Sprites().Find(game::ItemIcon(static_cast<game::ItemType>(item))) != nullptr);
  }
  for (const char* portrait : {"story_chara_2_lock", "story_chara_3_lock", "story_chara_7_lock"}) {
    CHECK(hl::UiAtlases::Sprites().Find(portrait) != nullptr);
  }
}

// A number broken over two lines or run out of its box reads as another number.
void CheckOneLineInBox(GameScreens& game, const std::string& path) {
  CAPTURE(path);
  hl::UiSystem::Of(game.scene).Refresh();
  const hl::UiLabel& label = *game.At(path.c_str()).GetComponent<hl::UiLabel>();
  CAPTURE(label.text());
  const auto placement = hl::UiSystem::Place(game.At(path.c_str()));
  REQUIRE(placement.has_value());
  const hl::Vec2 box = placement->rectMax - placement->rectMin;
  const hl::TextLayout layout =
      hl::LayoutText(hl::UiAtlases::Glyphs(), hl::DecodeUtf8(label.text()), hl::UiStyleOf(label), box);
  // Both checks are needed: a long number may stay on one line and still be wider than its box.
  CHECK(layout.lines == 1);
  CHECK(layout.printedSize.x <= box.x);
}

TEST_CASE("the coin counter, the bag's counts and the upgrade prices stay on one line in their boxes up to the store's limit") {
  constexpr int kMost = 2147483647;
  GameScreens game(0);
  // The amounts run from six digits to the ten of the largest 32-bit signed integer.
  for (const int coins : {999999, 1999999999, kMost}) {
    UserData::SetCoins(coins);
    CheckOneLineInBox(game, "UI/HUD/Coins/Amount");
  }
  // The amounts are stored before the bag is opened, so the window shows them from its first
  // frame.
  for (int item = 0; item < 8; ++item) game::SetStoredAmount(static_cast<game::ItemType>(item), kMost);
  game.Tap("UI/HUD/ButtonBag");
  for (int slot = 0; slot < 8; ++slot) CheckOneLineInBox(game, "UI/BagWindow/Panel/Slot" + std::to_string(slot) + "/Amount");
  game.Tap("UI/BagWindow/Panel/Slot7");
  CheckOneLineInBox(game, "UI/BagWindow/Panel/Detail/Amount");
  // The detail view and then the bag are closed, so that neither lies over the upgrade button
  // tapped next.
  game.Tap("UI/BagWindow/Panel/Detail/CloseDetail");
  game.Tap("UI/BagWindow/Panel/Close");

  // The dearest level a full wallet pays, and the highest level the store holds.
  game::SetStatLevel(game::UpgradeStat::HP, game::CharaName::PlayerPlayer, kMost / 30);
  game::SetStatLevel(game::UpgradeStat::DefencePower, game::CharaName::PlayerPlayer, kMost);
  game.Tap("UI/HUD/ButtonUpgrade");
  game.Tap("UI/UpgradeWindow/Panel/Chara0");
  REQUIRE(game.Shown("UI/UpgradeWindow/Panel/Detail"));
  // 2147483647 / 30 rounds down to level 71582788, and 30 coins a level make 2147483640. One level
  // more would cost 2147483670, beyond what the integer can hold.
  CHECK(game.At("UI/UpgradeWindow/Panel/Detail/HP/Button/Price").GetComponent<hl::UiLabel>()->text() == "2147483640");
  for (const char* row : {"HP", "Attack", "Defence"}) {
    CheckOneLineInBox(game, std::string("UI/UpgradeWindow/Panel/Detail/") + row + "/Level");
  }
  CheckOneLineInBox(game, "UI/UpgradeWindow/Panel/Detail/HP/Button/Price");
}
#endif

TEST_CASE("on the beach the fireplace opens the bag for cooking, and a heal box turns up 10 s in") {
  GameScreens game(0);
  game::Player& hero = *game.At("IslandGroup/Hero").GetComponent<game::Player>();
  const hl::Vec3 fire = game.At("IslandGroup/FirePlace").transform().position();
  // The hero is put 1.6 units from the fire, near enough to set it off without a tap.
  hero.transform().SetPosition(fire + hl::Vec3{0.f, 0.f, -1.6f});
  game.scene.Step(2);
  REQUIRE(game.Shown("UI/BagWindow"));
  // The same window serves for looking and for cooking; this flag tells them apart, and the
  // party's status panel is hidden while cooking.
  CHECK(game.At("UI/BagWindow").GetComponent<game::BagManager>()->IsSelectForCook);
  CHECK(!game.Shown("UI/BagWindow/Panel/Status"));
  game.Tap("UI/BagWindow/Panel/Close");
  CHECK(!game.Shown("UI/BagWindow"));

  // The bag was closed first, since an open one stops time. Moving the hero off the fire then
  // keeps him from standing where it opened the bag while the seconds run.
  hero.transform().SetPosition({0.f, 0.f, -24.f});
  // Half a second is added to the 10 s so that the check does not hang on the exact frame.
  game.Seconds(10.5f);
  int boxes = 0;
  for (const char* holder : {"IslandGroup/HealBoxes/HealBoxHolder1/HealBox", "IslandGroup/HealBoxes/HealBoxHolder2/HealBox",
                             "IslandGroup/HealBoxes/HealBoxHolder3/HealBox", "IslandGroup/HealBoxes/HealBoxHolder4/HealBox"}) {
    // Each visible box adds 1. The sum must be exactly 1, whichever of the four holders was
    // picked.
    boxes += game.Shown(holder);
  }
  CHECK(boxes == 1);
}
