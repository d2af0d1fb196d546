/*
 * Builds a small island scene from JSON and checks how trees break apart, shake and grow. Each
 * case calls the tree's methods directly, steps the scene, and reads the result from CrashGroup,
 * whose handles empty once the pieces are gone, or from the tree's own transform. Stages count
 * down: 3 is the first break, and 0 leaves no piece under the tree. A decorative tree reaches the
 * same pieces through its treeCrashing handle.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "game/resources/tree_crashing.h"
#include "tests/game/resources/island_rig.h"

using island_test::IslandRig;
using island_test::Near;

namespace {

// Which trunk pieces have broken off: no longer under the tree.
std::vector<bool> Broken(const game::TreeCrashing& tree) {
  std::vector<bool> broken;
  // The empty handle is tested first, because a removed piece has no transform to ask; it counts
  // as broken as well.
  for (const auto& piece : tree.CrashGroup) broken.push_back(!piece || piece->transform().parent() == nullptr);
  return broken;
}

// It stands away from the origin, so a tree put back at zero instead of at its start would be
// noticed.
const char* const kBreakable = R"json({"template": "Prefabs/TreeCrashing/TreeCrashing0", "name": "Crash", "transform": {"position": [4, 0, 4]}})json";

}  // namespace

TEST_CASE("stages 3, 2, 1, 0 break one new trunk piece each") {
  IslandRig rig(kBreakable);
  auto& tree = rig.Get<game::TreeCrashing>("Crash");
  REQUIRE(tree.CrashGroup.size() == 4);
  const std::vector<std::vector<bool>> expected = {
      {true, false, false, false}, {true, true, false, false}, {true, true, true, false}, {true, true, true, true}};
  for (int stage = 3; stage >= 0; --stage) {
    CAPTURE(stage);
    tree.CallCrashIndex(stage);
    // The index turns the countdown round: stage 2 gives 3 - 2 = 1, so the second row is expected
    // and piece 1 is the one just freed.
    CHECK(Broken(tree) == expected[static_cast<std::size_t>(3 - stage)]);
    hl::GameObject* piece = tree.CrashGroup[static_cast<std::size_t>(3 - stage)].get();
    REQUIRE(piece);
    hl::Rigidbody* body = piece->GetComponent<hl::Rigidbody>();
    CHECK_FALSE(body->isKinematic());
    rig.scene.Step();
    // Thrown upwards by 300 x its mass.
    CHECK(body->velocity().y > 0.f);
  }
  // The last piece broke one step earlier. It must still exist after 1.45 s and be gone 0.1 s
  // later, which puts its removal at about 1.5 s after the break.
  rig.Seconds(1.45f);
  CHECK(tree.CrashGroup[3]);
  rig.Seconds(0.1f);
  for (const auto& piece : tree.CrashGroup) CHECK_FALSE(piece);
}

TEST_CASE("stage 0 on a fresh tree breaks all four pieces; a short group breaks what it has") {
  IslandRig rig(std::string(kBreakable) + R"json(, {"name": "Short", "components": [{"type": "TreeCrashing", "fields": {"CrashGroup": ["Short/P0", null]}}],
      "children": [{"name": "P0", "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}}]}]})json");
  auto& tree = rig.Get<game::TreeCrashing>("Crash");
  tree.CallCrashIndex(0);
  CHECK(Broken(tree) == std::vector<bool>{true, true, true, true});
  auto& shortTree = rig.Get<game::TreeCrashing>("Short");
  // This group has two slots, one of them null, and stages 7 and -1 lie outside 3 to 0. All four
  // calls must get through, with P0 off the tree at the end.
  for (int stage : {7, 3, 0, -1}) shortTree.CallCrashIndex(stage);
  CHECK(shortTree.CrashGroup[0]->transform().parent() == nullptr);
}

TEST_CASE("a tree shakes for 0.25 s after a break and then stands exactly where it started") {
  IslandRig rig(kBreakable);
  auto& tree = rig.Get<game::TreeCrashing>("Crash");
  CHECK(tree.firstPos == hl::Vec3{4.f, 0.f, 4.f});
  tree.CallCrashIndex(3);
  rig.scene.Step(3);
  CHECK(tree.transform().position() != tree.firstPos);
  CHECK(tree.shakePower < 0.125f);
  rig.Seconds(0.3f);
  // The comparison is exact, so a tree left even slightly off its start by the last shake would
  // fail.
  CHECK(tree.transform().position() == hl::Vec3{4.f, 0.f, 4.f});

  tree.ShartShake(2.f, 0.5f);
  // The fade is the second argument spread over the first, 0.5 / 2 = 0.25. After 1 s half of the 2
  // s shake is still to come, so the tree is still off its place.
  CHECK(tree.shakeFadeTime == doctest::Approx(0.25f));
  rig.Seconds(1.f);
  CHECK(tree.transform().position() != tree.firstPos);
}

TEST_CASE("a decorative tree grows to its size and breaks like a wood tree") {
  IslandRig rig(R"json({"name": "Deco", "transform": {"position": [0, 0, 8]}, "components": [{"type": "Tree"}],
      "children": [{"name": "Model", "components": [{"type": "MeshRenderer", "fields": {"parts": ["cone 2 4 #2e7d32"]}}]}]})json");
  auto& tree = rig.Get<game::Tree>("Deco");
  hl::GameObject& model = rig.Object("Deco/Model");
  struct Case {
    int idx;
    float size;
  };
  for (const Case& c : {Case{1, 0.5f}, Case{3, 0.8f}, Case{0, 0.5f}, Case{5, 1.f}}) {
    CAPTURE(c.idx);
    tree.UpdateSize(c.idx);
    // Growth starts again from nothing at each call, even when the tree already has a size from
    // the case before.
    CHECK(tree.transform().localScale() == hl::Vec3{0.f});
    rig.Seconds(1.3f);
    CHECK(Near(tree.transform().localScale(), hl::Vec3{c.size}));
  }
  tree.UpdateSize(2);
  rig.Seconds(1.3f);
  tree.Crashing();
  REQUIRE(tree.treeCrashing);
  CHECK_FALSE(model.activeSelf());
  // Stage 2 breaks the first two pieces; a second swing keeps the same breakable tree.
  CHECK(Broken(*tree.treeCrashing) == std::vector<bool>{true, true, false, false});
  // Compared by handle: a new tree made in the old one's place could take its address.
  const hl::Handle<game::TreeCrashing> first = tree.treeCrashing;
  tree.Crashing();
  CHECK(tree.treeCrashing == first);
}
