#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween_handle.h"

namespace game {

// The idle bobbing of a ship's model: its local position swings to `offset` and back, for
// ever, until paused. The ship pauses it while the finger steers.
class ShipWave : public hl::Component {
 public:
  hl::Vec3 offset{0.f, 0.15f, 0.f};
  // Seconds for one swing out (and as many back).
  float duration = 1.2f;

  void Pause();
  void Play();
  bool isPlaying() const { return bobbing_.isPlaying(); }

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;

 private:
  hl::TweenHandle bobbing_;
};

}  // namespace game
