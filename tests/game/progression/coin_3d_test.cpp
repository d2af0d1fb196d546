/*
 * Checks how a dropped coin grows, spins, flies to the hero or a ship and pays, and how the
 * wallet's sum behaves at the ends of the int range. DropCoin makes the coin from its prefab, a
 * ShowAndCollect call gives it a wait and a target, and stepping the scene carries it from there.
 * Payment is read from UserData::Coins or, frame by frame, from the OnUpdateCoin event.
 */
#include <doctest/doctest.h>

#include <climits>
#include <vector>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui_tweener.h"
#include "game/combat/boat_link.h"
#include "game/combat/coin_link.h"
#include "game/foundation/user_data.h"
#include "game/progression/coin_3d.h"
#include "game/progression/coin_wallet.h"
#include "tests/game/characters/hero_rig.h"

using game::UserData;

namespace {

// A stand-in for the ship: where it floats is all a coin asks of it.
class TestBoat final : public hl::Component, public game::BoatLink {
 public:
  hl::Component& component() override { return *this; }
  void FixMovingFastAfterUnlock() override {}
};

// REQUIRE ends the test when the prefab gives no coin, so callers use the result without a check
// of their own.
hl::GameObject* DropCoin(hl::Vec3 at) {
  hl::GameObject* coin = hl::Instantiate(hl::Resources::Load("Prefabs/Coin3D"), at, hl::Quat{1.f, 0.f, 0.f, 0.f});
  REQUIRE(coin != nullptr);
  return coin;
}

}  // namespace

TEST_CASE("a dropped coin grows in, flies to where the hero stood when it set off, and pays 5") {
  hero_test::HeroRig rig;
  hl::GameObject* coin = DropCoin({4.f, 1.f, 4.f});
  game::CoinLink* link = coin->GetComponent<game::CoinLink>();
  REQUIRE(link != nullptr);
  link->ShowAndCollectPlayer(0.5f, true);
  // The coin is gone after it pays, so the raw pointer must not be used from then on; the handle
  // can still be asked whether it lives.
  const hl::Handle<hl::GameObject> handle(coin);
  rig.scene.Step();
  CHECK(coin->transform().localScale().x < 0.1f);
  rig.Seconds(0.25f);
  CHECK(coin->transform().localScale().x == doctest::Approx(0.4f));
  // About 0.57 s in: the 0.5 s wait is over and the coin is under way, but it has not paid yet.
  rig.Seconds(0.3f);
  CHECK(UserData::Coins() == 0);
  // The hero walks off mid-flight; the coin keeps to where he was.
  const hl::Vec3 aim = rig.HeroAt() + hl::Vec3{0.f, 1.f, 0.f};
  rig.hero->transform().SetPosition({-5.f, 0.f, -5.f});
  rig.Seconds(0.2f);
  CHECK(UserData::Coins() == 0);
  CHECK(glm::distance(coin->transform().position(), aim) < 1.f);
  rig.Seconds(0.1f);
  CHECK(UserData::Coins() == game::Coin3D::kValue);
  rig.scene.Step();
  CHECK_FALSE(handle);
}

TEST_CASE("an enemy's drop pays 5 a coin, each on its own frame") {
  hero_test::HeroRig rig;
  std::vector<int> credits;
  const auto token = UserData::OnUpdateCoin().Add([&](int coins) { credits.push_back(coins); });
  for (int i = 0; i < 4; ++i) {
    // Waits of 0.5, 0.6, 0.7 and 0.8 s keep the arrivals apart, so the listener should see the
    // totals 5, 10, 15 and 20 one by one.
    DropCoin({2.f, 1.f, 0.f})->GetComponent<game::CoinLink>()->ShowAndCollectPlayer(0.5f + 0.1f * i, i == 1);
  }
  rig.Seconds(2.f);
  // The listener holds a reference to the local `credits`, so it has to go before the test ends.
  UserData::OnUpdateCoin().Remove(token);
  CHECK(credits == std::vector<int>{5, 10, 15, 20});
  CHECK(UserData::Coins() == 20);
}

TEST_CASE("a coin spins one way or the other for a whole number of seconds from 1 to 4") {
  hero_test::HeroRig rig;
  bool turnedBack = false, kept = false;
  // The direction varies from coin to coin; forty drops give both a chance to turn up, and the
  // flags gather them across the loop.
  for (int i = 0; i < 40; ++i) {
    hl::GameObject* coin = DropCoin({0.f, 1.f, 3.f});
    rig.scene.Step();
    const hl::UiTweenRotation* spin = coin->GetComponent<hl::UiTweenRotation>();
    REQUIRE(spin != nullptr);
    const float seconds = spin->duration();
    CHECK((seconds == 1.f || seconds == 2.f || seconds == 3.f || seconds == 4.f));
    CHECK(spin->from == hl::Vec3{0.f});
    turnedBack = turnedBack || spin->to == hl::Vec3{0.f, -360.f, 0.f};
    kept = kept || spin->to == hl::Vec3{0.f, 360.f, 0.f};
    hl::Destroy(coin);
  }
  CHECK(turnedBack);
  CHECK(kept);
}

TEST_CASE("a sunk ship's coin flies to the player's ship and pays 5") {
  hero_test::HeroRig rig;
  hl::GameObject* ship = rig.scene.CreateGameObject("Ship");
  ship->AddComponent<TestBoat>();
  ship->transform().SetPosition({6.f, 0.f, -6.f});
  auto* coin = DropCoin({0.f, 1.f, 0.f})->GetComponent<game::Coin3D>();
  coin->ShowAndCollectBoat(0.2f, false);
  rig.Seconds(0.45f);
  // The aim lies 1 above the ship at (6, 0, -6), just as it lies 1 above the hero. At 0.45 s the
  // 0.2 s wait is over and the coin is nearly there.
  CHECK(glm::distance(coin->transform().position(), hl::Vec3{6.f, 1.f, -6.f}) < 1.f);
  rig.Seconds(0.2f);
  CHECK(UserData::Coins() == 5);
}

TEST_CASE("a full wallet stays full instead of wrapping round") {
  struct Case {
    int coins, gain, sum;
  };
  // INT_MAX - 5 plus 5 fits exactly, while INT_MAX - 2 plus 5 would pass the top by 3 and stops
  // there. A negative gain subtracts as usual and stops at INT_MIN.
  for (const Case c : {Case{0, 5, 5}, Case{INT_MAX - 5, 5, INT_MAX}, Case{INT_MAX - 2, 5, INT_MAX},
                       Case{INT_MAX, 1000, INT_MAX}, Case{10, -4, 6}, Case{INT_MIN + 1, -5, INT_MIN}}) {
    CHECK(game::CoinWallet::Sum(c.coins, c.gain) == c.sum);
  }
}
