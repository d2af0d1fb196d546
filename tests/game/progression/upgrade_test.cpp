/*
 * Drives the upgrade window through taps on a small canvas and checks what it shows against the
 * wallet, the stored levels and the hero's stats. A typical test sets coins and unlocks first,
 * opens the window, taps a portrait to bring up the detail panel, then buys from one of its three
 * rows. Price grows with the level, and the rows' locks follow the wallet. Some tests call OnClick
 * directly to get past the tap and reach the handler's own refusal.
 */
#include <doctest/doctest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "game/foundation/user_data.h"
#include "game/progression/upgrade_manager.h"
#include "tests/game/foundation/commit_log.h"
#include "tests/game/ui/screen_rig.h"

using game::CharaName;
using game::UpgradeStat;
using game::UserData;
using screen_test::ScreenRig;

namespace {

// The button finds its window by the path in UpgradeUI, so the template's name here has to stay
// UpgradeWindow. The bag starts inactive, which lets a test block the button just by activating
// it.
const char* const kCanvas = R"(
  {"name": "ButtonUpgrade", "transform": {"position": [250, -500, 0]},
   "components": [{"type": "UiRect", "fields": {"size": [110, 110]}}, {"type": "UiSprite", "fields": {"sprite": "btn_upgrade"}},
                  {"type": "UiButton"}, {"type": "UpgradeButton", "fields": {"UpgradeUI": "UI/UpgradeWindow"}}]},
  {"template": "Prefabs/UI/UpgradeWindow", "name": "UpgradeWindow"},
  {"name": "Bag", "active": false, "components": [{"type": "UiRect"}, {"type": "BagManager"}]})";

const char* const kWindow = "UI/UpgradeWindow/Panel/";
// Indexed by the same number that the tests cast to UpgradeStat, so the order must match that
// enum: reordering one alone would make a test buy one stat and check another.
const char* const kStats[] = {"HP", "Attack", "Defence"};

struct UpgradeRig : ScreenRig {
  explicit UpgradeRig(const char* language = "en") : ScreenRig(kCanvas, "", "", language) {}

  void Open() {
    Tap("UI/ButtonUpgrade");
    REQUIRE(Shown("UI/UpgradeWindow"));
  }
  static std::string Chara(int index) { return kWindow + std::string("Chara") + std::to_string(index); }
  static std::string Row(int stat) { return kWindow + std::string("Detail/") + kStats[stat]; }
  std::string Level(int stat) const { return Get<hl::UiLabel>(Row(stat) + "/Level").text(); }
  std::string Value(int stat) const { return Get<hl::UiLabel>(Row(stat) + "/Value").text(); }
  std::string Price(int stat) const { return Get<hl::UiLabel>(Row(stat) + "/Button/Price").text(); }
  // Each call also asserts that the lock icon and the button's interactable state are opposites,
  // so a row that looks locked but still takes taps fails in whichever test asks.
  bool Locked(int stat) const {
    const bool lock = Shown(Row(stat) + "/Button/Lock");
    CHECK(Get<hl::UiButton>(Row(stat) + "/Button").interactable() == !lock);
    return lock;
  }
  void Buy(int stat) { Tap(Row(stat) + "/Button"); }
};

}  // namespace

TEST_CASE("the upgrade button opens the window over a frozen world, and its close button shuts it") {
  UpgradeRig rig;
  // Set playing beforehand so that the check after Open can show that opening the window stops it.
  rig.se->PlaySE("SE_unlocking");
  rig.Open();
  CHECK(!rig.Playing("SE_unlocking"));
  CHECK(rig.manager->IsShowStory);
  CHECK(hl::Time::timeScale() == 0.f);
  CHECK(rig.Playing("Click"));
  CHECK(!rig.Shown(std::string(kWindow) + "Detail"));
  rig.Tap(std::string(kWindow) + "Close");
  CHECK(!rig.Shown("UI/UpgradeWindow"));
  CHECK(!rig.manager->IsShowStory);
  CHECK(hl::Time::timeScale() == 1.f);
}

