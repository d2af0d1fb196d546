/*
 * Runs a cooking fire and a set of heal box holders in a small hero scene and checks their timing,
 * queueing and healing. FireRig adds a fire with its bar, prompt and dish template; HealRig adds
 * three holders and lists them for the manager. Both rigs first put the hero out of reach, so a
 * test decides when he touches a dish or a box by moving him and stepping the scene. Tests let
 * time pass with Seconds and Step, and their checks sit just before and just after each 5 s or 10
 * s mark.
 */
#include <doctest/doctest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "game/foundation/item_type.h"
#include "game/inventory/heal_box.h"
#include "game/inventory/the_fire_place.h"
#include "tests/game/characters/hero_rig.h"

using game::ItemType;
using hero_test::HeroOptions;
using hero_test::HeroRig;

namespace {

// The bar's _Cutoff starts at 1, so a reading of 0 right after Cook shows that the fire emptied
// it. Dish is the object named by foodBase; it starts inactive, which is how Dishes() tells it
// from the cooked ones.
const char* const kFire = R"(
  {"name": "FirePlace", "tag": "FirePlace", "transform": {"position": [0, 0, 8]}, "components": [
    {"type": "TheFirePlace", "fields": {"fillSprite": "FirePlace/Bar", "foodBase": "Dish", "prompt": "FirePlace/Prompt"}}],
   "children": [{"name": "Bar", "active": false, "components": [
      {"type": "SpriteRenderer", "fields": {"floatNames": ["_Cutoff"], "floatValues": [1]}}]},
                {"name": "Prompt"}]},
  {"name": "Dish", "tag": "TheFood", "active": false, "components": [
    {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.4}}]})";

struct FireRig : HeroRig {
  FireRig() : HeroRig(HeroOptions().Extra(kFire)) {
    fire = scene.Find("FirePlace")->GetComponent<game::TheFirePlace>();
    REQUIRE(fire != nullptr);
    // The fire is at z = 8, so the hero stands 14 units off and no healing comes about until a
    // test moves him onto a dish.
    hero->transform().SetPosition({0.f, 0.f, -6.f});
  }
  float Fill() const {
    // Bar has to stay the first child in kFire, because it is reached by index. Going through the
    // parent's transform works whether or not the bar is switched on.
    return scene.Find("FirePlace")->transform().children()[0]->gameObject().GetComponent<hl::Renderer>()->material().GetFloat(
        "_Cutoff");
  }
  int Dishes() const {
    int count = 0;
    // The object list can hold empty slots, hence the null test. Each match adds true, which
    // counts as 1.
    for (const auto& object : scene.objects()) count += object && object->name() == "Dish" && object->activeSelf();
    return count;
  }
  game::TheFirePlace* fire = nullptr;
};

}  // namespace

TEST_CASE("every cooking takes 5 s with its bar filling from 0, however many came before") {
  FireRig rig;
  // The second and third rounds would show any progress carried over from the cooking before.
  for (int round = 1; round <= 3; ++round) {
    CAPTURE(round);
    rig.fire->Cook(ItemType::Corn);
    CHECK(rig.fire->CookAmount == static_cast<float>(round));
    CHECK(rig.Fill() == 0.f);
    rig.Seconds(2.5f);
    CHECK(rig.Fill() == doctest::Approx(0.5f).epsilon(0.02));
    // 2.5 + 2.45 = 4.95 s, just short of the end; the next 0.1 s crosses the 5 s mark.
    rig.Seconds(2.45f);
    CHECK(rig.fire->isCooking);
    rig.Seconds(0.1f);
    CHECK(!rig.fire->isCooking);
    CHECK(rig.Dishes() == round);
  }
}

TEST_CASE("the cold fire invites cooking; the invitation gives way to the bar while it burns") {
  FireRig rig;
  hl::GameObject* prompt = rig.scene.Find("FirePlace/Prompt");
  REQUIRE(prompt != nullptr);
  CHECK(prompt->activeSelf());
  rig.fire->Cook(ItemType::Corn);
  CHECK_FALSE(prompt->activeSelf());
  rig.Seconds(5.1f);
  CHECK(prompt->activeSelf());
}

TEST_CASE("a cook request while the fire burns waits its turn: one dish after the other, none lost") {
  FireRig rig;
  rig.fire->Cook(ItemType::Pork);
  rig.Seconds(1.f);
  rig.fire->Cook(ItemType::Fish);
  rig.fire->Cook(ItemType::Apple);
  // CookAmount counts cookings begun, not requests: three calls so far, but the fish and the apple
  // still wait.
  CHECK(rig.fire->CookAmount == 1.f);
  rig.Seconds(4.1f);
  CHECK(rig.Dishes() == 1);
  // The next starts at once, from an empty bar, and takes its own 5 s.
  CHECK(rig.fire->isCooking);
  CHECK(rig.fire->cookingItem == ItemType::Fish);
  // Pork ended at 5 s and 5.1 s have gone by, so the fish is about 0.1 s in and the bar reads near
  // 0.1 / 5 = 0.02.
  CHECK(rig.Fill() < 0.05f);
  // This brings the fish to about 4.9 s, still unfinished; the 0.3 s after it completes the second
  // dish.
  rig.Seconds(4.8f);
  CHECK(rig.Dishes() == 1);
  rig.Seconds(0.3f);
  CHECK(rig.Dishes() == 2);
  rig.Seconds(5.1f);
  CHECK(rig.Dishes() == 3);
  CHECK(!rig.fire->isCooking);
  CHECK(rig.fire->waitingItems.empty());
}

