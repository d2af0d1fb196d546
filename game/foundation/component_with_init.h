#pragma once

#include "engine/core/component.h"

namespace game {

// A scene component with a one-time Init step, run before anything uses it.
class ComponentWithInit : public hl::Component {
 public:
  void InitIfNeeded();
  bool isInitialized() const { return _isInitialized; }

 protected:
  // Overrides call the base Init first.
  virtual void Init() {}

 private:
  bool _isInitialized = false;
};

}  // namespace game
