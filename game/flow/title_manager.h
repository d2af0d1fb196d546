#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_tweener.h"
#include "game/ui/button_assistant.h"

namespace game {

// The title layer: the settings button and the settings panel with its switches.
class TitleManager : public hl::Component {
 public:
  // Scene references.
  hl::Handle<hl::GameObject> settingPanel;
  // The panel frame's grow tween; closing plays it back for its duration.
  hl::Handle<hl::UiTweener> mainFrameScale;
  hl::Handle<hl::GameObject> settingButton;
  hl::Handle<hl::GameObject> HintArrow;
  int StartStep = 0;

  // Opening freezes the world and every delay; closing lets them go on.
  void ShowSetting(bool show);
  void HideTitle();
  void ShowTitleMenu(bool isShow);
  void LockOtherTouch(bool value);

  void Fields(hl::FieldVisitor& fields) override;

 private:
  hl::Routine HidePanelAfterFrame(float seconds);

  // Whether the world was frozen before the panel opened, and whether the panel took the
  // coming-soon screen's place (it comes back when the panel closes).
  bool frozenBefore_ = false;
  bool overComingSoon_ = false;
};

// The common part of the three settings switches: the on/off picture for every button state.
class TitleSwitchButton : public ButtonAssistant {
 public:
  void Start() override;
  // Shows the switch as it stands now.
  void Refresh();
  // Plain white look for every state.
  void MakeSureDisable();

 protected:
  virtual bool IsOn() const = 0;
};

class TitleButtonBGM : public TitleSwitchButton {
 public:
  void OnClick() override;

 protected:
  bool IsOn() const override;
};

class TitleButtonSound : public TitleSwitchButton {
 public:
  void OnClick() override;

 protected:
  bool IsOn() const override;
};

class TitleButtonVibrate : public TitleSwitchButton {
 public:
  void OnClick() override;

 protected:
  bool IsOn() const override;
};

// Help has no page of its own yet: it only sounds and shows its resting picture.
class TitleButtonHelp : public ButtonAssistant {
 public:
  void OnClick() override;
};

class TitleButtonPlay : public ButtonAssistant {
 public:
  void Start() override;
  void OnClick() override;

 private:
  TitleManager* title_ = nullptr;
};

// Opens the settings panel, or closes it when `IsCloseButton` is set. Opening waits while a
// story or another window holds the world.
class TitleButtonSetting : public ButtonAssistant {
 public:
  hl::Handle<TitleManager> title;
  bool IsCloseButton = false;

  void OnClick() override;
  void Fields(hl::FieldVisitor& fields) override;
};

}  // namespace game
