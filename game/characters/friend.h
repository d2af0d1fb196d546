#pragma once

#include "game/characters/friend_base.h"

namespace game {

// Edward, the hero's first companion, on land. He waits at the hero's left while the hero is
// busy, and marks the plants and animals he takes so that Elina leaves them to him.
class Friend : public FriendBase<Friend> {
 public:
  using EdwardState = CompanionState;

  Friend() : FriendBase(Who::Edward) {}

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;

 protected:
  bool Joined() const override { return true; }
  hl::GameObject* SidePoint(const Player& hero) const override;
  bool Passes(const TheTree& plant) const override;
  bool Passes(const TheChicken& animal) const override;
  void MarkTaken(TheTree& plant) override;
  void MarkTaken(TheChicken& animal) override;
  hl::Vec3 RevivePoint() const override { return firstPoint; }
  int HPLevelNow() const override;
  int AttackLevelNow() const override;
  int DefenceLevelNow() const override;
  hl::Event<int>& HPLevelEvent() const override;
  hl::Event<int>& AttackLevelEvent() const override;
  hl::Event<int>& DefenceLevelEvent() const override;
  const char* RagdollPath() const override { return "Prefabs/Edward_Ragdoll"; }
  const char* NewCharaModelPath() const override { return "Prefabs/NewChara/Edward_FBX"; }
  const char* NewCharaRagdollPath() const override { return "Prefabs/NewChara/Edward_FBX_ragdoll"; }
};

}  // namespace game
