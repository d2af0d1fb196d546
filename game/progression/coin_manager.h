#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_elements.h"

namespace game {

// The coin counter of the interface: shows the stored amount and follows every change of it
// while it is active; a gain it credits itself counts up over a second.
class CoinManager : public hl::Component {
 public:
  static constexpr float kCountUpSeconds = 1.f;

  hl::Handle<hl::UiLabel> CoinText;
  hl::Handle<hl::UiSprite> CoinIcon;

  // Credits `value` coins and counts the label up to the new total.
  void UpdateCoin(int value);
  void ShowCoin(bool show);

  void Fields(hl::FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  hl::Routine CountUp(int from, int to, float duration);

  hl::Subscription<int> coins_;
};

}  // namespace game
