#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_tweener.h"

namespace game {

// The chapter-clear celebration: the map grows onto the screen, the "clear" title pops up
// and the flag slides in; then the effect hides itself and the game manager returns to sea.
// It starts over each time its object is switched on.
class ClearEffect : public hl::Component {
 public:
  static constexpr float kMapSeconds = 2.f;
  static constexpr float kTitleSeconds = 0.7f;
  static constexpr float kFlagSeconds = 5.f;

  // Scene references.
  hl::Handle<hl::GameObject> mapObject;
  hl::Handle<hl::UiTweener> mapScale;
  hl::Handle<hl::GameObject> flagObject;
  hl::Handle<hl::UiTweener> flagTween;
  // The Japanese title; on other devices its object shows but its picture stays off.
  hl::Handle<hl::UiSprite> clearObject;
  hl::Handle<hl::GameObject> clearTextEN;
  hl::Handle<hl::UiTweener> clearScale;

  void OnEnable() override;
  void Fields(hl::FieldVisitor& fields) override;

 private:
  hl::Routine Sequence();
};

// The notice that ends the chapter's content, in the device language: `noticeJP` on a
// Japanese device, `noticeEN` everywhere else.
class ComingSoonNotice : public hl::Component {
 public:
  hl::Handle<hl::GameObject> noticeJP;
  hl::Handle<hl::GameObject> noticeEN;

  void OnEnable() override;
  void Fields(hl::FieldVisitor& fields) override;
};

}  // namespace game
