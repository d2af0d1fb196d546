#pragma once

#include "game/ui/button_assistant.h"

namespace game {

// A settings button that carries the save to another device: it opens the platform's way to
// export the save as a code or a file, or to import one (`Import`). Where the platform has no
// such way (Device::CanMoveSave) the button does not show.
class SaveMoveButton : public ButtonAssistant {
 public:
  bool Import = false;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
  void OnClick() override;
};

}  // namespace game
