/*
 * Plays numbered sprite frames and shifts the edge banners on tall screens. An animation drives
 * itself: UpdateSprite shows a frame and schedules the next call through a routine, and Start only
 * has to set off the first one. Delayed calls hold a handle, not a pointer, and look the animation
 * up again when they fire.
 */
#include "game/ui/custom_sprite_animation.h"

#include <cstdio>

#include "engine/core/routine.h"
#include "engine/device/device.h"
#include "game/foundation/conveniences.h"
#include "game/foundation/invoker.h"

namespace game {
namespace {

hl::Routine After(float seconds, hl::Handle<CustomSpriteAnimation> animation) {
  co_await hl::WaitForSeconds{seconds};
  if (CustomSpriteAnimation* a = animation.get()) a->UpdateSprite();
}

bool TallScreen() {
  const int width = hl::Device::ScreenWidth();
  if (width <= 0) return false;
  // A 1125 x 2436 screen gives about 2.17 and counts as tall; 1080 x 1920 gives 1.78 and does not.
  return static_cast<float>(hl::Device::ScreenHeight()) / static_cast<float>(width) >= 2.f;
}

void ShiftBanner(hl::Component& banner, float dy) {
  if (!TallScreen()) return;
  // The anchoring is switched off before the move, so that it can't put the banner back.
  if (auto* rect = banner.GetComponent<hl::UiRect>()) rect->SetAnchored(false);
  PlacementExtension::AddLocalPositionY(banner.gameObject(), dy);
}

}  // namespace

std::string FrameName(const std::string& format, int frame) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", frame);
  std::string name = format;
  // The search can go on from at + 1 because the inserted number never contains a brace.
  // "wood_{0}" with frame 7 becomes "wood_7".
  for (std::size_t at = name.find("{0}"); at != std::string::npos; at = name.find("{0}", at + 1)) {
    name.replace(at, 3, number);
  }
  return name;
}

void CustomSpriteAnimation::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("NameFormat", NameFormat);
  f.Field("Rate", Rate);
  f.Field("Min", Min);
  f.Field("Max", Max);
  f.Field("Loop", Loop);
}

void CustomSpriteAnimation::Start() {
  _sprite = GetComponent<hl::UiSprite>();
  _idx = Min;
  if (Loop) {
    ScheduleNext();
  } else {
    // The first step of a one-off animation runs on real time, so it also starts on a
    // paused screen.
    Invoker::InvokeDelayed([self = hl::Handle<CustomSpriteAnimation>(this)] {
      // This call doesn't run as a routine of the component, so it checks for itself that the
      // animation still exists and is enabled.
      if (CustomSpriteAnimation* a = self.get(); a && a->isActiveAndEnabled()) a->UpdateSprite();
    }, Rate);
  }
}

void CustomSpriteAnimation::ScheduleNext() { StartRoutine(After(Rate, this)); }

void CustomSpriteAnimation::UpdateSprite() {
  ++_idx;
  // With Min 0 and Max 3 a loop shows 1, 2, 3, 0, 1 and so on; a one-off shows 1, 2, 3 and then
  // sets 3 again at each step, since the next call is scheduled either way.
  if (_idx > Max) _idx = Loop ? Min : Max;
  if (_sprite) _sprite->SetSpriteName(FrameName(NameFormat, _idx));
  ScheduleNext();
}

void TopBanner::Start() { ShiftBanner(*this, -kShift); }

void BotBanner::Start() { ShiftBanner(*this, TopBanner::kShift); }

}  // namespace game
