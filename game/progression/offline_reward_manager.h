#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_elements.h"

namespace game {

// Pays coins for time away: the time is stamped when the game goes to the background or
// quits, and at start or on return the seconds since the stamp become a bonus offered in a
// popup. Only from game level 2 on, which this chapter never reaches. It also lifts the
// start-up freeze for a player past the first story and asks for the ad banner.
class OfflineRewardManager : public hl::Component {
 public:
  static constexpr const char* Key_Next_Reward_DateTime = "Key_next_date_reward";
  static constexpr float kStartDelay = 0.1f;
  static constexpr double kMaxSeconds = 480.0;
  static constexpr double kMinSeconds = 5.0;
  // On return only an absence longer than this pays.
  static constexpr double kResumeSeconds = 60.0;

  // Scene references.
  hl::Handle<hl::GameObject> content;
  hl::Handle<hl::GameObject> buttonGet;
  hl::Handle<hl::UiLabel> coinText;

  int bonusCoin = 0;
  bool IsFirstOpenGame = true;

  // The bonus for `seconds` away at that game level, clamped to 5 s .. 8 min.
  static int BonusCoin(int gameLevel, double seconds);
  // Where the bonus label sits so that texts of any length look centred.
  static float LabelOffsetX(int characterCount);

  void CheckReward(double pauseTiming);
  void OnButtonGetClick();

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void Fields(hl::FieldVisitor& fields) override;

 private:
  void StartUp();
  bool ContentShown() const;
  static void Stamp();
};

// The popup's get button.
class OfflineRewardGetButton : public hl::Component, public hl::UiClickHandler {
 public:
  hl::Handle<OfflineRewardManager> manager;

  void OnUiClick() override;
  void Fields(hl::FieldVisitor& fields) override;
};

}  // namespace game
