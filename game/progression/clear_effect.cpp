/*
 * Plays the chapter-clear sequence and picks the coming-soon notice by language. Switching the
 * effect on hides the late pieces, sets the title for the language, plays the clear sound and
 * starts a routine that reveals map, title and flag in turn, then hands over to the game manager.
 */
#include "game/foundation/audio_name.h"
#include "game/progression/clear_effect.h"

#include "game/audio/se_manager.h"
#include "game/flow/game_manager.h"
#include "game/foundation/define.h"

namespace game {
namespace {

void SetShown(hl::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

hl::GameObject* ObjectOf(const hl::Handle<hl::UiSprite>& sprite) {
  hl::UiSprite* s = sprite.get();
  return s ? &s->gameObject() : nullptr;
}

void Replay(const hl::Handle<hl::UiTweener>& tweener) {
  // Rewinds first, so a tween that ended in an earlier showing runs again from its start.
  if (hl::UiTweener* t = tweener.get()) {
    t->ResetToBeginning();
    t->PlayForward();
  }
}

}  // namespace

void ClearEffect::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("mapObject", mapObject);
  f.Field("mapScale", mapScale);
  f.Field("flagObject", flagObject);
  f.Field("flagTween", flagTween);
  f.Field("clearObject", clearObject);
  f.Field("clearTextEN", clearTextEN);
  f.Field("clearScale", clearScale);
}

void ClearEffect::OnEnable() {
  // The flag and title may still be on from an earlier showing; the routine brings them back at
  // their turn.
  SetShown(flagObject.get(), false);
  SetShown(ObjectOf(clearObject), false);
  if (!Define::IsJapanese()) {
    if (hl::UiSprite* title = clearObject.get()) title->SetEnabled(false);
    SetShown(clearTextEN.get(), true);
  }
  if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_CLEARCHAPTER, 0.f, 1.f, 1.f);
  StartRoutine(Sequence());
}

hl::Routine ClearEffect::Sequence() {
  SetShown(mapObject.get(), true);
  Replay(mapScale);
  co_await hl::WaitForSeconds{kMapSeconds};
  SetShown(ObjectOf(clearObject), true);
  Replay(clearScale);
  co_await hl::WaitForSeconds{kTitleSeconds};
  SetShown(flagObject.get(), true);
  Replay(flagTween);
  co_await hl::WaitForSeconds{kFlagSeconds};
  // Reached about 7.7 s after the start (2 + 0.7 + 5). No wait follows, so the hand-over does not
  // depend on the hidden object resuming its routine.
  gameObject().SetActive(false);
  if (GameManager* manager = GameManager::Instance()) manager->ClearFirstIsland();
}

void ComingSoonNotice::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("noticeJP", noticeJP);
  f.Field("noticeEN", noticeEN);
}

void ComingSoonNotice::OnEnable() {
  const bool japanese = Define::IsJapanese();
  SetShown(noticeJP.get(), japanese);
  SetShown(noticeEN.get(), !japanese);
}

}  // namespace game
