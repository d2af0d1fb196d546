/*
 * Plays the launch cover on a timer and then starts the game behind it. Start raises the world
 * freeze and the cover count and runs Sequence, which shows the logo, then the prologue, then
 * calls Finish. The skip button reaches Finish early, after stopping the routine. Finish hands
 * over through GoToGame, which picks a story or music from the saved progress, and destroys the
 * object; OnDestroy lowers the count again.
 */
#include "game/flow/loading_manager.h"

#include <string>

#include "engine/core/scene.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/se_manager.h"
#include "game/flow/game_manager.h"
#include "game/foundation/audio_name.h"
#include "game/foundation/define.h"
#include "game/foundation/user_data.h"

namespace game {
namespace {

void SetShown(const hl::Handle<hl::GameObject>& object, bool shown) {
  if (hl::GameObject* o = object.get()) o->SetActive(shown);
}

void StopMusic() {
  if (BGMManager* bgm = BGMManager::Instance()) bgm->StopBGM();
}

void PlayMusic(std::string_view name) {
  if (BGMManager* bgm = BGMManager::Instance()) bgm->PlayBGM(name);
}

}  // namespace

void LoadingManager::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("Loading", Loading);
  f.Field("Prologue", Prologue);
  f.Field("PrologueTextEN", PrologueTextEN);
  f.Field("PrologueTextJP", PrologueTextJP);
  f.Field("OfflineReward", OfflineReward);
  f.Field("loadingIcon", loadingIcon);
}

void LoadingManager::Start() {
  started_ = true;
  ++covering_;
  if (GameManager* manager = GameManager::Instance()) manager->IsShowStory = true;
  const bool japanese = Define::IsJapanese();
  if (hl::UiSprite* logo = loadingIcon.get()) {
    logo->SetSpriteName(japanese ? "title_title_jp" : "title_title_en");
    logo->MakePixelPerfect();
  }
  SetShown(PrologueTextJP, japanese);
  SetShown(PrologueTextEN, !japanese);
  StopMusic();
  if (SEManager* se = SEManager::Instance()) se->StopAllSE();
  SetShown(Loading, true);
  SetShown(Prologue, false);
  SetShown(OfflineReward, false);
  StartRoutine(Sequence());
}

// A cover destroyed before Start ran was never counted, so lowering the count for it would make
// IsCovering wrong.
void LoadingManager::OnDestroy() {
  if (started_) --covering_;
}

hl::Routine LoadingManager::Sequence() {
  co_await hl::WaitForSeconds{kLogoSeconds};
  SetShown(Prologue, true);
  PlayMusic(AudioName::BGM_MAIN_FIRSTPROLOGUE);
  co_await hl::WaitForSeconds{kPrologueSeconds};
  Finish();
}

std::span<const hl::UiMessageHandler::Message> LoadingManager::UiMessages() const {
  static constexpr Message messages[] = {
      {"OnButtonSkipClicked", hl::RunUiMessage<LoadingManager, &LoadingManager::OnButtonSkipClicked>},
  };
  return messages;
}

void LoadingManager::OnButtonSkipClicked() {
  if (finished_) return;
  if (SEManager* se = SEManager::Instance()) se->PlaySE(std::string(Define::SE_BUTTON), 0.f, 1.f, 1.f);
  // Ends the waiting Sequence, whose own Finish would otherwise still be due when the prologue
  // time runs out.
  StopAllRoutines();
  Finish();
}

void LoadingManager::Finish() {
  // A second tap in the frame of the hand-over must not start the game twice.
  finished_ = true;
  GoToGame();
  scene().Destroy(&gameObject());
}

void LoadingManager::GoToGame() {
  StopMusic();
  GameManager* manager = GameManager::Instance();
  // Must come before the ShowStory calls below, which are dropped while the world is still frozen.
  if (manager) manager->IsShowStory = false;
  if (UserData::IsAtSea()) {
    // Progress 0 at sea opens FirstSea and progress 1 on the island opens FirstIsland; other
    // values, such as 2 on the island, go straight to the mode's music.
    if (UserData::StoryIndex() == 0) {
      if (manager) manager->ShowStory(StoryType::FirstSea, 0.f);
    } else {
      PlayMusic(AudioName::BGM_MAIN_SEA);
    }
  } else if (UserData::StoryIndex() == 1) {
    if (manager) manager->ShowStory(StoryType::FirstIsland, 0.f);
  } else {
    PlayMusic(AudioName::BGM_MAIN_ISLAND);
  }
  if (UserData::IsClearFirstIsland() == 1 && manager) manager->ShowComingSoon();
}

}  // namespace game
