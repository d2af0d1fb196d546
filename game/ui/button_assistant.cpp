/*
 * Looks up the button's own components on waking; a click plays the sound, if a sound manager
 * exists, and then raises the event.
 */
#include "game/ui/button_assistant.h"

#include "game/audio/se_manager.h"
#include "game/foundation/define.h"

namespace game {

ButtonAssistant::ButtonAssistant() {
  onClick.Add([] {});
}

void ButtonAssistant::Awake() {
  _button = GetComponent<hl::UiButton>();
  _sprite = GetComponent<hl::UiSprite>();
}

void ButtonAssistant::OnClick() {
  if (SEManager* se = SEManager::Instance()) se->PlaySE(std::string(Define::SE_BUTTON), 0.f, 1.f, 1.f);
  onClick.Invoke();
}

}  // namespace game
