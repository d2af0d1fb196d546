/*
 * Switches the scene between sea and island, runs the stories and moves saved progress on as they
 * close. ShowStory raises IsShowStory, which also serves as the hold on taps, and hands the story
 * to the player object; CloseStory lowers it and picks what follows from the stored story index.
 * Init shows the objects for the saved mode and starts the wait for the heal box check.
 */
#include "game/flow/game_manager.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/store/save_store.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/se_manager.h"
#include "game/flow/boss_link.h"
#include "game/flow/camera_rig.h"
#include "game/foundation/audio_name.h"
#include "game/foundation/companion_link.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/user_data.h"

namespace game {
namespace {

// An empty handle is passed over, so callers need not check which objects the scene has set.
void SetShown(const hl::Handle<hl::GameObject>& object, bool shown) {
  if (hl::GameObject* o = object.get()) o->SetActive(shown);
}

void PlayMusic(std::string_view name) {
  if (BGMManager* bgm = BGMManager::Instance()) bgm->PlayBGM(name);
}

}  // namespace

void GameManager::Fields(hl::FieldVisitor& f) {
  SingletonComponent::Fields(f);
  f.Field("IsShowStory", IsShowStory);
  f.Field("CookItemType", CookItemType);
  f.Field("water", water);
  f.Field("mainCamera", mainCamera);
  f.Field("IslandGroup", IslandGroup);
  f.Field("SeaGroup", SeaGroup);
  f.Field("cameraFollow", cameraFollow);
  f.Field("storyManager", storyManager);
  f.Field("clearFlag", clearFlag);
  f.Field("treeCrashingBaseList", treeCrashingBaseList);
  f.Field("ButtonUpgrade", ButtonUpgrade);
  f.Field("ButtonBag", ButtonBag);
  f.Field("HealBoxList", HealBoxList);
  f.Field("CommingSoon", CommingSoon);
  f.Field("ClearEffect", ClearEffect);
  f.Field("Boss", Boss);
}

void GameManager::Init() {
  SingletonComponent::Init();
  SetShown(water, true);
  SetModeObjects(UserData::IsAtSea());
  CheckShowHealBox();
}

void GameManager::SetModeObjects(bool atSea) {
  SetShown(SeaGroup, atSea);
  SetShown(IslandGroup, !atSea);
  SetShown(ButtonUpgrade, !atSea);
  SetShown(ButtonBag, !atSea);
}

void GameManager::ShowStory(StoryType storyType, float delay) {
  // A request made while the flag is up is dropped, not queued. The flag rises before the delay,
  // so a second call during the wait cannot start another story.
  if (IsShowStory) return;
  IsShowStory = true;
  if (delay > 0.f) {
    StartRoutine(DelayExtension::DelayMethod(*this, delay, [this, storyType] { ShowStoryNow(storyType); }));
  } else {
    ShowStoryNow(storyType);
  }
}

void GameManager::ShowStoryNow(StoryType storyType) {
  // Kept for CloseStory, which needs to know whether the boss's story was the one that ran.
  requestedStory_ = storyType;
  hl::GameObject* player = storyManager.get();
  if (!player) return;
  player->SetActive(true);
  if (auto* link = player->GetComponent<StoryPlayerLink>()) link->ShowStory(storyType);
}

void GameManager::PlayModeMusic() const {
  const hl::GameObject* sea = SeaGroup.get();
  // The music follows the group now switched on, not the saved focus.
  PlayMusic(sea && sea->activeSelf() ? AudioName::BGM_MAIN_SEA : AudioName::BGM_MAIN_ISLAND);
}

bool GameManager::HoldsTaps() const {
  // Long enough for the quick second tap of a player who taps through a story.
  constexpr double kAfterStory = 0.5;
  // A negative closing time counts as no story closed yet. Unscaled time keeps the wait at half a
  // real second even when the game is slowed: closed at 12.0, taps are held until 12.5.
  return IsShowStory || (storyClosedAt_ >= 0.0 && hl::Time::unscaledTime() - storyClosedAt_ < kAfterStory);
}

void GameManager::CloseStory() {
  IsShowStory = false;
  storyClosedAt_ = hl::Time::unscaledTime();
  SetShown(storyManager, false);
  if (BGMManager* bgm = BGMManager::Instance()) bgm->StopBGM();

  // The boss can be met before Elina: his story leads into his fight whatever the progress,
  // and leaves the progress where it was, so that Elina still joins through her own story.
  if (requestedStory_ == StoryType::Boss1) {
    PlayMusic(AudioName::BGM_1_BOSS_WAR);
    return;
  }
  // The stored index is the step just finished. Steps 0 to 2 each move it on by one, while step 3
  // leaves it alone and only starts the fight's music.
  switch (UserData::StoryIndex()) {
    case 0:
      UserData::SetStoryIndex(1);
      PlayModeMusic();
      break;
    case 1:
      UserData::SetStoryIndex(2);
      PlayModeMusic();
      break;
    case 2:
      {
        // The unlock and the new index belong to one change, and the inner braces end the group
        // before the companion is told to act.
        hl::SaveStore::WriteGroup group;
        UserData::SetIsUnlockElina(1);
        UserData::SetStoryIndex(3);
      }
      if (CompanionLink* elina = CompanionLink::Of(CompanionLink::Who::Elina)) elina->ShowLastIslandLock();
      if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_ADD_FRIEND);
      PlayModeMusic();
      break;
    case 3:
      PlayMusic(AudioName::BGM_1_BOSS_WAR);
      break;
    case 4: {
      // The chapter's close is one change: a game killed half-way must not keep the chapter
      // cleared with the boss's defeat story still to come, nor the other way round.
      {
        hl::SaveStore::WriteGroup group;
        UserData::SetFocusIslandIndex(UserData::kAtSea);
        UserData::SetIsClearFirstIsland(1);
        UserData::SetStoryIndex(5);
      }
      HideBoss();
      if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_AFFTER_CLEARBOSS, 1.f);
      StartRoutine(DelayExtension::DelayMethod(*this, 8.f, [this] { SetShown(ClearEffect, true); }));
      // The hold lowered at the top goes up again, so it lasts through the 8 seconds before the
      // clear effect and beyond.
      IsShowStory = true;
      break;
    }
    default:
      // 5, the chapter cleared, and anything a damaged store holds: the progress stays.
      PlayModeMusic();
      break;
  }
}

