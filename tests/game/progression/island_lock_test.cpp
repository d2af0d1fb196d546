/*
 * Checks how an island lock turns the hero's nearness into payments, and what it leaves in the
 * wallet, the save store and the scene. LockRig builds a hero and a lock that have not started, so
 * a test can still change the store before its first step. From then on a frame in reach moves
 * coins from the wallet to the price, and a price of 0 opens the lock and stores its flag. The
 * ring and the label are read back as views of the same price.
 */
#include <doctest/doctest.h>

#include "engine/content/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/store/save_store.h"
#include "game/foundation/define.h"
#include "game/foundation/user_data.h"
#include "tests/game/progression/lock_rig.h"

using game::UserData;
using lock_test::LockRig;

TEST_CASE("an island lock takes its step of coins every frame in reach and saves the price each time") {
  struct Case {
    int priceInit, step;
  };
  // The step is one coin for each started hundred of the price in these cases: 100 gives 1, 101
  // gives 2, 201 gives 3. The wallet of 1000 covers ten frames at the largest step, 30 coins, so
  // it never limits a payment here.
  for (const Case c : {Case{100, 1}, Case{80, 1}, Case{101, 2}, Case{200, 2}, Case{201, 3}, Case{250, 3}}) {
    CAPTURE(c.priceInit);
    LockRig rig(c.priceInit, 1000);
    for (int frame = 1; frame <= 10; ++frame) {
      rig.scene.Step();
      const int price = c.priceInit - c.step * frame;
      CHECK(UserData::Coins() == 1000 - c.step * frame);
      CHECK(rig.lock->unlockPrice == price);
      CHECK(LockRig::StoredPrice() == price);
    }
    const int price = rig.lock->unlockPrice;
    // The ring shows the unpaid share of a full turn. For a price of 250, ten frames at 3 leave
    // 220, and 220 * 360 / 250 is 316.8 degrees.
    CHECK(rig.Arc() == doctest::Approx(static_cast<float>(price) * 360.f / static_cast<float>(c.priceInit)));
    CHECK(rig.PriceText() == game::Define::ConvertCoinView(price, 1));
    CHECK(rig.lock->isUnlockingSE);
    CHECK(rig.Active("Lock"));
  }
}

TEST_CASE("the last coins go even when they are fewer than the step, and the wallet stops at 0") {
  // A price of 250 has a step of 3 and the wallet holds 2, so the first frame cannot take a full
  // step from it; the wallet has to end at 0, not -1.
  LockRig rig(250, 2);
  rig.scene.Step();
  CHECK(UserData::Coins() == 0);
  CHECK(rig.lock->unlockPrice == 247);
  CHECK(LockRig::StoredPrice() == 247);
  rig.Seconds(1.f);
  CHECK(UserData::Coins() == 0);
  CHECK(rig.lock->unlockPrice == 247);
}

TEST_CASE("beyond the circle, while a story shows, or without coins, nothing is paid; it resumes by itself") {
  // At 6.5 units the hero is just in reach. Moving him one unit away makes it 7.5, which is beyond
  // the circle, so the two positions bracket its edge.
  LockRig rig(100, 50, 6.5f);
  rig.scene.Step();
  CHECK(rig.lock->unlockPrice == 99);

  rig.MoveHero({-1.f, 0.f, 0.f});
  rig.Seconds(0.2f);
  CHECK(rig.lock->isUnlockingSE);
  rig.Seconds(0.1f);
  CHECK(rig.lock->unlockPrice == 99);
  CHECK(UserData::Coins() == 49);
  // The sound ends a quarter second after the last paying frame.
  CHECK_FALSE(rig.lock->isUnlockingSE);
  CHECK(rig.Arc() == doctest::Approx(99.f * 360.f / 100.f));

  rig.MoveHero({0.f, 0.f, 0.f});
  rig.manager->IsShowStory = true;
  rig.Seconds(0.5f);
  CHECK(rig.lock->unlockPrice == 99);
  rig.manager->IsShowStory = false;
  rig.scene.Step();
  CHECK(rig.lock->unlockPrice == 98);

  UserData::SetCoins(0);
  rig.Seconds(0.5f);
  CHECK(rig.lock->unlockPrice == 98);
  CHECK(LockRig::StoredPrice() == 98);
  CHECK_FALSE(rig.lock->isUnlockingSE);
  UserData::SetCoins(3);
  // Thirty frames pass but there are only 3 coins, so the price falls from 98 to 95 and then
  // waits.
  rig.Seconds(0.5f);
  CHECK(rig.lock->unlockPrice == 95);
  CHECK(UserData::Coins() == 0);
}

