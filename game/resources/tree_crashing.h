#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace game {

// A tree model cut into trunk pieces that are knocked off a stage at a time: the pieces of a
// stage tumble away under physics and vanish 1.5 s later while the rest of the tree shakes.
class TreeCrashing : public hl::Component {
 public:
  static constexpr float kPieceSeconds = 1.5f;

  // The trunk pieces in the order they fall; their rigid bodies stay kinematic until then.
  std::vector<hl::Handle<hl::GameObject>> CrashGroup;
  hl::Vec3 firstPos{0.f};
  float shakeTimeRemaining = 0.f;
  float shakePower = 0.f;
  float shakeFadeTime = 0.f;

  // Stage 3 breaks piece 0, stage 2 pieces 0-1, stage 1 pieces 0-2, any other stage 0-3.
  void CallCrashIndex(int sAmount);
  void ShartShake(float lenght, float power);

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
  void Update() override;

 private:
  void Break(hl::GameObject& piece);
};

// A decorative tree that grows in and can break like a wood tree; driven by scene bindings.
class Tree : public hl::Component {
 public:
  // The standing model, hidden when the tree breaks: the first look at or below this object.
  hl::Handle<hl::MeshRenderer> child;
  int TreeIndex = 1;
  int SwingAmount = 1;
  hl::Handle<TreeCrashing> treeCrashing;

  void UpdateSize(int idx);
  void Crashing();
  void GenerateWood() {}

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
};

// A fresh copy of the game manager's breakable tree `index`, active, standing on `parent`'s
// origin at scale 1; null (with a log line) when there is no such tree.
TreeCrashing* CopyBreakableTree(int index, hl::Transform& parent);

}  // namespace game