void GameManager::HideBoss() {
  hl::GameObject* boss = Boss.get();
  if (BossLink* enemy = boss ? boss->GetComponent<BossLink>() : nullptr) enemy->HideBoss();
}

void GameManager::SwitchToIslandMode() {
  // Acts only while the save says sea, so calling it again on the island changes nothing.
  if (!UserData::IsAtSea()) return;
  SetModeObjects(false);
  UserData::SetFocusIslandIndex(0);
  if (CameraRig* follow = cameraFollow.get()) follow->SwithTargetToPlayer();
}

// Changes what is shown, heard and held but saves nothing; the focus and the cleared flag are
// written when story 4 closes.
void GameManager::ClearFirstIsland() {
  SetModeObjects(true);
  if (CameraRig* follow = cameraFollow.get()) follow->SwtichTargetToPlayerBoat();
  PlayMusic(AudioName::BGM_MAIN_SEA);
  ShowComingSoon();
}

void GameManager::ShowComingSoon() {
  IsShowStory = true;
  SetShown(clearFlag, true);
  SetShown(CommingSoon, true);
}

bool GameManager::ShowsComingSoon() const {
  const hl::GameObject* screen = CommingSoon.get();
  return screen && screen->activeInHierarchy();
}

void GameManager::CheckShowHealBox() {
  // Each call waits once; the check itself asks for another wait when it finds too few holders.
  StartRoutine(DelayExtension::DelayMethod(*this, kHealBoxCheckDelay, [this] { HealBoxCheck(); }));
}

void GameManager::HealBoxCheck() {
  std::vector<int> candidates;
  for (std::size_t i = 0; i < HealBoxList.size(); ++i) {
    hl::GameObject* holder = HealBoxList[i].get();
    if (!holder) continue;
    // Each box goes off before the choice, even on holders out of view, so at most one is on
    // afterwards.
    if (auto* link = holder->GetComponent<HealBoxHolderLink>()) link->SetHealBoxActive(false);
    if (holder->activeInHierarchy()) candidates.push_back(static_cast<int>(i));
  }
  // With fewer than two holders in view no box is shown, and the check is put off for another
  // delay.
  if (candidates.size() < 2) {
    CheckShowHealBox();
    return;
  }
  // Candidates hold positions in HealBoxList, not holders. With holders 1 and 4 in view the draw
  // is Range(0, 2), whose upper end is left out, so it gives 0 or 1 and picks holder 1 or 4.
  const int chosen = candidates[static_cast<std::size_t>(hl::Random::Range(0, static_cast<int>(candidates.size())))];
  if (auto* link = HealBoxList[static_cast<std::size_t>(chosen)]->GetComponent<HealBoxHolderLink>()) {
    link->SetHealBoxActive(true);
  }
}

void GameManager::InvokeUseFood(ItemType itemType) { OnUseFood.Invoke(itemType); }

}  // namespace game
