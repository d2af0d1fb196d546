#pragma once

#include "game/characters/friend_base.h"

namespace game {

// Elina, the doctor of the second island. Until its lock is paid her object switches itself
// off; then she waits at her house until the hero meets her and her story ends, and from then
// on she goes with the party like Edward, at the hero's right, leaving to Edward what he took.
class FriendElina : public FriendBase<FriendElina> {
 public:
  using FState = CompanionState;

  // Her house on the second island, and where she stands once she has joined.
  hl::Vec3 housePoint{50.f, 0.f, 16.f};
  hl::Vec3 playerPoint{-9.2f, 0.f, 23.5f};
  hl::Handle<hl::GameObject> friendEdward;
  hl::Handle<hl::GameObject> lastIslandLock;

  FriendElina() : FriendBase(Who::Elina) {}

  void ShowLastIslandLock() override;

  void Fields(hl::FieldVisitor& fields) override;
  void OnEnable() override;

 protected:
  bool Joined() const override;
  hl::GameObject* SidePoint(const Player& hero) const override;
  bool Passes(const TheTree& plant) const override;
  bool Passes(const TheChicken& animal) const override;
  void MarkTaken(TheTree&) override {}
  void MarkTaken(TheChicken&) override {}
  hl::Vec3 RevivePoint() const override { return playerPoint; }
  int HPLevelNow() const override;
  int AttackLevelNow() const override;
  int DefenceLevelNow() const override;
  hl::Event<int>& HPLevelEvent() const override;
  hl::Event<int>& AttackLevelEvent() const override;
  hl::Event<int>& DefenceLevelEvent() const override;
  const char* RagdollPath() const override { return "Prefabs/Elina_FBX_Ragdoll"; }
  const char* NewCharaModelPath() const override { return "Prefabs/NewChara/Elina_FBX"; }
  const char* NewCharaRagdollPath() const override { return "Prefabs/NewChara/Elina_FBX_ragdoll"; }
  void AfterStep() override;
  void OwnReferences(std::vector<SceneReference>& references) const override {
    references.push_back({"friendEdward", bool(friendEdward)});
    references.push_back({"lastIslandLock", bool(lastIslandLock)});
  }
};

}  // namespace game
