/*
 * Fits cameras, positions and scales to the screen in two ways. The UIAdjuster family compares the
 * screen's pixel size with the size last adjusted for, and calls the virtual AdjustUI when they
 * differ. The bar camera and top bar instead watch the tall-screen flag from Define and act when
 * it flips. Each remembers what it last applied, so the checks made every frame cost little and do
 * not repeat a shift.
 */
#include "game/ui/screen_adjusters.h"

#include <algorithm>

#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_elements.h"
#include "game/foundation/conveniences.h"
#include "game/foundation/define.h"

namespace game {
namespace {

float ScreenWidth() { return static_cast<float>(hl::Device::ScreenWidth()); }
float ScreenHeight() { return static_cast<float>(hl::Device::ScreenHeight()); }

hl::Vec2 ReferenceSize(UIAdjuster::AspectRateType type) {
  return type == UIAdjuster::AspectRateType::iPhone5 ? UIAdjuster::SCREEN_SIZE_640_1136
                                                      : UIAdjuster::SCREEN_SIZE_640_960;
}

void Shift(const std::vector<hl::Handle<hl::GameObject>>& objects, float dy) {
  for (const hl::Handle<hl::GameObject>& handle : objects) {
    // Handles that no longer give an object are skipped, so a list may have gaps.
    if (hl::GameObject* object = handle.get()) PlacementExtension::AddLocalPositionY(*object, dy);
  }
}

}  // namespace

float UIAdjuster::GetScreenSizeRate(hl::Vec2 defultScreenSize, bool isStandardHeight) {
  const float w = ScreenWidth();
  const float h = ScreenHeight();
  if (isStandardHeight) return (defultScreenSize.y / defultScreenSize.x) / (h / w);
  return (defultScreenSize.x / defultScreenSize.y) / (w / h);
}

bool UIAdjuster::IsIpad() { return hl::Device::Model().find("iPad") != std::string::npos; }

float UIAdjuster::ExtraWidth(AspectRateType reference) {
  // By width, the inverse rate is the screen's ratio over the reference's. Against 640x1136, a
  // 640x960 screen gives 0.667 / 0.563 - 1, about 0.18; a 1136x640 one gives about 2.15, cut to
  // 0.5; a narrower screen goes below zero and is raised to 0.
  return std::clamp(1.f / GetScreenSizeRate(ReferenceSize(reference), false) - 1.f, 0.f, kMaxExtraWidth);
}

UIAdjuster::AspectRateType UIAdjuster::TypeFromInt(int value) {
  // Any value but 0 counts as iPhone5, so an odd setting still gives a usable reference.
  return value == 0 ? AspectRateType::iPhone4 : AspectRateType::iPhone5;
}

void UIAdjuster::AdjustUI() {
  // Overrides call this first: they may need the fresh ratio, and without the recorded size
  // FollowScreen would adjust again every frame.
  _currentAspectRate = ScreenWidth() / ScreenHeight();
  adjustedWidth_ = hl::Device::ScreenWidth();
  adjustedHeight_ = hl::Device::ScreenHeight();
}

void UIAdjuster::FollowScreen() {
  if (hl::Device::ScreenWidth() != adjustedWidth_ || hl::Device::ScreenHeight() != adjustedHeight_) AdjustUI();
}

float CameraSizeAdjuster::AspectRate(AspectRateType type) {
  return type == AspectRateType::iPhone4 ? 0.6666667f : 0.5633803f;
}

void CameraSizeAdjuster::Fields(hl::FieldVisitor& f) {
  UIAdjuster::Fields(f);
  f.Field("_basisCameraSize", _basisCameraSize);
  f.Field("_basisAspectRateType", _basisAspectRateType);
}

void CameraSizeAdjuster::AdjustUI() {
  UIAdjuster::AdjustUI();
  if (hl::Camera* camera = GetComponent<hl::Camera>()) {
    // Half the visible width is size times ratio, so dividing by the screen's ratio keeps it
    // constant. With the default 6.65 and iPhone5, a 640x960 screen gets 0.5634 * 6.65 / 0.6667,
    // about 5.62.
    camera->SetOrthographicSize(AspectRate(TypeFromInt(_basisAspectRateType)) * _basisCameraSize / _currentAspectRate);
  }
}

void UIPositionAdjuster::Fields(hl::FieldVisitor& f) {
  UIAdjuster::Fields(f);
  f.Field("_baseAspectRateType", _baseAspectRateType);
  f.Field("_baisisPos", _baisisPos);
  f.Field("_moveDistance", _moveDistance);
  f.Field("_iPadBaisisPos", _iPadBaisisPos);
}

void UIPositionAdjuster::AdjustUI() {
  UIAdjuster::AdjustUI();
  hl::UiRect* rect = GetComponent<hl::UiRect>();
  if (!rect) return;
  const float e = ExtraWidth(TypeFromInt(_baseAspectRateType));
  const hl::Vec2 target = IsIpad() ? _iPadBaisisPos : _baisisPos + e * _moveDistance;
  // The first placement is absolute. Later, if the last target was (0, 0), something else moved
  // the element to (0, -40) and the new target is (20, 0), it lands at (20, -40).
  rect->SetAnchoredPosition(placed_ ? rect->anchoredPosition() + (target - *placed_) : target);
  placed_ = target;
}

void UIScaleAdjuster::Fields(hl::FieldVisitor& f) {
  UIAdjuster::Fields(f);
  f.Field("_baseAspectRateType", _baseAspectRateType);
  f.Field("_scalingValue", _scalingValue);
  f.Field("_iPadScale", _iPadScale);
}

void UIScaleAdjuster::AdjustUI() {
  UIAdjuster::AdjustUI();
  const float e = ExtraWidth(TypeFromInt(_baseAspectRateType));
  // An extra width of 0.18 with a scaling value of 0.5 gives 1.09; at the reference shape or
  // narrower the scale is 1.
  const float s = IsIpad() ? _iPadScale : 1.f + e * _scalingValue;
  transform().SetLocalScale({s, s, s});
}

void BarCameraSizeAdjust::Update() {
  // tall_ stays empty until Adjust has found a camera, so nothing happens here before that.
  if (tall_ && *tall_ != Define::IsIphoneX()) Adjust();
}

void BarCameraSizeAdjust::Adjust() {
  hl::Camera* camera = GetComponent<hl::Camera>();
  if (!camera) return;
  const bool tall = Define::IsIphoneX();
  tall_ = tall;
  camera->SetOrthographicSize(tall ? 7.3f : 6.f);
  camera->SetFieldOfView(tall ? 70.f : 60.f);
}

void TopBarIphoneX::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("ListObject", ListObject);
  f.Field("ListObjectMoveUp", ListObjectMoveUp);
  f.Field("ListObjectMoveUpHalf", ListObjectMoveUpHalf);
  f.Field("ListObjectMoveDownHalf", ListObjectMoveDownHalf);
}

void TopBarIphoneX::FollowScreen() {
  // Acts only on a change of state; shifting on every call would push the objects further each
  // frame.
  if (Define::IsIphoneX() == shifted_) return;
  shifted_ = !shifted_;
  // The sign flips on the way back, so each list undoes the move it made before.
  const float step = shifted_ ? Define::IPHONE_X_TOP_Y : -Define::IPHONE_X_TOP_Y;
  Shift(ListObject, -step);
  Shift(ListObjectMoveUp, step);
  Shift(ListObjectMoveUpHalf, step / 2.f);
  Shift(ListObjectMoveDownHalf, -step / 2.f);
}

}  // namespace game