TEST_CASE("a dish heals by what it was made of, not by the fire's last cook") {
  FireRig rig;
  rig.fire->Cook(ItemType::Apple);
  rig.Seconds(5.1f);
  // The apple's dish is out by now, so this makes Fish the fire's latest item while the dish to be
  // eaten is still the apple's.
  rig.fire->Cook(ItemType::Fish);
  rig.hero->HP = 50.f;
  hl::GameObject* appleDish = nullptr;
  // The fish is still cooking, so the one active Dish is the apple's.
  for (const auto& object : rig.scene.objects()) {
    if (object && object->name() == "Dish" && object->activeSelf()) appleDish = object.get();
  }
  REQUIRE(appleDish != nullptr);
  // One step with the hero on the dish is enough for the touch to count. The apple adds 10 to the
  // 50 HP.
  rig.hero->transform().SetPosition(appleDish->transform().position());
  rig.scene.Step();
  CHECK(rig.hero->HP == doctest::Approx(60.f));
}

TEST_CASE("the fire stands still while the time scale is 0") {
  FireRig rig;
  rig.fire->Cook(ItemType::Tomato);
  // Set before any step, so the progress must still be exactly 0 after 10 s. The scale is static
  // state and has to return to 1 before the last wait can finish the cooking.
  hl::Time::SetTimeScale(0.f);
  rig.Seconds(10.f);
  CHECK(rig.fire->isCooking);
  CHECK(rig.fire->CookProgress == 0.f);
  hl::Time::SetTimeScale(1.f);
  rig.Seconds(5.1f);
  CHECK(!rig.fire->isCooking);
}

namespace {

// Writes all three holders, since HealRig lists all three, and switches on the first `active` of
// them: with 1, Holder0 is on and the other two are off.
std::string Holders(int active) {
  std::string text;
  const float places[3][2] = {{-6.f, -5.f}, {6.f, 5.f}, {0.f, 9.f}};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    text += std::string(i ? "," : "") + R"({"name": "Holder)" + n + R"(", "active": )" + (i < active ? "true" : "false") +
            R"(, "transform": {"position": [)" + std::to_string(places[i][0]) + ", 0, " + std::to_string(places[i][1]) +
            R"(]}, "components": [{"type": "TheHealParrent", "fields": {"healBox": "Holder)" + n + R"(/Box"}}],
      "children": [{"name": "Box", "tag": "HealBox", "active": false, "components": [
        {"type": "TheHealBox"}, {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.4}}]}]})";
  }
  return text;
}

struct HealRig : HeroRig {
  explicit HealRig(int active)
      : HeroRig(HeroOptions().Extra(Holders(active)).Manager(R"("HealBoxList": ["Holder0", "Holder1", "Holder2"])")) {
    // Even a box shifted by 4 on both axes from Holder0 at (-6, -5) gets no closer than (-2, -9),
    // 2 units from the hero.
    hero->transform().SetPosition({0.f, 0.f, -9.f});
  }
  std::vector<hl::GameObject*> ShownBoxes() const {
    std::vector<hl::GameObject*> boxes;
    for (const auto& object : scene.objects()) {
      // A box may be on while its holder is off, so the whole parent chain has to be active for it
      // to count as shown.
      if (object && object->name() == "Box" && object->activeInHierarchy()) boxes.push_back(object.get());
    }
    return boxes;
  }
};

}  // namespace

TEST_CASE("one heal box shows 10 s after start; taking it leaves none for 10 s, then one again") {
  HealRig rig(3);
  rig.Seconds(9.9f);
  CHECK(rig.ShownBoxes().empty());
  rig.Seconds(0.2f);
  const auto boxes = rig.ShownBoxes();
  REQUIRE(boxes.size() == 1);
  // The box lies within 4 of its place on each side, at ground level.
  const hl::Vec3 place = boxes[0]->transform().parent()->position();
  const hl::Vec3 at = boxes[0]->transform().position();
  CHECK(std::abs(at.x - place.x) <= 4.f);
  CHECK(std::abs(at.z - place.z) <= 4.f);
  CHECK(at.y == place.y);

  // The box heals 50. Starting at 20 keeps the result at 70, so the full amount can be read.
  rig.hero->HP = 20.f;
  rig.hero->transform().SetPosition(at);
  rig.scene.Step();
  CHECK(rig.hero->HP == doctest::Approx(70.f));
  CHECK(rig.ShownBoxes().empty());
  // He steps away again, or he could take the next box the moment it appears.
  rig.hero->transform().SetPosition({0.f, 0.f, -9.f});
  rig.Seconds(9.8f);
  CHECK(rig.ShownBoxes().empty());
  rig.Seconds(0.3f);
  CHECK(rig.ShownBoxes().size() == 1);
}

TEST_CASE("with a single active place no heal box ever shows") {
  HealRig rig(1);
  // Long enough for four waits of 10 s, so a box that was merely late would show up.
  rig.Seconds(45.f);
  CHECK(rig.ShownBoxes().empty());
}

TEST_CASE("a box shown again and again stays near its place: the offsets never add up") {
  HealRig rig(3);
  game::TheHealParrent* holder = rig.scene.Find("Holder0")->GetComponent<game::TheHealParrent>();
  hl::GameObject* box = holder->healBox.get();
  const hl::Vec3 place = box->transform().localPosition();
  std::vector<hl::Vec3> spots;
  // Offsets are measured from the place read before the first showing. Were each draw added to the
  // last, forty of them could drift past 4.
  for (int i = 0; i < 40; ++i) {
    holder->SetHealBoxActive(true);
    rig.scene.Step();
    const hl::Vec3 at = box->transform().localPosition() - place;
    spots.push_back(at);
    CHECK(std::abs(at.x) <= 4.f);
    CHECK(std::abs(at.z) <= 4.f);
    holder->SetHealBoxActive(false);
  }
  // Each showing draws a fresh spot.
  CHECK(spots[0] != spots[1]);
}
