/*
 * Checks the coins offered for time spent away: the amount, the label's shift, and the popup from
 * start to payout. The absence is the gap between a stamp in the save and the clock, so tests set
 * its length by writing the stamp. Popup stops the clock, prepares the save and loads the popup's
 * prefab on a canvas; the first steps then run its start. Later, scene.Pause(true) and
 * Pause(false) act as leaving and coming back.
 */
#include <doctest/doctest.h>

#include <cstdint>
#include <string>

#include "engine/content/object_path.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/log/debug.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_elements.h"
#include "game/foundation/date_time.h"
#include "game/foundation/user_data.h"
#include "game/game_components.h"
#include "game/progression/offline_reward_manager.h"
#include "tests/engine/audio_test_support.h"
#include "tests/engine/store_temp_dir.h"
#include "tests/game/all_components.h"
#include "tests/game/flow/ui_tap.h"
#include "tests/game/foundation/fresh_save.h"

using game::DateTime;
using game::OfflineRewardManager;
using game::UserData;

namespace {

// A negative value puts the stamp in the future: -600 means ten minutes ahead of the clock.
void StampSecondsAgo(double seconds) {
  const auto ticks = static_cast<std::int64_t>(seconds * static_cast<double>(DateTime::TicksPerSecond));
  const DateTime now = DateTime::Now();
  UserData::SaveTimeOfKey(OfflineRewardManager::Key_Next_Reward_DateTime, DateTime(now.Ticks() - ticks, now.Kind()));
}

// The stamp's age in seconds, below zero when the stamp lies ahead of the clock.
double StampAge() {
  const DateTime stamp = UserData::LoadTimeOfKey(OfflineRewardManager::Key_Next_Reward_DateTime);
  return static_cast<double>(DateTime::Now().Ticks() - stamp.Ticks()) / static_cast<double>(DateTime::TicksPerSecond);
}

// The clock stands still while a popup test runs: a slow run must not add a 5-second step to
// the time away between the stamp and the start.
struct StoppedClock {
  StoppedClock() {
    // Read once before the clock is replaced and captured by value, so each later reading gives
    // this same moment.
    const std::int64_t now = DateTime::UtcNow().Ticks();
    DateTime::SetClock([now] { return now; });
  }
  ~StoppedClock() { DateTime::SetClock(nullptr); }
  // The clock is shared by the whole program; a copy's destructor would take the stopped clock
  // away while the first object still relies on it.
  StoppedClock(const StoppedClock&) = delete;
  StoppedClock& operator=(const StoppedClock&) = delete;
};

// The popup on a canvas of its own, over a fresh save at that game level; `away` seconds
// since the stamp, or no stamp at all when negative.
struct Popup {
  Popup(int gameLevel, double away) {
    previousContent = hl::Resources::ContentRoot();
    hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
    hl::UiAtlases::SetAssetsRoot(HL_BINARY_DIR "/assets");
    game_test::RegisterAllComponents();
    hl::Device::SetScreenSize(640, 1136);
    // Level and stamp are written before the scene loads, so the popup finds them when it starts.
    UserData::SetGameLevel(gameLevel);
    if (away >= 0.0) StampSecondsAgo(away);
    const std::string file = dir.File("Popup.json");
    audio_test::WriteText(file, R"({"objects": [{"name": "Canvas", "components": [{"type": "UiCanvas"}],
                                   "children": [{"template": "Prefabs/UI/OfflineReward"}]}]})");
    REQUIRE(hl::LoadSceneFile(scene, file));
    reward = hl::FindObjectByPath(scene, "Canvas/OfflineReward")->GetComponent<OfflineRewardManager>();
    REQUIRE(reward != nullptr);
  }
  ~Popup() { hl::Resources::SetContentRoot(previousContent); }
  Popup(const Popup&) = delete;
  Popup& operator=(const Popup&) = delete;

  bool Shown(const std::string& path) const {
    hl::GameObject* object = hl::FindObjectByPath(scene, "Canvas/OfflineReward/" + path);
    return object && object->activeInHierarchy();
  }
  hl::UiLabel& Label() const {
    return *hl::FindObjectByPath(scene, "Canvas/OfflineReward/Content/Frame/Coins")->GetComponent<hl::UiLabel>();
  }
  // Turns seconds into steps of 1/60 s. Adding 0.5 rounds to the nearest step, so a product a hair
  // under 30 still gives 30.
  void Seconds(float seconds) { scene.Step(static_cast<int>(seconds * 60.f + 0.5f)); }

  // Members are destroyed from the bottom up: the scene goes first, while the log, folder, save
  // and stopped clock are still there.
  StoppedClock clock;
  FreshSave save;
  TempDir dir;
  std::string previousContent;
  hl::LogCapture log;
  hl::Scene scene;
  OfflineRewardManager* reward = nullptr;
};

}  // namespace

