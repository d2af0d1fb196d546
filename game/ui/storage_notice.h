#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_elements.h"

namespace game {

// Tells the player once that progress will not be kept: where the browser gives the save
// store no storage, or its storage is full. The Game scene loads once per launch (only the
// debug tools' wipe loads it again), so that is once per launch. The banner lets every touch
// through to the game and goes at the next touch or after kShownSeconds.
class StorageNotice : public hl::Component {
 public:
  static constexpr float kShownSeconds = 6.f;

  hl::Handle<hl::GameObject> banner;
  hl::Handle<hl::UiLabel> label;
  std::string Text_JP;
  std::string Text_EN;

  void Fields(hl::FieldVisitor& fields) override;
  void Update() override;

 private:
  bool told_ = false;
  bool showing_ = false;
  float shownFor_ = 0.f;
};

}  // namespace game
