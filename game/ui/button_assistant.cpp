/*
 * Shared click handling for the game's buttons. An interface click arrives through OnUiClick,
 * which calls the virtual OnClick, so a subclass's version runs and passes through the base one
 * for the sound and the listeners.
 */
#include "game/ui/button_assistant.h"

#include "game/flow/game_manager.h"
#include "game/flow/se_manager.h"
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

void CloseButton::Fields(hl::FieldVisitor& f) {
  ButtonAssistant::Fields(f);
  f.Field("CurrentUI", CurrentUI);
}

void CloseButton::OnClick() {
  // The sound and the listeners come first, while the panel is still active.
  ButtonAssistant::OnClick();
  if (GameManager* gm = GameManager::Instance()) gm->IsShowStory = false;
  if (hl::GameObject* ui = CurrentUI.get()) ui->SetActive(false);
}

}  // namespace game
