#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/progression/coin_manager.h"

namespace game {

// A burst of coin icons at a point of the interface that then fly into the counter, which
// credits the amount while they land.
class CoinRewardManager : public hl::Component {
 public:
  // Raised when a burst has finished.
  hl::Event<> OnCoinRewardFinished;
  hl::Handle<hl::GameObject> BaseCoin;
  hl::Handle<hl::GameObject> Target;
  hl::Handle<CoinManager> coinManager;
  std::vector<hl::Handle<hl::GameObject>> CoinList;
  float MoveUpDuration = 1.f;
  hl::Vec3 TargetConvertedPosition{0.f};

  float DelayToFinished() const { return delayToFinished_; }
  void SetDelayToFinished(float seconds) { delayToFinished_ = seconds; }

  // How many icons a reward of `value` coins shows.
  static int IconCount(int value);

  // Bursts icons around `startPosition` (this container's local units) within `radius` and
  // credits `value`; nothing for 0 or less.
  void ShowReward(int value, hl::Vec3 startPosition, float radius);

  void Fields(hl::FieldVisitor& fields) override;

 private:
  hl::Routine Collect(int value, int count, float firstWait);

  float delayToFinished_ = 0.f;
};

}  // namespace game
