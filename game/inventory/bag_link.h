#pragma once

namespace game {

// The bag screen implements this on its object; the fireplace opens it for cooking.
class BagLink {
 public:
  virtual ~BagLink() = default;
  virtual void FirePlaceShowBag() = 0;
};

}  // namespace game
