#pragma once

namespace game {

// The behaviour on the "Prefabs/Coin3D" template: after `delay` seconds the coin flies to the
// hero (or, at sea, to the ship) and pays into the wallet; `playSE` sounds the pick-up. The
// wallet's coin component implements it; whoever drops coins finds it on each new copy.
class CoinLink {
 public:
  virtual ~CoinLink() = default;
  virtual void ShowAndCollectPlayer(float delay, bool playSE) = 0;
  virtual void ShowAndCollectBoat(float delay, bool playSE) = 0;
};

}  // namespace game
