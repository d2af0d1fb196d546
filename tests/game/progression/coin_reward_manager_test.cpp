/*
 * Runs a coin burst in a small hand-built scene and follows it from the scatter to the credited
 * amount. Burst puts the counter and the reward container under one canvas as siblings, so the
 * target has to be converted from one parent's space to the other's. The tests call ShowReward,
 * advance the scene at 60 frames a second, and read the icon list, the saved wallet and the finish
 * callback at chosen moments. The wallet is set after the rig is built, because the rig brings its
 * own fresh save.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/ui/ui_elements.h"
#include "game/foundation/user_data.h"
#include "game/progression/coin_manager.h"
#include "game/progression/coin_reward_manager.h"
#include "tests/game/foundation/fresh_save.h"

using game::UserData;

namespace {

// A screen with the counter at the top and the burst's container over it, its coin icon
// waiting switched off.
struct Burst {
  Burst() {
    hl::GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<hl::UiCanvas>();
    hl::GameObject* counterObject = Child(canvas, "Counter");
    counterObject->transform().SetLocalPosition({0.f, 500.f, 0.f});
    hl::GameObject* icon = Child(counterObject, "Icon");
    icon->transform().SetLocalPosition({-60.f, 0.f, 0.f});
    counter = counterObject->AddComponent<game::CoinManager>();
    counter->CoinText = Child(counterObject, "Amount")->AddComponent<hl::UiLabel>();
    hl::GameObject* container = Child(canvas, "Reward");
    container->transform().SetLocalPosition({0.f, -100.f, 0.f});
    base = Child(container, "Coin");
    base->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    base->SetActive(false);
    reward = container->AddComponent<game::CoinRewardManager>();
    reward->BaseCoin = base;
    reward->Target = icon;
    reward->coinManager = counter;
    reward->OnCoinRewardFinished.Add([this] { ++finished; });
    target = icon;
  }
  hl::GameObject* Child(hl::GameObject* parent, const char* name) {
    hl::GameObject* object = scene.CreateGameObject(name);
    object->transform().SetParent(&parent->transform(), false);
    object->AddComponent<hl::UiRect>();
    return object;
  }
  // Rounds to the nearest frame, since a product that lands just under a whole number would
  // otherwise lose a frame in the cast.
  void Seconds(float seconds) { scene.Step(static_cast<int>(std::lround(seconds * 60.f))); }

  FreshSave save;
  hl::LogCapture quiet;
  hl::Scene scene;
  hl::GameObject* base = nullptr;
  hl::GameObject* target = nullptr;
  game::CoinManager* counter = nullptr;
  game::CoinRewardManager* reward = nullptr;
  int finished = 0;
};

}  // namespace

TEST_CASE("a reward shows as many coin icons as its amount calls for") {
  struct Case {
    int value, icons;
  };
  // The values sit on both sides of the thresholds. Up to 19 there is one icon per coin; from 20
  // the count goes by bands, so 19 coins give 19 icons and 20 give only 10.
  for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{1, 1}, Case{15, 15}, Case{19, 19}, Case{20, 10}, Case{49, 10},
                       Case{50, 20}, Case{99, 20}, Case{100, 30}, Case{499, 30}, Case{500, 40}, Case{999, 40},
                       Case{1000, 50}, Case{1999, 50}, Case{2000, 60}, Case{2500, 60}}) {
    CAPTURE(c.value);
    CHECK(game::CoinRewardManager::IconCount(c.value) == c.icons);
  }
}

TEST_CASE("a burst scatters its icons, flies them to the counter, credits the amount and cleans up") {
  Burst b;
  UserData::SetCoins(10);
  b.reward->ShowReward(15, {20.f, 30.f, 0.f}, 40.f);
  REQUIRE(b.reward->CoinList.size() == 15);
  CHECK(b.reward->DelayToFinished() == doctest::Approx(2.1f));
  // The icon's place in the container's space: the counter's (0, 500) plus the icon's (-60, 0),
  // less the container's (0, -100), gives (-60, 600).
  CHECK(b.reward->TargetConvertedPosition.x == doctest::Approx(-60.f));
  CHECK(b.reward->TargetConvertedPosition.y == doctest::Approx(600.f));
  b.Seconds(0.5f);
  for (const auto& coin : b.reward->CoinList) {
    REQUIRE(coin);
    CHECK(coin->activeSelf());
    const hl::Vec3 at = coin->transform().localPosition();
    CHECK(std::fabs(at.x - 20.f) <= 40.f);
    CHECK(std::fabs(at.y - 30.f) <= 40.f);
    CHECK(at.z == doctest::Approx(-300.f));
    CHECK(coin->transform().localScale().x == doctest::Approx(0.8f));
  }
  // At 1.15 s nothing is credited yet, at 1.45 s all 15 coins are in (10 + 15 = 25), and at 2.45 s
  // the run is past the 2.1 s delay, so the callback has come once.
  b.Seconds(0.65f);
  CHECK(UserData::Coins() == 10);
  b.Seconds(0.3f);
  CHECK(UserData::Coins() == 25);
  CHECK(b.finished == 0);
  b.Seconds(1.f);
  CHECK(b.finished == 1);
  CHECK(b.reward->CoinList.empty());
  // The one child left is the switched-off base coin, which must survive the cleanup.
  CHECK(b.reward->transform().childCount() == 1);
  CHECK(UserData::Coins() == 25);
}

TEST_CASE("a reward of nothing or less does nothing") {
  Burst b;
  UserData::SetCoins(10);
  for (const int value : {0, -40}) b.reward->ShowReward(value, {0.f, 0.f, 0.f}, 50.f);
  CHECK(b.reward->CoinList.empty());
  b.Seconds(3.f);
  CHECK(UserData::Coins() == 10);
  CHECK(b.finished == 0);
}
