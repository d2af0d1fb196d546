/*
 * Harvests each kind of resource node on the small island rig and follows it through a whole
 * cycle: hit, products thrown, products collected, regrowth. ThuHoach starts a hit, after which
 * isWaiting marks the time when further hits are dropped. Checks are placed just before and just
 * after each expected moment on the scene clock, so they pin the delays to within a few frames.
 * The hero stays parked far away, so the products have to reach the wallet without him walking
 * over them.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/foundation/user_data.h"
#include "game/resources/products.h"
#include "game/resources/the_apple_tree.h"
#include "game/resources/the_stone.h"
#include "game/resources/the_tree.h"
#include "game/resources/the_tree_for_wood.h"
#include "game/resources/tree_crashing.h"
#include "tests/game/resources/island_rig.h"

using game::UserData;
using island_test::IslandRig;
using island_test::Near;

namespace {

int ProductsNamed(const IslandRig& rig, std::string_view name) { return rig.CountNamed(name); }

}  // namespace

TEST_CASE("an apple tree gives five apples a hit, four hits a cycle, and bears again 22.5 s after the last") {
  IslandRig rig(R"json({"template": "Prefabs/Island/AppleTree", "transform": {"position": [0, 0, 0]}})json");
  REQUIRE(rig.loaded);
  auto& tree = rig.Get<game::TheAppleTree>("AppleTree");
  // Four hits of five apples use up exactly these 20, which is what the later checks on index 4,
  // index 19 and the total rely on.
  REQUIRE(tree.FruitList.size() == 20);
  const hl::Vec3 start = tree.initScale;
  CHECK(start == hl::Vec3{1.f});

  const double t0 = rig.scene.time();
  tree.ThuHoach(true);
  // No product at 0.45 s and five at 0.51 s puts the drop half a second after the hit.
  rig.Until(t0 + 0.45);
  CHECK(ProductsNamed(rig, "AppleThanhPham") == 0);
  rig.Until(t0 + 0.51);
  CHECK(ProductsNamed(rig, "AppleThanhPham") == 5);
  for (int i = 0; i < 20; ++i) {
    CAPTURE(i);
    // Apples are taken in list order, so the first hit empties indexes 0 to 4 and leaves the
    // others at full size.
    CHECK(tree.FruitList[i]->transform().localScale() == (i < 5 ? hl::Vec3{0.f} : start));
  }
  CHECK(rig.SoundsOf("SE_1_hit_rock_tree") == 1);

  // Busy until 1.5 s: a second hit, from anyone, is dropped and does not count.
  rig.Until(t0 + 1.4);
  tree.ThuHoach(false);
  CHECK(tree.CountAttack == 1);
  rig.Until(t0 + 1.52);
  CHECK_FALSE(tree.isWaiting);

  double last = 0.0;
  for (int hit = 2; hit <= 4; ++hit) {
    last = rig.scene.time();
    tree.ThuHoach(true);
    CHECK(tree.CountAttack == hit);
    // Waits just past the 1.5 s busy time; a hit made sooner would be dropped and CountAttack
    // would fall behind the loop.
    rig.Until(last + 1.52);
  }
  CHECK(tree.FruitList[19]->transform().localScale() == hl::Vec3{0.f});
  // The count returns to 0 at 21.5 s but the tree stays busy until 22.5 s while the apples grow
  // back. The hit at 22.45 s falls in that gap and must not count towards the new cycle.
  rig.Until(last + 21.47);
  CHECK(tree.CountAttack == 4);
  rig.Until(last + 21.52);
  CHECK(tree.CountAttack == 0);
  rig.Until(last + 22.45);
  tree.ThuHoach(true);
  CHECK(tree.CountAttack == 0);
  CHECK(tree.isWaiting);
  rig.Until(last + 22.52);
  CHECK_FALSE(tree.isWaiting);
  CHECK(tree.CountAttack == 0);
  for (const auto& apple : tree.FruitList) CHECK(Near(apple->transform().localScale(), start));
  // Every apple was collected once, long before the tree regrew.
  CHECK(UserData::AppleAmount() == 20);
  CHECK(ProductsNamed(rig, "AppleThanhPham") == 0);
}

TEST_CASE("a rock shrinks with each hit, vanishes on the third and stands again after 21.5 s") {
  IslandRig rig(R"json({"template": "Prefabs/Island/CrystalRock"})json");
  REQUIRE(rig.loaded);
  auto& rock = rig.Get<game::TheStone>("CrystalRock");
  hl::Transform& model = rock.stoneObject->transform();
  // The model's size after each hit, starting from 3.5, 3, 3.5. The third hit brings it to zero,
  // which hides the rock without deactivating it.
  const hl::Vec3 scales[] = {{3.f, 2.f, 3.f}, {2.5f, 1.5f, 2.5f}, {0.f, 0.f, 0.f}};
  double last = 0.0;
  for (int hit = 1; hit <= 3; ++hit) {
    CAPTURE(hit);
    last = rig.scene.time();
    // The companions' hits count and show but make no sound.
    const bool byHero = hit != 2;
    const std::vector<hl::Handle<game::TheCrystal>> before = rig.Handles<game::TheCrystal>();
    rock.ThuHoach(byHero);
    // Read after ThuHoach returns and before stepping, so the comparison below shows that the
    // sound comes with the delayed effect and not with the call.
    const std::size_t sounds = rig.SoundsOf("SE_1_hit_rock_tree");
    rig.Until(last + 0.51);
    CHECK(rock.hitEffect->isPlaying());
    CHECK(model.localScale() == scales[hit - 1]);
    CHECK(rig.SoundsOf("SE_1_hit_rock_tree") == sounds + (byHero ? 1 : 0));
    CHECK(rig.AddedSince(before).size() == 3);
    for (int i = 0; i < 9; ++i) {
      CAPTURE(i);
      // Three crystals leave per hit: after the second hit indexes 0 to 5 are at zero size and 6
      // to 8 are not.
      CHECK((rock.FruitList[i]->transform().localScale() == hl::Vec3{0.f}) == (i < 3 * hit));
    }
    rig.Until(last + 1.52);
  }
  rig.Until(last + 21.47);
  CHECK(model.localScale() == hl::Vec3{0.f});
  rig.Until(last + 21.52);
  // The rock is back at full size at once, while its crystals have only begun to grow; the node
  // becomes ready a second later, when they are done.
  CHECK(model.localScale() == hl::Vec3{3.5f, 3.f, 3.5f});
  CHECK(rock.FruitList[0]->transform().localScale().x < 0.1f);
  rig.Until(last + 22.47);
  CHECK(rock.isWaiting);
  rig.Until(last + 22.52);
  CHECK_FALSE(rock.isWaiting);
  CHECK(UserData::CrystalAmount() == 9);
}

TEST_CASE("a wood tree breaks one trunk piece a hit, throws three pieces of wood, and regrows whole") {
  IslandRig rig(R"json({"template": "Prefabs/Island/WoodTree1", "transform": {"position": [2, 0, 3]}})json");
  REQUIRE(rig.loaded);
  auto& tree = rig.Get<game::TheTreeForWood>("WoodTree1");
  // The breakable copy appears with the first hit; until then the tree is shown by treeObject
  // alone.
  CHECK_FALSE(tree.treeCrashing);

  double last = 0.0;
  hl::Handle<game::TreeCrashing> first;
  for (int hit = 1; hit <= 4; ++hit) {
    CAPTURE(hit);
    last = rig.scene.time();
    const std::vector<hl::Handle<game::TheWood>> before = rig.Handles<game::TheWood>();
    tree.ThuHoach(true);
    // The frame of the hit, before the wood's own physics has thrown it.
    rig.Until(last + 0.5);
    REQUIRE(tree.treeCrashing);
    if (hit == 1) first = tree.treeCrashing;
    // Later hits must go on breaking the same copy. A new one per hit would bring back the pieces
    // already broken off.
    CHECK(tree.treeCrashing == first);
    CHECK(tree.treeCrashing->gameObject().transform().parent() == &tree.transform());
    CHECK_FALSE(tree.treeObject->activeSelf());
    // Pieces 0 .. hit-1 have left the tree, the rest still stand in it.
    for (int i = 0; i < 4; ++i) {
      CAPTURE(i);
      hl::GameObject* piece = tree.treeCrashing->CrashGroup[i].get();
      if (i < hit - 1) {
        CHECK_FALSE(piece);  // gone 1.5 s after it broke
      } else if (i == hit - 1) {
        REQUIRE(piece);
        CHECK(piece->transform().parent() == nullptr);
        CHECK_FALSE(piece->GetComponent<hl::Rigidbody>()->isKinematic());
      } else {
        // Kinematic pieces are not moved by gravity, which keeps the unbroken part of the trunk
        // standing.
        REQUIRE(piece);
        CHECK(piece->GetComponent<hl::Rigidbody>()->isKinematic());
      }
    }
    // Three new pieces of wood, each 1.5 to either side, 1 to 2 up, within 1 on z.
    const std::vector<game::TheWood*> fresh = rig.AddedSince(before);
    REQUIRE(fresh.size() == 3);
    for (game::TheWood* wood : fresh) {
      // Measured from the tree's own position, so at x = 2 the wood appears at x = 0.5 or 3.5.
      const hl::Vec3 offset = wood->transform().position() - hl::Vec3{2.f, 0.f, 3.f};
      CHECK(std::abs(std::abs(offset.x) - 1.5f) < 1e-4f);
      CHECK(offset.y >= 1.f);
      CHECK(offset.y <= 2.f);
      CHECK(std::abs(offset.z) <= 1.f);
    }
    rig.Until(last + 1.52);
  }
  rig.Until(last + 21.52);
  CHECK(tree.treeObject->activeSelf());
  CHECK_FALSE(tree.treeCrashing);
  rig.Until(last + 22.52);
  CHECK(UserData::WoodAmount() == 12);

  const double again = rig.scene.time();
  // A hit in the second cycle must start again from piece 0, with piece 1 still attached, which
  // shows that the count and the breakable copy were both renewed.
  tree.ThuHoach(false);
  rig.Until(again + 0.51);
  REQUIRE(tree.treeCrashing);
  CHECK(tree.treeCrashing->CrashGroup[0]->transform().parent() == nullptr);
  CHECK(tree.treeCrashing->CrashGroup[1]->transform().parent() != nullptr);
}

TEST_CASE("a tomato or corn plant gives all its fruit to one harvest and is ready again 11 s later") {
  struct Case {
    const char* templ;
    const char* name;
    const char* product;
    bool tomato;
    int fruits;
  };
  for (const Case& c : {Case{"Prefabs/Island/TomatoPlant", "TomatoPlant", "Tomato", true, 4},
                        Case{"Prefabs/Island/CornPlant", "CornPlant", "Corn", false, 3}}) {
    CAPTURE(c.name);
    IslandRig rig(std::string(R"json({"template": ")json") + c.templ + R"json("})json");
    REQUIRE(rig.loaded);
    auto& plant = rig.Get<game::TheTree>(c.name);
    // Set by hand, standing in for the harvester that would claim the plant; the end of the cycle
    // must clear it.
    plant.IsPlayerFocus = true;
    const double t0 = rig.scene.time();
    plant.ThuHoach();
    // Plants drop their fruit a full second after the harvest starts, and all of it at once.
    rig.Until(t0 + 0.98);
    CHECK(ProductsNamed(rig, c.product) == 0);
    plant.IsEdwardFocus = true;
    plant.ThuHoach();  // a second harvester while it waits changes nothing
    rig.Until(t0 + 1.01);
    CHECK(ProductsNamed(rig, c.product) == c.fruits);
    CHECK(rig.SoundsOf("SE_TomatoCorn") == 1);
    for (const auto& fruit : plant.FruitList) CHECK(fruit->transform().localScale() == hl::Vec3{0.f});
    rig.Until(t0 + 2.55);
    CHECK(ProductsNamed(rig, c.product) == 0);
    // Each case has its own rig and save, so the other crop's amount must be 0 and not a remainder
    // from the previous case.
    CHECK(UserData::TomatoAmount() == (c.tomato ? c.fruits : 0));
    CHECK(UserData::CornAmount() == (c.tomato ? 0 : c.fruits));
    rig.Until(t0 + 10.97);
    CHECK(plant.isWaiting);
    CHECK(plant.IsPlayerFocus);
    rig.Until(t0 + 11.02);
    CHECK_FALSE(plant.isWaiting);
    CHECK_FALSE(plant.IsPlayerFocus);
    CHECK_FALSE(plant.IsEdwardFocus);
    for (const auto& fruit : plant.FruitList) CHECK(Near(fruit->transform().localScale(), plant.initScale));
  }
}

TEST_CASE("an absent fruit gives no product and takes no part in regrowth") {
  // The null sits between two real entries, so the plant must skip it and still reach Patch/B:
  // three entries, two tomatoes.
  IslandRig rig(R"json({"name": "Patch", "tag": "TheTree",
    "components": [{"type": "TheTree", "fields": {"FruitList": ["Patch/A", null, "Patch/B"], "IsTomato": true}}],
    "children": [{"name": "A"}, {"name": "B", "transform": {"position": [1, 0, 0]}}]})json");
  REQUIRE(rig.loaded);
  auto& plant = rig.Get<game::TheTree>("Patch");
  plant.ThuHoach();
  rig.Seconds(1.05f);
  CHECK(ProductsNamed(rig, "Tomato") == 2);
  rig.Seconds(11.f);
  CHECK_FALSE(plant.isWaiting);
  CHECK(UserData::TomatoAmount() == 2);
}

TEST_CASE("nodes with short or broken scene data still work as far as their data goes") {
  // Sapling has three apples where a hit normally takes five. Stray asks for breakable tree 9
  // while the rig's game manager lists three.
  IslandRig rig(R"json({"name": "Sapling", "tag": "TheAppleTree",
      "components": [{"type": "TheAppleTree", "fields": {"FruitList": ["Sapling/A0", "Sapling/A1", "Sapling/A2"]}}],
      "children": [{"name": "A0"}, {"name": "A1"}, {"name": "A2"}]},
    {"template": "Prefabs/Island/WoodTree0", "name": "Stray", "transform": {"position": [6, 0, 0]},
     "components": [{"type": "TheTreeForWood", "fields": {"TreeIndex": 9}}]})json");
  REQUIRE(rig.loaded);
  auto& sapling = rig.Get<game::TheAppleTree>("Sapling");
  auto& stray = rig.Get<game::TheTreeForWood>("Stray");
  for (int hit = 1; hit <= 2; ++hit) {
    CAPTURE(hit);
    sapling.ThuHoach(true);
    stray.ThuHoach(true);
    rig.Seconds(0.55f);
    // The first hit gives the three apples there are. At the second hit nothing is left to give,
    // and the first three have already been collected.
    CHECK(ProductsNamed(rig, "AppleThanhPham") == (hit == 1 ? 3 : 0));
    CHECK(ProductsNamed(rig, "Wood") >= 3);
    CHECK_FALSE(stray.treeCrashing);
    rig.Seconds(2.5f);
  }
  CHECK(rig.log.Contains("no breakable tree at index 9"));
  CHECK(UserData::AppleAmount() == 3);
  // Two hits of three pieces each: wood is still paid out although there is no trunk to break.
  CHECK(UserData::WoodAmount() == 6);
}