TEST_CASE("the upgrade button does nothing while the bag or a story holds the world") {
  UpgradeRig rig;
  // doctest runs the body once per subcase with a new rig, so each blocker is tried alone.
  SUBCASE("the bag") { rig.At("UI/Bag").SetActive(true); }
  SUBCASE("a story") { rig.manager->IsShowStory = true; }
  rig.Tap("UI/ButtonUpgrade");
  CHECK(!rig.Shown("UI/UpgradeWindow"));
  CHECK(!rig.Playing("Click"));
}

TEST_CASE("a fresh save shows level 1 everywhere and each character's prices") {
  struct Case {
    int chara;
    const char* name;
    const char* portrait;
    const char* prices[3];
  };
  const Case cases[] = {{0, "Kyle", "story_player_1_1", {"30", "50", "40"}},
                        {1, "Edward", "story_chara_1_1", {"40", "60", "50"}},
                        {2, "Elina", "story_chara_2_1", {"50", "70", "60"}}};
  UpgradeRig rig;
  // Without this, Elina's portrait would not open the detail panel and the REQUIRE in the loop
  // would stop the test at the third case.
  UserData::SetIsUnlockElina(1);
  UserData::SetCoins(1000);
  rig.Open();
  for (const Case& c : cases) {
    CAPTURE(c.name);
    rig.Tap(UpgradeRig::Chara(c.chara));
    REQUIRE(rig.Shown(std::string(kWindow) + "Detail"));
    CHECK(rig.Get<hl::UiLabel>(std::string(kWindow) + "Detail/Name").text() == c.name);
    CHECK(rig.Get<hl::UiSprite>(std::string(kWindow) + "Detail/Portrait").spriteName() == c.portrait);
    for (int stat = 0; stat < 3; ++stat) {
      CAPTURE(stat);
      CHECK(rig.Level(stat) == "LV.1");
      CHECK(rig.Value(stat) == std::vector<std::string>{"100 → 110", "9.5 → 10", "2.5 → 3"}[static_cast<std::size_t>(stat)]);
      CHECK(rig.Price(stat) == c.prices[stat]);
      CHECK(!rig.Locked(stat));
    }
    // The panel has to be closed before the next round, because while it is open the other
    // portraits do not respond.
    rig.Tap(std::string(kWindow) + "Detail/CloseDetail");
    CHECK(!rig.Shown(std::string(kWindow) + "Detail"));
  }
}

TEST_CASE("buying Kyle's hit points takes the price, raises the level and refills him at full health") {
  UpgradeRig rig;
  UserData::SetCoins(100);
  rig.Open();
  rig.Tap(UpgradeRig::Chara(0));
  rig.Buy(0);
  // 100 - 30 = 70. The second level costs twice the first, 60, and the hero's maximum goes from
  // 100 to 110 with his current health filled to match.
  CHECK(UserData::Coins() == 70);
  CHECK(UserData::HPLevel() == 2);
  CHECK(rig.Level(0) == "LV.2");
  CHECK(rig.Price(0) == "60");
  CHECK(rig.hero->DefaultHP == 110.f);
  CHECK(rig.hero->HP == 110.f);
  // The other stats and characters are untouched.
  CHECK(UserData::AttackPowerLevel() == 1);
  CHECK(UserData::HPLevel_Friend() == 1);
}

