/*
 * Checks the ad facade and the analytics start-up that share a child of the application root, and
 * the rule for attribution keys. Started launches the root over a fresh save and steps one frame;
 * the cases then call the facade and watch its events, the time scale, the log and the saved
 * interruption time. The events are reached without an instance, so listeners that capture a
 * case's locals are removed before the case ends.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/content/object_path.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "game/flow/application_start.h"
#include "game/foundation/date_time.h"
#include "game/foundation/user_data.h"
#include "game/services/ad_manager.h"
#include "tests/game/foundation/fresh_save.h"

using game::AdManager;
using game::InitTracking;
using game::UserData;

namespace {

// The application root as a launch makes it, with its analytics child started.
struct Started {
  Started() {
    game::StartApplication();
    scene.Step();
    analytics = hl::FindObjectByPath(scene, "MainManager/AnalyticController");
    REQUIRE(analytics != nullptr);
  }

  // Members are built in this order and destroyed in reverse: the save is fresh before anything
  // launches, the log already listens, and the scene goes before both.
  FreshSave save;
  hl::LogCapture log;
  hl::Scene scene;
  hl::GameObject* analytics = nullptr;
};

}  // namespace

TEST_CASE("the analytics child carries the ad facade and the analytics start-up, which only log") {
  Started app;
  AdManager* ads = app.analytics->GetComponent<AdManager>();
  REQUIRE(ads != nullptr);
  CHECK(AdManager::Instance() == ads);
  REQUIRE(app.analytics->GetComponent<InitTracking>() == InitTracking::Instance());
  CHECK(app.log.Contains("Ads enter start"));
  CHECK(app.log.Contains("Attribution: no API key set"));
  CHECK(ads->interCount() == 0);
  CHECK_FALSE(ads->canGetReward());
}

TEST_CASE("a rewarded video reports no reward to every listener at once; an interstitial lets time run again") {
  Started app;
  AdManager& ads = *AdManager::Instance();
  std::vector<bool> heard;
  auto first = AdManager::RewardVideoComplete().Add([&](bool earned) { heard.push_back(earned); });
  auto second = AdManager::RewardVideoComplete().Add([&](bool earned) { heard.push_back(earned); });
  ads.ShowRewardVideo();
  // No step lies between the call and this check, so both listeners must have been told inside
  // ShowRewardVideo itself.
  CHECK(heard == std::vector<bool>{false, false});
  AdManager::RewardVideoComplete().Remove(first);
  AdManager::RewardVideoComplete().Remove(second);

  int closed = 0;
  auto token = AdManager::InterAdClose().Add([&] { ++closed; });
  // Time is stopped first, since at the default scale of 1 the check below would prove nothing.
  hl::Time::SetTimeScale(0.f);
  ads.ShowInterstitial();
  CHECK(hl::Time::timeScale() == 1.f);
  CHECK(closed == 1);
  AdManager::InterAdClose().Remove(token);

  ads.FinishLoadRewardVideo();
  ads.ShowRewardVideo();
  ads.FinishInterstial();
  CHECK(closed == 1);
}

TEST_CASE("the facade's start stamps the start time, which never moves back") {
  // Taken before the launch, so the stamp made by the start can only be equal or later.
  const std::int64_t later = game::DateTime::UtcNow().ToBinary();
  {
    Started app;
    CHECK(UserData::InteruptionTime() >= later);
  }
  FreshSave save;
  // One hour ahead of now, and stored before the launch, so the start finds a stamp later than its
  // own clock and has to leave it alone.
  const game::DateTime future(game::DateTime::UtcNow().Ticks() + 3600 * game::DateTime::TicksPerSecond,
                              game::DateTimeKind::Utc);
  UserData::SetInteruptionTime(future.ToBinary());
  hl::LogCapture log;
  hl::Scene scene;
  game::StartApplication();
  scene.Step();
  CHECK(UserData::InteruptionTime() == future.ToBinary());
}

TEST_CASE("an attribution key is 32 upper-case letters and digits") {
  struct Case {
    const char* key;
    bool valid;
  };
  // The alphabet gives 26 characters and 012345 six more, 32 in all. The next keys fail by case,
  // by length at 31 and 33, and by the hyphen, where the length is still 26 + 1 + 5 = 32.
  const Case cases[] = {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", true},
                        {"abcdefghijklmnopqrstuvwxyz012345", false},
                        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", false},
                        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", false},
                        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ-12345", false},
                        {"", false}};
  for (const Case& c : cases) {
    CAPTURE(c.key);
    CHECK(InitTracking::IsAttributionKey(c.key) == c.valid);
  }
}
