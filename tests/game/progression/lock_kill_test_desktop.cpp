#include <doctest/doctest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>

#include "engine/store/save_store.h"
#include "engine/store/sqlite_store.h"
#include "game/foundation/user_data.h"
#include "tests/engine/kill_harness.h"
#include "tests/game/progression/lock_rig.h"

using game::UserData;
using lock_test::LockRig;

TEST_CASE("a game killed in the middle of a lock payment never loses a coin it paid") {
  // A price far beyond what a few moments can pay, at 3 coins a frame with coins to spare: the
  // coins gone always equal the price paid off, whenever the kill lands.
  constexpr int kPrice = 3000000;
  constexpr int kCoins = 5000000;
  TempDir dir;
  const std::string path = dir.File("save.db");
  std::mt19937 delays(11);
  int paidBefore = 0;
  for (int round = 0; round < 12; ++round) {
    kill_harness::KillMidWork(
        [&](const std::function<void()>& ready) {
          LockRig rig(kPrice, 0);
          hl::SaveStore::UseBackend(hl::OpenSqliteStore(path));
          if (!hl::SaveStore::HasKey("KEY_COIN_AMOUNT")) UserData::SetCoins(kCoins);
          rig.scene.Step();
          ready();
          for (;;) rig.scene.Step();
        },
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(delays)));

    hl::SaveStore::UseBackend(hl::OpenSqliteStore(path));
    const int coins = UserData::Coins();
    const int price = hl::SaveStore::GetInt("IslandLock_2_Price", -1);
    const int paid = kPrice - price;
    CHECK(kCoins - coins == paid);
    // Each run went on from the price the last one saved, and paid on.
    CHECK(paid > paidBefore);
    CHECK(paid % 3 == 0);
    paidBefore = paid;
    hl::SaveStore::UseBackend(nullptr);
  }
}

TEST_CASE("after a restart the lock goes on at the price it had saved") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  {
    LockRig rig(100, 0);
    hl::SaveStore::UseBackend(hl::OpenSqliteStore(path));
    UserData::SetCoins(30);
    rig.Seconds(1.f);
    CHECK(rig.lock->unlockPrice == 70);
    hl::SaveStore::UseBackend(nullptr);
  }
  // The lock starts 20 units away, so its loaded price can be read before any payment. Once it is
  // moved to 3 units, 60 frames take 60 coins: 70 falls to 10 and 100 to 40.
  LockRig rig(100, 0, 20.f);
  hl::SaveStore::UseBackend(hl::OpenSqliteStore(path));
  rig.scene.Step();
  CHECK(rig.lock->unlockPrice == 70);
  CHECK(UserData::Coins() == 0);
  UserData::SetCoins(100);
  rig.lock->transform().SetPosition({3.f, 0.f, 0.f});
  rig.Seconds(1.f);
  CHECK(rig.lock->unlockPrice == 10);
  CHECK(UserData::Coins() == 40);
  hl::SaveStore::UseBackend(nullptr);
}
