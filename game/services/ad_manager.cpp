/*
 * Answers ad and analytics calls without showing or sending anything: a request to show an ad goes
 * straight to raising the matching event, and the analytics steps write log lines. The events are
 * function-local statics, so they belong to no AdManager and listeners can be added before one
 * wakes. Both components publish themselves through a static instance pointer from Awake to
 * OnDestroy.
 */
#include "game/services/ad_manager.h"

#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "game/foundation/date_time.h"
#include "game/foundation/user_data.h"

namespace game {

hl::Event<bool>& AdManager::RewardVideoComplete() {
  static hl::Event<bool> event;
  // The comma expression lets a static initialiser call Add, so the empty listener goes in once,
  // on the first call, and does not pile up on later ones.
  static const bool seeded = (event.Add([](bool) {}), true);
  (void)seeded;
  return event;
}

hl::Event<>& AdManager::InterAdClose() {
  static hl::Event<> event;
  static const bool seeded = (event.Add([] {}), true);
  (void)seeded;
  return event;
}

hl::Event<>& AdManager::RewardVideoLoaded() {
  static hl::Event<> event;
  static const bool seeded = (event.Add([] {}), true);
  (void)seeded;
  return event;
}

void AdManager::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("bannerAdUnitId", bannerAdUnitId);
  f.Field("interAdUnitId", interAdUnitId);
  f.Field("rewardAdUnitId", rewardAdUnitId);
  f.Field("TimeNeedToShowAds", TimeNeedToShowAds);
}

void AdManager::Awake() { instance_ = this; }

void AdManager::OnDestroy() {
  // If a newer manager has already taken the pointer, destroying the old one must not clear it.
  if (instance_ == this) instance_ = nullptr;
}

void AdManager::Start() {
  hl::Debug::Log("Ads enter start");
  canGetReward_ = false;
  interCount_ = 0;
  rewardCount_ = 0;
  UserData::SetInteruptionTime(DateTime::UtcNow().ToBinary());
}

void AdManager::ShowInterstitial() { FinishInterstial(); }

void AdManager::FinishInterstial() {
  // Time is set running before the event goes out, so listeners start from scale 1 whatever it was
  // before.
  hl::Time::SetTimeScale(1.f);
  InterAdClose().Invoke();
}

void AdManager::ShowRewardVideo() { RewardVideoComplete().Invoke(false); }

void AdManager::FinishLoadRewardVideo() { RewardVideoLoaded().Invoke(); }

bool InitTracking::IsAttributionKey(const std::string& key) {
  // An empty key or one of 31 characters fails here; the loop then turns down lower-case letters,
  // spaces and dashes.
  if (key.size() != 32) return false;
  for (char c : key) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void InitTracking::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("attributionApiKey", attributionApiKey);
}

void InitTracking::Awake() {
  instance_ = this;
  hl::Debug::Log("Social platform: activate app");
}

void InitTracking::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void InitTracking::Start() {
  isFinished = false;
  ConnectAttribution();
  hl::Debug::Log("Game analytics: initialize");
}

void InitTracking::OnApplicationPause(bool paused) {
  // Runs on the return from a pause, so the key is checked again at each resume as well as at
  // start.
  if (!paused) ConnectAttribution();
}

void InitTracking::ConnectAttribution() const {
  // Emptiness is tested first because an empty key would also fail the format check, and an unset
  // key should log a plain line, not a warning.
  if (attributionApiKey.empty()) {
    hl::Debug::Log("Attribution: no API key set, not connected");
  } else if (!IsAttributionKey(attributionApiKey)) {
    hl::Debug::LogWarning("Attribution: the API key is not 32 upper-case letters and digits, not connected");
  } else {
    hl::Debug::Log("Attribution: connect");
  }
}

void InitTracking::ReportAnalytic(const std::string& key) const {
  hl::Debug::Log("Report Analytic: " + key + " , " + (isFinished ? "True" : "False"));
}

}  // namespace game
