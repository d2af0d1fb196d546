/*
 * Lowers the game manager's story flag, then hides the panel; with either of them absent, the
 * other step still runs.
 */
#include "game/flow/close_button.h"

#include "game/flow/game_manager.h"

namespace game {

void CloseButton::Fields(hl::FieldVisitor& f) {
  ButtonAssistant::Fields(f);
  f.Field("CurrentUI", CurrentUI);
}

void CloseButton::OnClick() {
  ButtonAssistant::OnClick();
  if (GameManager* gm = GameManager::Instance()) gm->IsShowStory = false;
  if (hl::GameObject* ui = CurrentUI.get()) ui->SetActive(false);
}

}  // namespace game
