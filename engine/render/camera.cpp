/*
 * Finds the scene's main camera, builds its drawing matrices and converts points between world and
 * screen. The conversions share ViewFrame for the camera's axes and HalfExtent for the size of the
 * view, so ScreenToWorldPoint undoes WorldToScreenPoint for points off the camera's own plane.
 * Nothing is cached: the transform and the screen size are read on each call. Sanitise runs after
 * the lens settings change, which lets the conversions divide by them.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"

namespace hl {
namespace {

constexpr float kMinFieldOfView = 0.01f;
constexpr float kMaxFieldOfView = 179.f;
constexpr float kMinNear = 0.01f;
constexpr float kMinDepthGap = 0.01f;
constexpr float kMinOrthographicSize = 1e-4f;
// Depth used for points in the camera's own plane, which have no finite screen position.
constexpr float kTinyDepth = 1e-6f;

}  // namespace

Camera* Camera::main() {
  Scene* scene = Scene::TryCurrent();
  if (!scene) return nullptr;
  for (const auto& object : scene->objects()) {
    if (!object || !object->activeInHierarchy() || !object->CompareTag(kMainCameraTag)) continue;
    for (Camera* camera : object->GetComponents<Camera>()) {
      if (camera->enabled()) return camera;
    }
  }
  return nullptr;
}

void Camera::SetFieldOfView(float degrees) {
  fieldOfView_ = degrees;
  Sanitise();
}

void Camera::SetNearClipPlane(float distance) {
  nearClipPlane_ = distance;
  Sanitise();
}

void Camera::SetFarClipPlane(float distance) {
  farClipPlane_ = distance;
  Sanitise();
}

void Camera::SetOrthographicSize(float size) {
  orthographicSize_ = size;
  Sanitise();
}

// Values from scene files are kept usable: a camera never divides by zero or looks nowhere.
void Camera::Sanitise() {
  // Tested before the clamp, whose comparisons would let a NaN through.
  if (!std::isfinite(fieldOfView_)) fieldOfView_ = 60.f;
  fieldOfView_ = std::clamp(fieldOfView_, kMinFieldOfView, kMaxFieldOfView);
  if (!std::isfinite(nearClipPlane_) || nearClipPlane_ < kMinNear) nearClipPlane_ = kMinNear;
  // Checked after the near plane, because its lower limit depends on it: near 5 with far 3 moves
  // far to 5.01.
  if (!std::isfinite(farClipPlane_) || farClipPlane_ < nearClipPlane_ + kMinDepthGap) {
    farClipPlane_ = nearClipPlane_ + kMinDepthGap;
  }
  if (!std::isfinite(orthographicSize_) || orthographicSize_ < kMinOrthographicSize) {
    orthographicSize_ = kMinOrthographicSize;
  }
}

int Camera::pixelWidth() const { return Device::ScreenWidth(); }
int Camera::pixelHeight() const { return Device::ScreenHeight(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Camera::Frame Camera::ViewFrame() const {
  const Transform& t = transform();
  // Scale is not read here, so a scaled object does not stretch its camera's view.
  const Quat q = t.rotation();
  return {t.position(), q * axis::kRight, q * axis::kUp, q * axis::kForward};
}

Vec2 Camera::HalfExtent() const {
  // A field of view of 60 degrees gives tan(30 degrees) = 0.577 at depth 1; with an aspect of 2
  // the half width is 1.155.
  const float halfHeight =
      orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f);
  return {halfHeight * aspect(), halfHeight};
}

Mat4 Camera::worldToCameraMatrix() const {
  const Frame f = ViewFrame();
  Mat4 view(1.f);
  // The view looks down its -z, so the third axis is the backward one. Matrices are indexed by
  // column, then row: each axis fills a row, which inverts the rotation.
  const Vec3 back = -f.forward;
  for (int column = 0; column < 3; ++column) {
    view[column][0] = f.right[column];
    view[column][1] = f.up[column];
    view[column][2] = back[column];
  }
  // The camera's position, negated and measured along its own axes, so that the camera itself
  // lands on the origin.
  view[3][0] = -glm::dot(f.right, f.position);
  view[3][1] = -glm::dot(f.up, f.position);
  view[3][2] = -glm::dot(back, f.position);
  return view;
}

Mat4 Camera::projectionMatrix() const {
  if (orthographic_) {
    const Vec2 half = HalfExtent();
    return glm::ortho(-half.x, half.x, -half.y, half.y, nearClipPlane_, farClipPlane_);
  }
  return glm::perspective(glm::radians(fieldOfView_), aspect(), nearClipPlane_, farClipPlane_);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Frame f = ViewFrame();
  const Vec3 offset = world - f.position;
  const float depth = glm::dot(offset, f.forward);
  Vec2 plane{glm::dot(offset, f.right), glm::dot(offset, f.up)};
  if (!orthographic_) {
    // Points behind the camera keep their negative depth and come out mirrored through the centre;
    // callers can tell them by the sign of the returned z.
    const float divisor = std::fabs(depth) < kTinyDepth ? std::copysign(kTinyDepth, depth) : depth;
    plane /= divisor;
  }
  // From -1..1 to pixels: 0.5 on a screen 800 wide becomes 1.5 * 0.5 * 800 = 600.
  const Vec2 ndc = plane / HalfExtent();
  return {(ndc.x + 1.f) * 0.5f * static_cast<float>(pixelWidth()),
          (ndc.y + 1.f) * 0.5f * static_cast<float>(pixelHeight()), depth};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Frame f = ViewFrame();
  const Vec2 ndc{screen.x / static_cast<float>(pixelWidth()) * 2.f - 1.f,
                 screen.y / static_cast<float>(pixelHeight()) * 2.f - 1.f};
  Vec2 plane = ndc * HalfExtent();
  // In perspective the view widens with depth, so the offset at depth 1 is scaled up; at depth 0
  // every screen point gives the camera's position.
  if (!orthographic_) plane *= screen.z;
  return f.position + f.right * plane.x + f.up * plane.y + f.forward * screen.z;
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  const Frame f = ViewFrame();
  // At depth 0 this would be the camera's own position and leave no direction to normalise;
  // Sanitise keeps the near plane at 0.01 or more.
  const Vec3 onNear = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane_});
  if (orthographic_) return {onNear, f.forward};
  return {onNear, glm::normalize(onNear - f.position)};
}

void Camera::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("fieldOfView", fieldOfView_);
  fields.Field("nearClipPlane", nearClipPlane_);
  fields.Field("farClipPlane", farClipPlane_);
  fields.Field("orthographic", orthographic_);
  fields.Field("orthographicSize", orthographicSize_);
  fields.Field("depth", depth_);
  fields.Field("backgroundColor", backgroundColor_);
  // The visitor is handed the members themselves, past the setters, so the limits are applied once
  // all of them are in.
  Sanitise();
}

}  // namespace hl
