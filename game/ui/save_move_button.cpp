/*
 * Hides its object at start where saves cannot be moved; a click runs the base click before moving
 * the save.
 */
#include "game/ui/save_move_button.h"

#include "engine/device/device.h"

namespace game {

void SaveMoveButton::Fields(hl::FieldVisitor& f) {
  ButtonAssistant::Fields(f);
  f.Field("Import", Import);
}

void SaveMoveButton::Start() {
  if (!hl::Device::CanMoveSave()) gameObject().SetActive(false);
}

void SaveMoveButton::OnClick() {
  ButtonAssistant::OnClick();
  hl::Device::MoveSave(Import);
}

}  // namespace game
