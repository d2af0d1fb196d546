#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/ui/button_assistant.h"

namespace game {

// Test buttons the scene may place: coins on demand, a wiped save, a jump to the boss fight.
class DebugAddCoin : public ButtonAssistant {
 public:
  static constexpr int kCoins = 1000;
  void OnClick() override;
};

// Despite its name, a coin button; with the store's HideDebug at 1 it is all but invisible
// and still takes taps.
class BagButton : public ButtonAssistant {
 public:
  static constexpr int kCoins = 50000;
  void Awake() override;
  void OnClick() override;
};

class DebugResetGame : public ButtonAssistant {
 public:
  void OnClick() override;
};

// With IsTestBoss: a save standing just before the boss fight; otherwise swaps the models.
class DebugSwitchChara : public ButtonAssistant {
 public:
  bool IsTestBoss = false;
  void OnClick() override;
  void Fields(hl::FieldVisitor& fields) override;
};

// An overlay drawn at the 640 x 1136 reference size, scaled to the screen.
class TestUI : public hl::Component {
 public:
  static constexpr hl::Vec2 SCREEN_SIZE{640.f, 1136.f};
  static constexpr float kLabelFontSize = 40.f;
  static constexpr float kButtonFontSize = 30.f;

  // How the reference drawing is stretched onto this screen.
  static hl::Vec2 DrawScale();

  void LateUpdate() override { UpdateGUI(); }
  virtual void UpdateGUI() {}
};

// Frames per second, averaged over 20 frames, shown on the label of its own object.
class FPSUI : public TestUI {
 public:
  static constexpr float FPS_COUNT = 20.f;

  float fps() const { return _fps; }

  void Update() override;
  void UpdateGUI() override;

 private:
  std::vector<float> _fpsList;
  float _fps = 0.f;
};

}  // namespace game
