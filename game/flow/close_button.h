#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/ui/button_assistant.h"

namespace game {

// Closes the panel it sits on and lets the world move again.
class CloseButton : public ButtonAssistant {
 public:
  hl::Handle<hl::GameObject> CurrentUI;

  void OnClick() override;
  void Fields(hl::FieldVisitor& fields) override;
};

}  // namespace game