TEST_CASE("a game killed at any moment of a purchase keeps the coins and the level it bought together") {
  struct Case {
    int chara;
    int stat;
    const char* levelKey;
    int price;
  };
  const Case cases[] = {{0, 0, "KEY_Player_HPLevel", 30},
                        {1, 2, "KEY_Player_DefencePowerLevel_Friend", 50},
                        {2, 1, "KEY_Player_AttackPowerLevel_Elina", 70}};
  for (const Case& c : cases) {
    CAPTURE(c.levelKey);
    UpgradeRig rig;
    UserData::SetIsUnlockElina(1);
    UserData::SetCoins(1000);
    rig.Open();
    rig.Tap(UpgradeRig::Chara(c.chara));
    // Created after the coins are set and the window is open, so the commits it collects are those
    // of the purchase.
    CommitLog log;
    rig.Buy(c.stat);
    REQUIRE(UserData::Coins() == 1000 - c.price);
    REQUIRE(log.size() >= 1);
    // Runs from no commit at all up to and including the last one, so both ends of the purchase
    // are checked as well as the points between.
    for (std::size_t n = 0; n <= log.size(); ++n) {
      CAPTURE(n);
      std::map<std::string, int> disk = log.After(n);
      // A missing level key counts as level 1, what a fresh save shows. A missing coin key counts
      // as 0, which matches neither accepted state and so fails the check.
      const int coins = disk.count("KEY_COIN_AMOUNT") ? disk["KEY_COIN_AMOUNT"] : 0;
      const int level = disk.count(c.levelKey) ? disk[c.levelKey] : 1;
      // Coins and level must change in the same commit. For Kyle's hit points, 970 coins with
      // level 1 would be a lost payment and 1000 with level 2 a free upgrade; both fail.
      CHECK(((coins == 1000 && level == 1) || (coins == 1000 - c.price && level == 2)));
    }
    const std::map<std::string, int> last = log.After(log.size());
    CHECK(last.at(c.levelKey) == 2);
  }
}

TEST_CASE("each row shows what its stat is now and what the next level makes it, as the hero gets it") {
  UpgradeRig rig;
  UserData::SetCoins(100000);
  rig.Open();
  rig.Tap(UpgradeRig::Chara(0));
  const auto heroStat = [&](int stat) {
    return stat == 0 ? rig.hero->DefaultHP : stat == 1 ? rig.hero->AttackPower : rig.hero->DefencePower;
  };
  for (int stat = 0; stat < 3; ++stat) {
    CAPTURE(stat);
    for (int bought = 0; bought < 3; ++bought) {
      const std::string shown = rig.Value(stat);
      // The arrow takes several bytes in UTF-8, so the offset comes from the string's size and not
      // from a count of characters. "100 → 110" yields "110".
      const std::string next = shown.substr(shown.find("→ ") + std::string("→ ").size());
      rig.Buy(stat);
      const std::string now = rig.Value(stat);
      CHECK(now.substr(0, now.find(' ')) == next);
      char hero[32];
      // Whole values are printed without decimals and others with one, as the rows do: 110 becomes
      // "110" and 9.5 stays "9.5".
      std::snprintf(hero, sizeof hero, heroStat(stat) == static_cast<float>(static_cast<int>(heroStat(stat))) ? "%.0f" : "%.1f",
                    static_cast<double>(heroStat(stat)));
      CHECK(next == hero);
    }
  }
  // After three purchases each: 100 + 3 * 10 = 130, 9.5 + 3 * 0.5 = 11 and 2.5 + 3 * 0.5 = 4, each
  // followed by one more step.
  CHECK(rig.Value(0) == "130 → 140");
  CHECK(rig.Value(1) == "11 → 11.5");
  CHECK(rig.Value(2) == "4 → 4.5");
}

TEST_CASE("each button sells its own stat of the chosen character") {
  struct Case {
    int chara;
    int stat;
    int coinsLeft;
  };
  // The remainder gives away which price was charged: Edward's attack costs 60 and leaves 940,
  // while his defence costs 50 and leaves 950.
  for (const Case c : {Case{1, 1, 940}, Case{1, 2, 950}, Case{2, 0, 950}, Case{2, 2, 940}, Case{0, 1, 950}}) {
    CAPTURE(c.chara);
    CAPTURE(c.stat);
    UpgradeRig rig;
    UserData::SetIsUnlockElina(1);
    UserData::SetCoins(1000);
    rig.Open();
    rig.Tap(UpgradeRig::Chara(c.chara));
    rig.Buy(c.stat);
    CHECK(UserData::Coins() == c.coinsLeft);
    const auto chara = static_cast<CharaName>(c.chara);
    for (int stat = 0; stat < 3; ++stat) {
      CHECK(game::StatLevel(static_cast<UpgradeStat>(stat), chara) == (stat == c.stat ? 2 : 1));
    }
    // The same stat of the other two characters must stay at 1, which catches a level written
    // under the wrong character.
    for (const CharaName other : {CharaName::PlayerPlayer, CharaName::Edward, CharaName::Elina}) {
      if (other == chara) continue;
      CHECK(game::StatLevel(static_cast<UpgradeStat>(c.stat), other) == 1);
    }
  }
}