TEST_CASE("a paid-off island lock opens for good: its island and next zones come on, then Elina") {
  for (const int elinaJoined : {0, 1}) {
    CAPTURE(elinaJoined);
    LockRig rig(100, 150);
    UserData::SetIsUnlockElina(elinaJoined);
    // A zone that went away meanwhile is passed over.
    hl::Destroy(rig.scene.Find("LaterZone"));
    // Stops one frame short: 99 payments of one coin leave a price of 1, with the lock still
    // standing. The next step pays the last coin and opens it in the same frame.
    rig.Seconds(99.f / 60.f);
    CHECK(rig.Active("Lock"));
    CHECK_FALSE(rig.Active("Bridge"));
    rig.scene.Step();
    CHECK(rig.lock->isUnlocked);
    CHECK(rig.lock->unlockPrice == 0);
    CHECK(UserData::Coins() == 50);
    CHECK_FALSE(rig.Active("Lock"));
    CHECK(rig.Active("Bridge"));
    CHECK(rig.Active("NextZone"));
    CHECK(hl::SaveStore::GetInt("IslandLock_2") == 1);
    // Elina comes on only if she has not joined yet; otherwise opening the lock would put her in
    // the scene again.
    CHECK(rig.Active("Elina") == (elinaJoined == 0));
    rig.Seconds(1.f);
    CHECK(UserData::Coins() == 50);
  }
}

TEST_CASE("a lock starts from what the store holds") {
  SUBCASE("opened before: it stays away and its ground is on") {
    LockRig rig(100, 500);
    hl::SaveStore::SetInt("IslandLock_2", 1);
    rig.Seconds(1.f);
    CHECK_FALSE(rig.Active("Lock"));
    CHECK(rig.Active("Bridge"));
    CHECK(rig.Active("NextZone"));
    // A lock found open at the start restores its ground but not Elina, who appears only when the
    // lock is opened by paying.
    CHECK_FALSE(rig.Active("Elina"));
    CHECK(UserData::Coins() == 500);
  }
  SUBCASE("part paid: the ring and label show the rest") {
    // Twenty units keep the hero out of reach, so the stored price is shown untouched: 50 of 200
    // left is a quarter turn, 90 degrees.
    LockRig rig(200, 0, 20.f);
    hl::SaveStore::SetInt("IslandLock_2_Price", 50);
    rig.scene.Step();
    CHECK(rig.lock->unlockPrice == 50);
    CHECK(rig.Arc() == doctest::Approx(90.f));
    CHECK(rig.PriceText() == game::Define::ConvertCoinView(50, 1));
  }
  // The price and the flag are stored under separate keys, so a game can stop with the price at 0
  // and no flag. An empty wallet must not hold up the opening then, or a fully paid lock would
  // stay shut.
  SUBCASE("a price paid off whose flag never got stored opens on the first frame in reach, with no coins") {
    LockRig rig(100, 0);
    hl::SaveStore::SetInt("IslandLock_2_Price", 0);
    rig.scene.Step();
    CHECK_FALSE(rig.Active("Lock"));
    CHECK(rig.Active("Bridge"));
    CHECK(hl::SaveStore::GetInt("IslandLock_2") == 1);
  }
}

TEST_CASE("a lock placed without its ring, label, ground or Elina says so once, and still takes its price and opens") {
  // Declared before the rig so that it is already listening when the lock loads and starts.
  hl::LogCapture log;
  hero_test::HeroRig rig(hero_test::HeroOptions().Unstarted().Extra(
      R"({"name": "Lock", "transform": {"position": [3, 0, 0]},
          "components": [{"type": "IslandLock", "fields": {"priceInit": 50, "IslandIndex": 2}}]})"));
  UserData::SetCoins(80);
  // Fifty frames pay the price at one coin each; the ten more show that an opened lock takes
  // nothing further, 80 - 50 = 30.
  for (int frame = 0; frame < 60; ++frame) rig.scene.Step();
  CHECK(UserData::Coins() == 30);
  CHECK(hl::SaveStore::GetInt("IslandLock_2") == 1);
  CHECK_FALSE(rig.scene.Find("Lock"));
  CHECK(log.Count(hl::LogLevel::Warning, "Lock: IslandLock has no circleFill, priceLabel, IslandRef, friendElina in "
                                         "the scene; it plays on without") == 1);
}
