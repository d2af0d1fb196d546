#pragma once

namespace game {

// The island's boss implements this on its object; the game manager hides it when the
// boss-defeat story ends.
class BossLink {
 public:
  virtual ~BossLink() = default;
  virtual void HideBoss() = 0;
};

}  // namespace game