TEST_CASE("with exactly the price the purchase leaves 0 coins and every button locked") {
  UpgradeRig rig;
  // Exactly the first price of Kyle's hit points, so equality must be enough to buy, while attack
  // at 50 is already out of reach.
  UserData::SetCoins(30);
  rig.Open();
  rig.Tap(UpgradeRig::Chara(0));
  CHECK(!rig.Locked(0));
  CHECK(rig.Locked(1));
  rig.Buy(0);
  CHECK(UserData::Coins() == 0);
  for (int stat = 0; stat < 3; ++stat) CHECK(rig.Locked(stat));
  // A tap on the locked button and then a direct OnClick, which does not depend on the button
  // being interactable. Neither may take the balance below 0 or raise the level again.
  rig.Buy(0);
  rig.Get<game::UpgradeHP>(UpgradeRig::Row(0) + "/Button").OnClick();
  CHECK(UserData::Coins() == 0);
  CHECK(UserData::HPLevel() == 2);
}

TEST_CASE("coins that arrive while the panel is open unlock what they can pay") {
  UpgradeRig rig;
  UserData::SetCoins(0);
  rig.Open();
  rig.Tap(UpgradeRig::Chara(1));
  rig.scene.Step();
  for (int stat = 0; stat < 3; ++stat) CHECK(rig.Locked(stat));
  UserData::SetCoins(50);
  // Checked with no step in between, so the locks must react to the coin change itself. Edward's
  // prices are 40, 60 and 50, so 50 coins open the first and third rows.
  CHECK(!rig.Locked(0));
  CHECK(rig.Locked(1));
  CHECK(!rig.Locked(2));
}

TEST_CASE("only Kyle, Edward and a joined Elina can be chosen") {
  const char* locks[] = {"story_chara_3_lock", "story_chara_4_lock", "story_chara_5_lock", "story_chara_6_lock",
                         "story_chara_7_lock"};
  for (const int joined : {0, 1}) {
    CAPTURE(joined);
    UpgradeRig rig;
    UserData::SetIsUnlockElina(joined);
    rig.Open();
    CHECK(rig.Get<hl::UiSprite>(UpgradeRig::Chara(2) + "/Icon").spriteName() ==
          (joined ? "story_chara_2_1" : "story_chara_2_lock"));
    CHECK(rig.Shown(UpgradeRig::Chara(2) + "/Lock") == !joined);
    for (int i = 3; i < 8; ++i) {
      CHECK(rig.Get<hl::UiSprite>(UpgradeRig::Chara(i) + "/Icon").spriteName() == locks[i - 3]);
      CHECK(rig.Shown(UpgradeRig::Chara(i) + "/Lock"));
    }
    CHECK(!rig.Shown(UpgradeRig::Chara(0) + "/Lock"));
    rig.Tap(UpgradeRig::Chara(2));
    CHECK(rig.Shown(std::string(kWindow) + "Detail") == (joined == 1));
    // Closed only when it was opened, so that the check after tapping character 5 cannot be
    // answered by a panel left over from Elina.
    if (joined) rig.Tap(std::string(kWindow) + "Detail/CloseDetail");
    rig.Tap(UpgradeRig::Chara(5));
    CHECK(!rig.Shown(std::string(kWindow) + "Detail"));
  }
}

