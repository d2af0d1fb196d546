#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace game {

// A band of arrows whose pattern crawls along it, pointing a new player the way to go.
class ArrowTUT : public hl::Component {
 public:
  static constexpr float arrowSpeed = 0.265f;

  hl::Handle<hl::MeshRenderer> arrow;
  // Only |y| counts: the crawl speed factor.
  hl::Vec3 ForceDirection{0.f, 1.f, 0.f};

  float offsetY = 0.f;
  float inceaseOffsetY = 0.f;

  void Update() override;
  void Fields(hl::FieldVisitor& fields) override;
};

// A hand that traces a drag gesture through the path points, over and over.
class DragTUT : public hl::Component {
 public:
  static constexpr float kLoopSeconds = 2.f;

  hl::Handle<hl::GameObject> handObject;
  std::vector<hl::Handle<hl::GameObject>> PathList;

  void Start() override;
  void Fields(hl::FieldVisitor& fields) override;
};

}  // namespace game
