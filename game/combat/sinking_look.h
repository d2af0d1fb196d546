#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// A sunk ship goes down as a ship: as its hull drops from its anchorage height the model rides
// back up part of the way, so it is seen going down rather than gone at once, and rolls over
// with its bow in the air. Once the model is under the water it is not drawn: the sea would
// show a drowned hull as a flat pale shape. Back at its anchorage (risen again) the model
// stands as it was and is drawn again.
class SinkingLook : public hl::Component {
 public:
  // The share of the drop the model shows; the rest it rides back up.
  static constexpr float kShownDrop = 0.35f;
  // Depth of the drop over which the bow comes up to its full angle.
  static constexpr float kTiltDepth = 4.f;
  static constexpr float kBowUpDegrees = 14.f;
  static constexpr float kHeelDegrees = 24.f;

  // Scene values: the ship's model and how far it goes down before it is out of sight (its
  // hull is under by then).
  hl::Handle<hl::GameObject> model;
  float hiddenBelow = 2.f;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
  void LateUpdate() override;

 private:
  static void Draw(hl::GameObject& shown, bool drawn);

  float anchorHeight_ = 0.f;
  bool tilted_ = false;
};

}  // namespace game
