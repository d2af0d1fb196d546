#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace game {

// Calls functions after a delay in real time, which runs on while the game is frozen.
class Invoker : public hl::Component {
 public:
  static Invoker* Instance();
  static void InvokeDelayed(std::function<void()> func, float delaySeconds);

  double RealDeltaTime() const { return _realDeltaTime; }
  void Update() override;

 private:
  struct Entry {
    std::function<void()> func;
    double time;
  };
  double _previousRealTime = 0.0;
  double _realDeltaTime = 0.0;
  std::vector<Entry> _waiting;
  std::vector<Entry> _added;
};

}  // namespace game
