#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

// The advertising front the rest of the game talks to. No ad network is connected: every
// request completes at once and shows nothing. Its start stamps the application's start time.
class AdManager : public hl::Component {
 public:
  static AdManager* Instance() { return instance_; }

  // Raised when a rewarded video ends; true when the reward is earned.
  static hl::Event<bool>& RewardVideoComplete();
  static hl::Event<>& InterAdClose();
  static hl::Event<>& RewardVideoLoaded();

  // Ad-unit identifiers: settings, empty in this game.
  std::string bannerAdUnitId;
  std::string interAdUnitId;
  std::string rewardAdUnitId;
  // Seconds kept between interstitials.
  int TimeNeedToShowAds = 30;

  void SetTimeNeedToShowAds(int value) { TimeNeedToShowAds = value; }
  void InitAds() {}
  void InitializeBannerAds() {}
  void InitializeInterstitialAds() {}
  void InitializeRewardedAds() {}
  void LoadInterstitial() {}
  void ReportRewardEvent() {}
  void ReportInterEvent() {}
  void ShowBanner(bool) {}
  void ShowInterstitial();
  // Lets time run again and tells the listeners the interstitial is gone.
  void FinishInterstial();
  // Nothing is shown, so nothing is earned.
  void ShowRewardVideo();
  void FinishLoadRewardVideo();

  int interCount() const { return interCount_; }
  int rewardCount() const { return rewardCount_; }
  bool canGetReward() const { return canGetReward_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(hl::FieldVisitor& fields) override;

 private:
  static inline AdManager* instance_ = nullptr;
  int interCount_ = 0;
  int rewardCount_ = 0;
  bool canGetReward_ = false;
};

// Starts the analytics services at launch. None is linked into this game, so each start-up
// step writes its log line; the attribution key is a setting, empty unless one is given.
class InitTracking : public hl::Component {
 public:
  static InitTracking* Instance() { return instance_; }

  std::string attributionApiKey;
  bool isFinished = false;

  void ReportAnalytic(const std::string& key) const;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  void Fields(hl::FieldVisitor& fields) override;

  // Attribution keys are 32 upper-case letters and digits.
  static bool IsAttributionKey(const std::string& key);

 private:
  void ConnectAttribution() const;

  static inline InitTracking* instance_ = nullptr;
};

}  // namespace game
