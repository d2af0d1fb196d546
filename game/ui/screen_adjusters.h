#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace game {

// Corrects the layout once, when its object is created, for the screen's shape against the
// portrait reference screens the interface is drawn for.
class UIAdjuster : public hl::Component {
 public:
  enum class AspectRateType { iPhone4 = 0, iPhone5 = 1 };

  static constexpr float SCREEN_SIZE_DEFULT_WIDTH = 640.f;
  static constexpr float SCREEN_SIZE_DEFULT_HEIGHT = 960.f;
  static constexpr hl::Vec2 SCREEN_SIZE_DEFULT{640.f, 960.f};
  static constexpr hl::Vec2 SCREEN_SIZE_640_960{640.f, 960.f};
  static constexpr hl::Vec2 SCREEN_SIZE_640_1136{640.f, 1136.f};

  float CurrentAspectRate() const { return _currentAspectRate; }

  // The reference ratio over the screen's, by height or by width.
  static float GetScreenSizeRate(hl::Vec2 defultScreenSize, bool isStandardHeight);
  static bool IsIpad();
  // How much wider, relative to its height, the screen is than the reference; never negative.
  static float ExtraWidth(AspectRateType reference);

  void Awake() override { AdjustUI(); }
  virtual void AdjustUI();

 protected:
  static AspectRateType TypeFromInt(int value);

  float _currentAspectRate = 0.f;
};

// Sizes its orthographic camera so that the visible width stays that of the reference screen.
class CameraSizeAdjuster : public UIAdjuster {
 public:
  float _basisCameraSize = 6.65f;
  int _basisAspectRateType = static_cast<int>(AspectRateType::iPhone5);

  static float AspectRate(AspectRateType type);

  void AdjustUI() override;
  void Fields(hl::FieldVisitor& fields) override;
};

// Moves its interface element sideways on wider screens; tablets get a position of their own.
class UIPositionAdjuster : public UIAdjuster {
 public:
  int _baseAspectRateType = static_cast<int>(AspectRateType::iPhone5);
  hl::Vec2 _baisisPos{0.f, 0.f};
  hl::Vec2 _moveDistance{0.f, 0.f};
  hl::Vec2 _iPadBaisisPos{0.f, 0.f};

  void AdjustUI() override;
  void Fields(hl::FieldVisitor& fields) override;
};

// Grows its interface element on wider screens; tablets get a scale of their own.
class UIScaleAdjuster : public UIAdjuster {
 public:
  int _baseAspectRateType = static_cast<int>(AspectRateType::iPhone5);
  float _scalingValue = 0.f;
  float _iPadScale = 1.f;

  void AdjustUI() override;
  void Fields(hl::FieldVisitor& fields) override;
};

// The bar camera sees more on tall screens.
class BarCameraSizeAdjust : public hl::Component {
 public:
  void Start() override { Adjust(); }
  void Adjust();
};

// On tall screens moves the top bar below the notch and its neighbours by whole or half steps.
class TopBarIphoneX : public hl::Component {
 public:
  std::vector<hl::Handle<hl::GameObject>> ListObject;
  std::vector<hl::Handle<hl::GameObject>> ListObjectMoveUp;
  std::vector<hl::Handle<hl::GameObject>> ListObjectMoveUpHalf;
  std::vector<hl::Handle<hl::GameObject>> ListObjectMoveDownHalf;

  void Awake() override;
  void Fields(hl::FieldVisitor& fields) override;
};

}  // namespace game
