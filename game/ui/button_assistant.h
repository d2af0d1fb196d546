#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_elements.h"

namespace game {

// The base of every game button: a click plays the button sound and raises `onClick`.
// Subclasses replace OnClick and run this one first.
class ButtonAssistant : public hl::Component, public hl::UiClickHandler {
 public:
  ButtonAssistant();

  hl::Event<> onClick;

  virtual void OnClick();
  void OnUiClick() override { OnClick(); }
  void Awake() override;

 protected:
  hl::UiButton* _button = nullptr;
  hl::UiSprite* _sprite = nullptr;
};

}  // namespace game
