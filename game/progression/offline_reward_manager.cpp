/*
 * Turns the time since a stored stamp into a coin bonus. Start waits briefly, then StartUp lifts
 * the freeze where allowed and calls CheckReward, which compares the stamp with the clock, fills
 * the popup and keeps the amount in bonusCoin until the get button pays it. Pausing and quitting
 * renew the stamp, but not while the popup is open, so an unclaimed reward keeps its old stamp and
 * can be offered again. Returning from a pause runs the same check with a higher threshold.
 */
#include "game/foundation/audio_name.h"
#include "game/progression/offline_reward_manager.h"

#include <cmath>
#include <cstdio>
#include <cstdint>

#include "engine/log/debug.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/se_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/loading_manager.h"
#include "game/flow/main_manager.h"
#include "game/foundation/date_time.h"
#include "game/foundation/define.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/user_data.h"
#include "game/progression/coin_wallet.h"
#include "game/services/ad_manager.h"

namespace game {
namespace {

void PlaySE(std::string_view name) {
  if (SEManager* se = SEManager::Instance()) se->PlaySE(std::string(name), 0.f, 1.f, 1.f);
}

bool ShowingAds() {
  MainManager* main = MainManager::Instance();
  return main && main->IsShowingAds();
}

// Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped,
// so a three-byte character counts once.
int Utf8Length(const std::string& text) {
  int count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

// The bonus is level * (level - 1) * 12 for each full five seconds. At level 2, 62 seconds make 12
// steps and 2 * 1 * 12 * 12 = 288 coins; level 1 gives 0 through the second factor. The lower
// clamp guarantees at least one step, the upper one at most 96.
int OfflineRewardManager::BonusCoin(int gameLevel, double seconds) {
  if (seconds > kMaxSeconds) seconds = kMaxSeconds;
  if (seconds < kMinSeconds) seconds = kMinSeconds;
  const std::int32_t steps = static_cast<std::int32_t>(std::floor(seconds)) / 5;
  // Wraps like the 32-bit arithmetic it is; levels that large do not exist.
  const std::uint32_t bonus = static_cast<std::uint32_t>(gameLevel) * static_cast<std::uint32_t>(gameLevel - 1) *
                              static_cast<std::uint32_t>(steps) * 12u;
  return static_cast<std::int32_t>(bonus);
}

// Shifts the label left by 10 for each character past the third: 5 characters give -20 and 7 give
// -40. From 8 on it stays at -55. The count includes the leading plus sign.
float OfflineRewardManager::LabelOffsetX(int characterCount) {
  if (characterCount <= 3) return 0.f;
  if (characterCount >= 8) return -55.f;
  return -10.f * static_cast<float>(characterCount - 3);
}

void OfflineRewardManager::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("content", content);
  f.Field("buttonGet", buttonGet);
  f.Field("coinText", coinText);
}

void OfflineRewardManager::Start() {
  StartRoutine(DelayExtension::DelayMethod(*this, kStartDelay, [this] { StartUp(); }));
}

void OfflineRewardManager::StartUp() {
  // Behind the loading cover the world stays frozen; the cover's hand-over starts the music.
  if (UserData::StoryIndex() > 0 && !LoadingManager::IsCovering()) {
    // The coming-soon screen after the clear holds the world for good.
    GameManager* manager = GameManager::Instance();
    if (manager && !manager->ShowsComingSoon()) manager->IsShowStory = false;
    if (BGMManager* bgm = BGMManager::Instance()) {
      bgm->PlayBGM(UserData::IsAtSea() ? AudioName::BGM_MAIN_SEA : AudioName::BGM_MAIN_ISLAND);
    }
  }
  // Until this is cleared, a return from pause does not check for a reward, so the start-up check
  // comes first.
  IsFirstOpenGame = false;
  CheckReward(0.0);
  if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(true);
}

// `pauseTiming` is the absence in seconds that must be exceeded: 0 at start, kResumeSeconds on
// return. A clock set back gives negative seconds and no reward.
void OfflineRewardManager::CheckReward(double pauseTiming) {
  const DateTime stamp = UserData::LoadTimeOfKey(Key_Next_Reward_DateTime);
  const double seconds =
      static_cast<double>(DateTime::Now().Ticks() - stamp.Ticks()) / static_cast<double>(DateTime::TicksPerSecond);
  const int level = UserData::GameLevel();
  char line[64];
  std::snprintf(line, sizeof line, "%g", seconds);
  hl::Debug::Log(std::string("Offline seconds: ") + line);
  if (level >= 2 && seconds > pauseTiming) {
    if (hl::GameObject* popup = content.get()) popup->SetActive(true);
    PlaySE(Define::SE_POPUP);
    bonusCoin = BonusCoin(level, seconds);
    if (hl::UiLabel* label = coinText.get()) {
      label->SetText("+" + Define::ConvertCoinView(bonusCoin, 2));
      hl::Transform& t = label->transform();
      hl::Vec3 position = t.localPosition();
      // Measured on the text just set, so SetText has to come first.
      position.x = LabelOffsetX(Utf8Length(label->text()));
      t.SetLocalPosition(position);
    }
    // The get button is switched on half a second after the popup.
    StartRoutine(DelayExtension::DelayMethod(*this, 0.5f, [this] {
      if (hl::GameObject* button = buttonGet.get()) button->SetActive(true);
    }));
  } else if (pauseTiming <= 0.0) {
    std::snprintf(line, sizeof line, "%g", seconds / 60.0);
    hl::Debug::Log(std::string("Offline reward -- Not Rewarded ") + line);
    if (hl::GameObject* popup = content.get()) popup->SetActive(false);
  }
}

void OfflineRewardManager::OnButtonGetClick() {
  PlaySE(Define::SE_BUTTON);
  CoinWallet::Add(bonusCoin);
  // Hiding the popup also lets the next pause or quit write a new stamp.
  if (hl::GameObject* popup = content.get()) popup->SetActive(false);
}

bool OfflineRewardManager::ContentShown() const {
  hl::GameObject* popup = content.get();
  return popup && popup->activeSelf();
}

void OfflineRewardManager::Stamp() { UserData::SaveTimeOfKey(Key_Next_Reward_DateTime, DateTime::Now()); }

// While ads are showing, a pause neither moves the stamp nor does the return pay for the time
// spent on them.
void OfflineRewardManager::OnApplicationPause(bool paused) {
  if (paused) {
    if (!ContentShown() && !ShowingAds()) Stamp();
  } else if (!IsFirstOpenGame && !ShowingAds()) {
    CheckReward(kResumeSeconds);
  }
}

void OfflineRewardManager::OnApplicationQuit() {
  UserData::Save();
  if (!ContentShown()) Stamp();
}

void OfflineRewardGetButton::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("manager", manager);
}

void OfflineRewardGetButton::OnUiClick() {
  if (OfflineRewardManager* m = manager.get()) m->OnButtonGetClick();
}

}  // namespace game
