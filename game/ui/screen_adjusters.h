#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace game {

// Corrects the layout for the screen's shape against the portrait reference screens the
// interface is drawn for: when its object is created, and again whenever the screen changes
// shape (a phone turned, a window resized), so no element keeps the size of a shape gone.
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
  // How much wider, relative to its height, the screen is than the reference; never negative,
  // and at most a half: wider screens (a tablet on its side, a phone turned, a wide window)
  // would grow the corner buttons past the screen's edges.
  static float ExtraWidth(AspectRateType reference);
  static constexpr float kMaxExtraWidth = 0.5f;

  void Awake() override { AdjustUI(); }
  void OnEnable() override { FollowScreen(); }
  void Update() override { FollowScreen(); }
  virtual void AdjustUI();

 protected:
  static AspectRateType TypeFromInt(int value);
  void FollowScreen();

  float _currentAspectRate = 0.f;

 private:
  int adjustedWidth_ = 0, adjustedHeight_ = 0;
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

 private:
  // What the last adjustment set: a later one moves the element by the difference, keeping
  // what others added since (the tall-screen bars' shift).
  std::optional<hl::Vec2> placed_;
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

// The bar camera sees more on tall screens (checked again when the screen changes shape).
class BarCameraSizeAdjust : public hl::Component {
 public:
  void Start() override { Adjust(); }
  void Update() override;
  void Adjust();

 private:
  std::optional<bool> tall_;
};

// On tall screens moves the top bar below the notch and its neighbours by whole or half steps;
// a screen that stops or starts being tall moves them back or there.
class TopBarIphoneX : public hl::Component {
 public:
  std::vector<hl::Handle<hl::GameObject>> ListObject;
  std::vector<hl::Handle<hl::GameObject>> ListObjectMoveUp;
  std::vector<hl::Handle<hl::GameObject>> ListObjectMoveUpHalf;
  std::vector<hl::Handle<hl::GameObject>> ListObjectMoveDownHalf;

  void Awake() override { FollowScreen(); }
  void Update() override { FollowScreen(); }
  void Fields(hl::FieldVisitor& fields) override;

 private:
  void FollowScreen();
  bool shifted_ = false;
};

}  // namespace game