TEST_CASE("the bonus grows with the square of the level and the time away in 5 s steps, up to 8 minutes") {
  struct Case {
    int level;
    double seconds;
    int coins;
  };
  // Level 2 pays 24 a step and level 3 pays 72. 9.9 s holds one whole step, 479 s holds 95 (95 *
  // 24 = 2280), and from 480 s on it stays at 96 steps. Less than one step, even a negative time,
  // counts as one.
  const Case cases[] = {{2, 4.0, 24},    {2, 9.9, 24},    {2, 10.0, 48},    {2, 479.0, 2280}, {2, 480.0, 2304},
                        {2, 3600.0, 2304}, {3, 480.0, 6912}, {1, 480.0, 0}, {2, -30.0, 24}};
  for (const Case& c : cases) {
    CAPTURE(c.level);
    CAPTURE(c.seconds);
    CHECK(OfflineRewardManager::BonusCoin(c.level, c.seconds) == c.coins);
  }
}

TEST_CASE("the bonus label moves left as its text grows") {
  // Indexed by the text's length: no shift up to 3 characters, then 10 more to the left for each
  // up to 7, and -55 for 8 and 9.
  const float offsets[] = {0.f, 0.f, 0.f, 0.f, -10.f, -20.f, -30.f, -40.f, -55.f, -55.f};
  for (int n = 0; n < 10; ++n) {
    CAPTURE(n);
    CHECK(OfflineRewardManager::LabelOffsetX(n) == offsets[n]);
  }
}

TEST_CASE("at game level 1 nothing is offered, and a first start stamps the time") {
  Popup game(1, -1.0);
  game.Seconds(0.2f);
  CHECK_FALSE(game.Shown("Content"));
  CHECK(game.log.Contains("Offline reward -- Not Rewarded"));
  CHECK(StampAge() < 5.0);
}

TEST_CASE("from level 2 an absence pays on start: the popup, then the get button, then the coins") {
  // 32.5 s holds six whole steps, 6 * 24 = 144. The text "+144" has 4 characters, hence the
  // label's x of -10.
  Popup game(2, 32.5);
  game.Seconds(0.2f);
  REQUIRE(game.Shown("Content"));
  CHECK(game.Label().text() == "+144");
  CHECK(game.Label().transform().localPosition().x == -10.f);
  CHECK_FALSE(game.Shown("Content/Frame/ButtonGet"));
  game.Seconds(0.5f);
  REQUIRE(game.Shown("Content/Frame/ButtonGet"));
  // With the clock stopped, a newer stamp would read as a smaller age. So the checks below show
  // that neither pausing with the popup open nor taking the coins stamps the time anew.
  const double age = StampAge();
  game.scene.Pause(true);
  CHECK(StampAge() >= age);
  game.scene.Pause(false);

  ui_tap::Tap(game.scene, "Canvas/OfflineReward/Content/Frame/ButtonGet");
  CHECK(UserData::Coins() == 144);
  CHECK_FALSE(game.Shown("Content"));
  CHECK(StampAge() >= age);
}

TEST_CASE("a clock set back before the stamp offers nothing") {
  Popup game(2, -1.0);
  // BonusCoin by itself gives 24 for a negative time, so the start has to turn this case away
  // before it offers anything.
  StampSecondsAgo(-600.0);
  game.Seconds(0.2f);
  CHECK_FALSE(game.Shown("Content"));
}

TEST_CASE("on return only an absence of more than a minute pays, and going away stamps the time") {
  // A second away: on a coarse clock (the browser's counts whole milliseconds) "just now" can read as no time.
  Popup game(2, 1.0);
  game.Seconds(0.2f);
  // The start itself pays the 5-second minimum.
  REQUIRE(game.Shown("Content"));
  CHECK(game.Label().text() == "+24");
  game.Seconds(0.5f);
  ui_tap::Tap(game.scene, "Canvas/OfflineReward/Content/Frame/ButtonGet");
  REQUIRE_FALSE(game.Shown("Content"));

  game.scene.Pause(true);
  CHECK(StampAge() < 5.0);
  // Replaces the stamp that pausing has just written, so the return sees 30 s away, under the
  // minute it needs.
  StampSecondsAgo(30.0);
  game.scene.Pause(false);
  CHECK_FALSE(game.Shown("Content"));

  StampSecondsAgo(3600.0);
  // No Pause(true) comes first, as it would write a new stamp over the hour set above.
  game.scene.Pause(false);
  CHECK(game.Shown("Content"));
  CHECK(game.Label().text() == "+2.30k");
}

TEST_CASE("the reward stops at the wallet's ceiling instead of wrapping into a debt") {
  struct Case {
    int coins;
    int after;
  };
  // An hour away at level 2 pays 2304.
  const Case cases[] = {{0, 2304}, {2147483000, 2147483647}, {2147483647, 2147483647}};
  for (const Case& c : cases) {
    CAPTURE(c.coins);
    Popup game(2, 3600.0);
    UserData::SetCoins(c.coins);
    // Past the 0.7 s by which the get button is known to be out, so the tap can reach it.
    game.Seconds(0.8f);
    REQUIRE(game.Shown("Content/Frame/ButtonGet"));
    ui_tap::Tap(game.scene, "Canvas/OfflineReward/Content/Frame/ButtonGet");
    CHECK(UserData::Coins() == c.after);
  }
}
