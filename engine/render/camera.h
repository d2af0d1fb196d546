#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"

namespace hl {

// A view into the world from its object's transform, looking along the object's forward
// (+z) with its up (+y) at the top of the screen. Screen points are pixels from the
// bottom-left corner of the device screen, as the input reports the pointer; their z is the
// depth along the camera's forward in world units. The aspect ratio follows the screen.
class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The first enabled camera, in creation order, on an active object tagged "MainCamera"
  // in the current scene; null when there is none.
  static Camera* main();

  // Vertical field of view in degrees, kept within (0, 179].
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float distance);
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float distance);
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Half the visible height in world units when orthographic.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  // Cameras draw in increasing depth order: interface cameras over the world camera.
  int depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Matrices for drawing, in the usual GL convention: the view looks down its -z and the
  // projection maps the view volume to -1..1 on every axis.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The world point under the screen point at depth `screen.z`.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the near plane through the screen point, direction of unit length.
  Ray ScreenPointToRay(Vec3 screen) const;

  void Fields(FieldVisitor& fields) override;

 private:
  struct Frame {
    Vec3 position;
    Vec3 right;
    Vec3 up;
    Vec3 forward;
  };
  Frame ViewFrame() const;
  // Half the visible width and height at depth 1 (perspective) or in world units (orthographic).
  Vec2 HalfExtent() const;
  void Sanitise();

  float fieldOfView_ = 60.f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.f;
  int depth_ = 0;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.f};
};

}  // namespace hl
