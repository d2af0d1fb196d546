/*
 * Checks the label that shows the wallet against the stored coins, using the same formatting
 * function the game offers. While active, the counter follows the wallet's changes at once, but a
 * gain given through UpdateCoin is stored first and then counted up frame by frame. Counter builds
 * the few objects needed by hand, without a prefab.
 */
#include <doctest/doctest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/ui/ui_elements.h"
#include "game/foundation/define.h"
#include "game/foundation/user_data.h"
#include "game/progression/coin_manager.h"
#include "tests/game/foundation/fresh_save.h"

using game::Define;
using game::UserData;

namespace {

// A counter on a screen canvas: the coin icon and the amount beside it.
struct Counter {
  Counter() {
    hl::GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<hl::UiCanvas>();
    hl::GameObject* object = scene.CreateGameObject("Coins");
    object->transform().SetParent(&canvas->transform());
    object->AddComponent<hl::UiRect>();
    icon = object->AddComponent<hl::UiSprite>();
    hl::GameObject* text = scene.CreateGameObject("Amount");
    text->transform().SetParent(&object->transform());
    text->AddComponent<hl::UiRect>();
    label = text->AddComponent<hl::UiLabel>();
    // The object is off while the component is added and its two fields are filled, so it first
    // becomes active with both already set.
    object->SetActive(false);
    counter = object->AddComponent<game::CoinManager>();
    counter->CoinText = label;
    counter->CoinIcon = icon;
    object->SetActive(true);
  }
  const std::string& Shown() const { return label->text(); }

  // Declared before the scene, so it is destroyed after it and outlives the counter.
  FreshSave save;
  // No glyph atlas is loaded here; the label's text is what counts.
  hl::LogCapture quiet;
  hl::Scene scene;
  hl::UiSprite* icon = nullptr;
  hl::UiLabel* label = nullptr;
  game::CoinManager* counter = nullptr;
};

}  // namespace

TEST_CASE("the coin counter shows every change of the wallet while it is active, in the two-decimal form") {
  Counter c;
  CHECK(c.Shown() == Define::ConvertCoinView(0, 2));
  for (const int coins : {5, 1500, 2000, 999999}) {
    UserData::SetCoins(coins);
    CHECK(c.Shown() == Define::ConvertCoinView(coins, 2));
  }
  c.counter->gameObject().SetActive(false);
  // Nothing follows the wallet while the counter is off, so the old amount stays on the label
  // until switching it on reads the 42.
  UserData::SetCoins(42);
  CHECK(c.Shown() == Define::ConvertCoinView(999999, 2));
  c.counter->gameObject().SetActive(true);
  CHECK(c.Shown() == Define::ConvertCoinView(42, 2));
}

TEST_CASE("a gain the counter credits is stored at once and counted up on the label over a second") {
  Counter c;
  UserData::SetCoins(100);
  c.counter->UpdateCoin(300);
  CHECK(UserData::Coins() == 400);
  // For this moment the label already shows the full sum; the first frame of the count-up sets it
  // back.
  CHECK(c.Shown() == Define::ConvertCoinView(400, 2));
  c.scene.Step();
  // 300 coins over 60 frames is 5 a frame, so one frame gives 105 and 30 frames give 250. After 70
  // frames the count has stopped at 400 and not run past it.
  CHECK(c.Shown() == Define::ConvertCoinView(105, 2));
  c.scene.Step(29);
  CHECK(c.Shown() == Define::ConvertCoinView(250, 2));
  c.scene.Step(40);
  CHECK(c.Shown() == Define::ConvertCoinView(400, 2));
  // Later changes show as they come once the count-up is over.
  UserData::SetCoins(7);
  c.scene.Step();
  CHECK(c.Shown() == Define::ConvertCoinView(7, 2));
}

TEST_CASE("the counter hides and shows its amount and icon together") {
  Counter c;
  c.counter->ShowCoin(false);
  CHECK_FALSE(c.label->enabled());
  CHECK_FALSE(c.icon->enabled());
  c.counter->ShowCoin(true);
  CHECK(c.label->enabled());
  CHECK(c.icon->enabled());
}
