#pragma once

#include <utility>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

// Actions after a wait in scaled game time. The routine is started by the caller on one of
// its own components, so it freezes with the time scale and dies with that component's object.
struct DelayExtension {
  template <class Action, class... Args>
  static hl::Routine DelayMethod([[maybe_unused]] hl::Component& component, float waitTime, Action action,
                                 Args... args) {
    co_await hl::WaitForSeconds{waitTime};
    action(args...);
  }
};

}  // namespace game
