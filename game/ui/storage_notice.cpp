/*
 * Watches the save store frame by frame and, on the first frame it is not persistent, shows a
 * banner that a press or the timer then takes down.
 */
#include "game/ui/storage_notice.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/store/save_store.h"
#include "game/foundation/define.h"

namespace game {

void StorageNotice::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("banner", banner);
  f.Field("label", label);
  f.Field("Text_JP", Text_JP);
  f.Field("Text_EN", Text_EN);
}

void StorageNotice::Update() {
  if (showing_) {
    // Unscaled: the notice goes on time while the game is paused too.
    shownFor_ += hl::Time::unscaledDeltaTime();
    if (shownFor_ < kShownSeconds && !hl::Input::GetMouseButtonDown(0)) return;
    showing_ = false;
    if (hl::GameObject* b = banner.get()) b->SetActive(false);
    return;
  }
  // Reached only while no notice is up, so a press on the frame that opens the banner is not
  // tested and cannot close it.
  if (told_ || hl::SaveStore::IsPersistent()) return;
  told_ = true;
  showing_ = true;
  shownFor_ = 0.f;
  if (hl::UiLabel* l = label.get()) l->SetText(Define::IsJapanese() ? Text_JP : Text_EN);
  if (hl::GameObject* b = banner.get()) b->SetActive(true);
}

}  // namespace game
