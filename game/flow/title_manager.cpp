/*
 * Opens and closes the settings panel and runs the buttons of the title layer. ShowSetting freezes
 * the game on opening and remembers what it found, so that closing can put the same state back.
 * The switches flip a stored setting and then redraw from it through Refresh and their own IsOn.
 * The play button hides the title layer, and the gear and close buttons both go through
 * ShowSetting.
 */
#include "game/flow/title_manager.h"

#include "engine/core/time.h"
#include "game/audio/custom_vibration.h"
#include "game/audio/se_manager.h"
#include "game/flow/game_manager.h"
#include "game/foundation/audio_name.h"
#include "game/foundation/user_data.h"

namespace game {
namespace {

void SetShown(const hl::Handle<hl::GameObject>& object, bool shown) {
  if (hl::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void TitleManager::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("settingPanel", settingPanel);
  f.Field("mainFrameScale", mainFrameScale);
  f.Field("settingButton", settingButton);
  f.Field("HintArrow", HintArrow);
  f.Field("StartStep", StartStep);
}

void TitleManager::ShowSetting(bool show) {
  GameManager* manager = GameManager::Instance();
  if (show) {
    SetShown(settingPanel, true);
    if (hl::UiTweener* frame = mainFrameScale.get()) frame->PlayForward();
    // Both answers must be taken before the freeze is raised below; read later, frozenBefore_
    // would be true each time and closing would leave the world frozen.
    frozenBefore_ = manager && manager->IsShowStory;
    overComingSoon_ = manager && manager->ShowsComingSoon();
    if (overComingSoon_) SetShown(manager->CommingSoon, false);
    if (manager) manager->IsShowStory = true;
    hl::Time::SetTimeScale(0.f);
    if (SEManager* se = SEManager::Instance()) se->StopSE(AudioName::SE_UNLOCKING);
    return;
  }
  // Opened over the coming-soon screen, the world was already frozen and stays so; opened during
  // play, it runs again.
  if (manager) manager->IsShowStory = frozenBefore_;
  if (manager && overComingSoon_) SetShown(manager->CommingSoon, true);
  frozenBefore_ = false;
  overComingSoon_ = false;
  // Time has to run again before the routine starts, because its wait would not pass at time scale
  // 0.
  hl::Time::SetTimeScale(1.f);
  hl::UiTweener* frame = mainFrameScale.get();
  if (frame) frame->PlayReverse();
  // The panel stays up while its frame shrinks; without a frame tween the wait is 0 seconds.
  StartRoutine(HidePanelAfterFrame(frame ? frame->duration() : 0.f));
}

hl::Routine TitleManager::HidePanelAfterFrame(float seconds) {
  co_await hl::WaitForSeconds{seconds};
  SetShown(settingPanel, false);
}

void TitleManager::HideTitle() {
  SetShown(settingButton, false);
  gameObject().SetActive(false);
}

void TitleManager::ShowTitleMenu(bool isShow) { SetShown(settingButton, isShow); }

void TitleManager::LockOtherTouch(bool) {}

void TitleSwitchButton::Start() { Refresh(); }

// Normal, pressed and hover all get the same picture, so touching the button does not swap in one
// that contradicts the setting.
void TitleSwitchButton::Refresh() {
  const char* name = IsOn() ? "btn_on" : "btn_off";
  if (_sprite) _sprite->SetSpriteName(name);
  if (_button) {
    for (hl::UiButtonState state : {hl::UiButtonState::Normal, hl::UiButtonState::Pressed, hl::UiButtonState::Hover}) {
      _button->SetStateSprite(state, name);
    }
  }
}

void TitleSwitchButton::MakeSureDisable() {
  const hl::Color white{1.f, 1.f, 1.f, 1.f};
  if (_button) {
    for (hl::UiButtonState state : {hl::UiButtonState::Normal, hl::UiButtonState::Hover, hl::UiButtonState::Pressed}) {
      _button->SetStateColor(state, white);
    }
  }
  if (_sprite) _sprite->SetColor(white);
}

// The stored flag means muted while the switch shows sound as on, hence the negation here.
bool TitleButtonBGM::IsOn() const { return !UserData::IsMuteBGM(); }

void TitleButtonBGM::OnClick() {
  UserData::SetIsMuteBGM(!UserData::IsMuteBGM());
  ButtonAssistant::OnClick();
  // Refresh reads the setting back through IsOn, so it has to follow the flip.
  Refresh();
}

bool TitleButtonSound::IsOn() const { return !UserData::IsMute(); }

void TitleButtonSound::OnClick() {
  UserData::SetIsMute(!UserData::IsMute());
  ButtonAssistant::OnClick();
  Refresh();
}

bool TitleButtonVibrate::IsOn() const { return UserData::IsVibrate(); }

void TitleButtonVibrate::OnClick() {
  UserData::SetIsVibrate(!UserData::IsVibrate());
  // Tested after the flip: switching on gives a sample vibration, switching off gives none.
  if (UserData::IsVibrate()) CustomVibration::Vibrate();
  ButtonAssistant::OnClick();
  Refresh();
}

void TitleButtonHelp::OnClick() {
  ButtonAssistant::OnClick();
  if (_sprite) _sprite->SetSpriteName("popup_off");
}

// Climbs from the parent and stops at the nearest TitleManager. If no ancestor has one, title_
// stays null and a click does only the common button work.
void TitleButtonPlay::Start() {
  for (hl::Transform* t = gameObject().transform().parent(); t && !title_; t = t->parent()) {
    title_ = t->gameObject().GetComponent<TitleManager>();
  }
}

void TitleButtonPlay::OnClick() {
  ButtonAssistant::OnClick();
  if (title_) title_->HideTitle();
}

void TitleButtonSetting::Fields(hl::FieldVisitor& f) {
  ButtonAssistant::Fields(f);
  f.Field("title", title);
  f.Field("IsCloseButton", IsCloseButton);
}

void TitleButtonSetting::OnClick() {
  GameManager* manager = GameManager::Instance();
  // After the chapter's clear the coming-soon screen holds the world for good; its gear still
  // opens the settings, or music, sound and vibration could never be changed again.
  if (manager && manager->IsShowStory && !IsCloseButton && !manager->ShowsComingSoon()) return;
  ButtonAssistant::OnClick();
  if (TitleManager* t = title.get()) t->ShowSetting(!IsCloseButton);
}

}  // namespace game