TEST_CASE("the panel names the character in the device's language and blocks other portraits") {
  UpgradeRig rig("ja");
  rig.Open();
  rig.Tap(UpgradeRig::Chara(1));
  CHECK(rig.Get<hl::UiLabel>(std::string(kWindow) + "Detail/Name").text() == "エドワード");
  CHECK(rig.Get<hl::UiLabel>(UpgradeRig::Row(0) + "/Stat").text() == "体力");
  // Called directly so that the refusal is tested in the portrait's handler, whatever the panel
  // covers on screen. The name must remain Edward's.
  rig.Get<game::CharaItem>(UpgradeRig::Chara(0)).OnClick();
  CHECK(rig.Get<hl::UiLabel>(std::string(kWindow) + "Detail/Name").text() == "エドワード");
}

TEST_CASE("prices follow the levels with no upper limit, and a damaged level sells for nothing") {
  struct Case {
    UpgradeStat stat;
    CharaName chara;
    int level;
    int price;
  };
  // Price is the level times the first-level price: 7 * 30 = 210, 12 * 60 = 720, 250 * 60 = 15000.
  // Levels of zero or below give 0, where plain multiplication would turn -7 into a negative
  // price.
  for (const Case c : {Case{UpgradeStat::HP, CharaName::PlayerPlayer, 7, 210},
                       Case{UpgradeStat::AttackPower, CharaName::Edward, 12, 720},
                       Case{UpgradeStat::DefencePower, CharaName::Elina, 250, 15000},
                       Case{UpgradeStat::AttackPower, CharaName::Chara_5, 3, 150},
                       Case{UpgradeStat::HP, CharaName::Edward, 0, 0},
                       Case{UpgradeStat::DefencePower, CharaName::PlayerPlayer, -7, 0}}) {
    FreshSave save;
    game::SetStatLevel(c.stat, c.chara, c.level);
    CHECK(game::UpgradePrice(c.stat, c.chara) == c.price);
  }
}

TEST_CASE("levels near the top of the store price past what a wallet holds, and stay out of reach") {
  struct Case {
    int chara;
    int stat;
    int level;
    const char* price;
  };
  // These products do not fit in 32 bits: 2147483647 * 30 = 64424509410. Level 35791395 is the
  // first at which a price of 60 per level passes the largest int, by 53; wrapped round, it would
  // turn negative and look affordable.
  for (const Case c : {Case{0, 0, 2147483647, "64424509410"}, Case{1, 1, 35791395, "2147483700"},
                       Case{2, 1, 2147483647, "150323855290"}}) {
    CAPTURE(c.level);
    UpgradeRig rig;
    UserData::SetIsUnlockElina(1);
    UserData::SetCoins(2147483647);
    game::SetStatLevel(static_cast<UpgradeStat>(c.stat), static_cast<CharaName>(c.chara), c.level);
    rig.Open();
    rig.Tap(UpgradeRig::Chara(c.chara));
    CHECK(rig.Price(c.stat) == c.price);
    CHECK(rig.Level(c.stat) == "LV." + std::to_string(c.level));
    CHECK(rig.Locked(c.stat));
    rig.Buy(c.stat);
    rig.Get<game::UpgradeStatButton>(UpgradeRig::Row(c.stat) + "/Button").OnClick();
    CHECK(UserData::Coins() == 2147483647);
    // One more level on top of 2147483647 would overflow the stored int, so the refusal protects
    // the level as well as the coins.
    CHECK(game::StatLevel(static_cast<UpgradeStat>(c.stat), static_cast<CharaName>(c.chara)) == c.level);
  }
}

TEST_CASE("a destroyed button no longer follows the wallet") {
  UpgradeRig rig;
  rig.Open();
  rig.Tap(UpgradeRig::Chara(0));
  rig.scene.Step();
  // Counted with the panel open and stepped once, so the three stat buttons are already among the
  // listeners.
  const std::size_t listening = UserData::OnUpdateCoin().size();
  hl::Destroy(&rig.At("UI/UpgradeWindow"));
  rig.scene.Step();
  // One listener fewer for each of the three rows. Any left behind would be called by the SetCoins
  // below, after its button is gone.
  CHECK(UserData::OnUpdateCoin().size() == listening - 3);
  UserData::SetCoins(500);
  CHECK(UserData::Coins() == 500);
}
