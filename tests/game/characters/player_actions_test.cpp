#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/characters/player.h"
#include "game/combat/enemy.h"
#include "game/inventory/bag_link.h"
#include "game/resources/animal_link.h"
#include "game/resources/the_apple_tree.h"
#include "game/resources/the_tree.h"
#include "tests/game/characters/hero_rig.h"

using game::Player;
using hero_test::HeroOptions;
using hero_test::HeroRig;

namespace {

// Stands in for the bag screen and for an animal; records what the hero asks of them.
struct Bag : hl::Component, game::BagLink {
  int cookingOpens = 0;
  // Only counts the call and does not activate the object, so an open bag in the fireplace test is
  // the hero's doing.
  void FirePlaceShowBag() override { ++cookingOpens; }
};

struct Animal : hl::Component, game::AnimalLink {
  bool dead = false;
  bool focus = false;
  int harvests = 0;
  bool wasDie() const override { return dead; }
  void SetIsPlayerFocus(bool f) override { focus = f; }
  // Counts the player's hits only, and leaves dead as it was, so a harvested animal still reports
  // itself alive.
  void ShowAttackedEffect(bool byPlayer) override { harvests += byPlayer ? 1 : 0; }
  hl::Vec3 position() const override { return transform().position(); }
  // Lets the scene JSON set dead, so that an animal can be dead from its first frame.
  void Fields(hl::FieldVisitor& f) override {
    Component::Fields(f);
    f.Field("dead", dead);
  }
};

// Runs while the rig's argument is evaluated, so both types are registered before the rig's
// constructor loads JSON that names them.
HeroOptions At(const std::string& objects) {
  hl::ComponentRegistry::Instance().Register<Bag>("Bag");
  hl::ComponentRegistry::Instance().Register<Animal>("Animal");
  return HeroOptions().Extra(objects);
}

// Formats one object that instantiates a template; {1.2f, 0, 0} becomes [1.2, 0, 0]. The text must
// fit 255 characters, since snprintf cuts off the rest and leaves broken JSON, and names are
// inserted without escaping.
std::string Placed(const char* templ, hl::Vec3 at, const char* name) {
  char text[256];
  std::snprintf(text, sizeof text, R"({"name": "%s", "template": "%s", "transform": {"position": [%g, %g, %g]}})",
                name, templ, static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z));
  return text;
}

}  // namespace

TEST_CASE("in reach of an enemy the hero fights it, striking on every thirtieth frame") {
  HeroRig rig(At(Placed("Prefabs/Island/Enemy", {1.2f, 0, 0}, "Foe")));
  auto* foe = rig.scene.Find("Foe")->GetComponent<game::Enemy>();
  rig.scene.Step();
  CHECK(rig.hero->_myState == Player::State::AttackEnemy);
  CHECK(rig.hero->focusEnemy == foe);
  std::vector<std::uint64_t> strikes;
  float hp = foe->HP;
  // Seventy frames from the start of the rig take in frames 30 and 60 but not 90, hence exactly
  // two strikes.
  for (int i = 0; i < 70 && foe->enemyState != game::Enemy::EState::Die; ++i) {
    rig.scene.Step();
    if (foe->HP < hp) strikes.push_back(rig.scene.frameCount());
    hp = foe->HP;
  }
  REQUIRE(strikes.size() == 2);
  CHECK(strikes[0] % 30 == 0);
  CHECK(strikes[1] == strikes[0] + 30);
  CHECK(rig.hero->isAttacking);
  CHECK(rig.hero->lastAnim == "attack");

  // doctest runs the whole test case again for each subcase, so both start from a fresh rig with
  // two strikes already dealt.
  SUBCASE("the killing blow drops the enemy at once; the next frame he stands") {
    foe->HP = 0.1f;
    while (rig.scene.frameCount() % 30 != 29) rig.scene.Step();
    // The loop stopped at a remainder of 29, so this step is a striking frame, for example 90
    // after 89.
    rig.scene.Step();
    CHECK(foe->enemyState == game::Enemy::EState::Die);
    CHECK(!rig.hero->focusEnemy);
    // The target is dropped within the killing frame, but the state changes only in the next one.
    CHECK(rig.hero->_myState == Player::State::AttackEnemy);
    rig.scene.Step();
    CHECK(rig.hero->_myState == Player::State::Stand);
    CHECK(!rig.hero->isAttacking);
  }
  SUBCASE("an enemy out of reach is let go") {
    foe->transform().SetPosition({5, 0, 0});
    rig.scene.Step();
    CHECK(!rig.hero->focusEnemy);
    CHECK(!rig.hero->isAttacking);
  }
}

TEST_CASE("the hero hits an apple tree as fast as it takes hits, and stands a second after it is spent") {
  HeroRig rig(At(Placed("Prefabs/Island/AppleTree", {0, 0, 1.4f}, "Apple")));
  auto* tree = rig.scene.Find("Apple")->GetComponent<game::TheAppleTree>();
  rig.scene.Step();
  CHECK(rig.hero->_myState == Player::State::ThuHoachTao);
  CHECK(tree->CountAttack == 1);
  CHECK(rig.hero->animator->state() == "thuhoachtraicay");
  CHECK(rig.hero->animator->transform().forward().z == doctest::Approx(1.f));
  int frames = 0;
  // The limit of 600 frames, ten seconds, keeps a tree that stops taking hits from hanging the
  // test.
  while (tree->CountAttack < 4 && frames < 600) {
    rig.scene.Step();
    ++frames;
    // Between hits he waits by the tree without leaving the state.
    if (tree->isWaiting) CHECK(rig.hero->_myState == Player::State::ThuHoachTao);
  }
  REQUIRE(tree->CountAttack == 4);
  // The frame after the fourth hit leaves the harvest for Run; Stand follows a second later.
  rig.scene.Step();
  CHECK(rig.hero->_myState == Player::State::Run);
  rig.Seconds(1.f);
  CHECK(rig.hero->_myState == Player::State::Stand);
  // A spent tree is passed over.
  rig.scene.Step();
  CHECK(rig.hero->_myState == Player::State::Stand);
}

TEST_CASE("a plant in reach is harvested with one swing, and a second later the hero stands again") {
  HeroRig rig(At(Placed("Prefabs/Island/TomatoPlant", {1, 0, 0}, "Tomato")));
  auto* plant = rig.scene.Find("Tomato")->GetComponent<game::TheTree>();
  rig.scene.Step(2);
  CHECK(plant->IsPlayerFocus);
  CHECK(plant->isWaiting);
  CHECK(rig.hero->isAnimPlaying);
  CHECK(rig.hero->lastAnim == "thuhoachtraicay");
  // The swing has already released the plant, although its animation flag stays set for a second.
  CHECK(!rig.hero->theTreeFocus);
  rig.Seconds(1.f);
  CHECK(!rig.hero->isAnimPlaying);
  CHECK(rig.hero->_myState == Player::State::Stand);
}

TEST_CASE("an animal is butchered while alive; a dead one ends the search") {
  for (const bool dead : {false, true}) {
    CAPTURE(dead);
    // The pig at x = 1 and the plant at x = -1 are both in reach. If a dead pig were merely
    // skipped, the plant would be harvested in the second pass.
    HeroRig rig(At(std::string(R"({"name": "Pig", "tag": "Animal", "transform": {"position": [1, 0, 0]},
      "components": [{"type": "SphereCollider", "fields": {"radius": 0.4}}, {"type": "Animal", "fields": {"dead": )") +
                   (dead ? "true" : "false") + "}}]}," + Placed("Prefabs/Island/TomatoPlant", {-1, 0, 0}, "Tomato")));
    auto* pig = rig.scene.Find("Pig")->GetComponent<Animal>();
    rig.scene.Step(2);
    CHECK(pig->harvests == (dead ? 0 : 1));
    CHECK(pig->focus == !dead);
    // The pig comes first in the overlap list; the plant behind it waits.
    CHECK(!rig.scene.Find("Tomato")->GetComponent<game::TheTree>()->isWaiting);
  }
}

TEST_CASE("in a fishing zone the hero lands a fish three seconds into every six-second cast") {
  HeroRig rig(At(R"({"name": "Spot", "tag": "FishingZone", "layer": 2, "transform": {"position": [0, 0, 1]},
    "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 1, 1]}}]})"));
  hl::GameObject* rod = rig.hero->fishingModel.get();
  rig.scene.Step();
  CHECK(rig.hero->_myState == Player::State::CauCa);
  CHECK(rig.hero->isFishing);
  CHECK(rod->activeSelf());
  CHECK(rig.hero->lastAnim == "fishing_start");
  // Fish landed: those in the bag and those still on the shore. A collected fish flies to the
  // hero for 0.3 s before it goes; no check below falls in such a flight.
  const auto fishCount = [&] {
    int n = game::UserData::FishAmount();
    for (const auto& o : rig.scene.objects()) n += o && o->name() == "Clownfish" ? 1 : 0;
    return n;
  };
  // Casts start at 0, 6 and 12 s and land at 3, 9 and 15 s. The checks fall at 2.9, 3.1, 4.1, 7.1
  // and 10.1 s, each clear of a change by at least a tenth of a second.
  rig.Seconds(2.9f);
  CHECK(fishCount() == 0);
  rig.Seconds(0.2f);
  CHECK(fishCount() == 1);
  CHECK(rig.hero->lastAnim == "fishing_end");
  rig.Seconds(1.f);
  CHECK(!rod->activeSelf());
  rig.Seconds(3.f);
  CHECK(rod->activeSelf());
  rig.Seconds(3.f);
  CHECK(fishCount() == 2);

  SUBCASE("walking out after two seconds still lands the fish of that cast") {
    // The third cast starts at 12 s; two seconds into it he walks away.
    rig.Seconds(3.95f);
    CHECK(fishCount() == 2);
    rig.hero->transform().SetPosition({0, 0, -6});
    rig.scene.Step();
    CHECK(rig.hero->_myState == Player::State::Run);
    CHECK(!rod->activeSelf());
    rig.Seconds(1.2f);
    CHECK(fishCount() == 3);
  }
}

TEST_CASE("at the fireplace the bag opens for cooking and holds the hero still until it closes") {
  HeroRig rig(At(R"({"name": "Fire", "tag": "FirePlace", "transform": {"position": [0, 0, 1.5]},
    "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}}]},
    {"name": "Bag", "active": false, "components": [{"type": "Bag"}]})").Unstarted());
  hl::GameObject* bag = nullptr;
  // Two objects are called Bag, the rig's own and the one added here. The loop has no break, so
  // the last match wins, which is the added one with the component.
  for (const auto& o : rig.scene.objects()) {
    if (o && o->name() == "Bag") bag = o.get();
  }
  rig.hero->bagManager = bag;
  rig.scene.Step();
  CHECK(rig.hero->_myState == Player::State::NauAn);
  CHECK(bag->activeSelf());
  CHECK(bag->GetComponent<Bag>()->cookingOpens == 1);
  // The finger stays down from here on, so the drag is still in force when the bag closes.
  rig.Drag({0, 0, 0}, {1, 0, 0});
  rig.Seconds(0.5f);
  CHECK(rig.HeroAt() == hl::Vec3{0.f});

  bag->SetActive(false);
  // He walks as soon as the bag is shut, but the cooking state outlasts the first quarter second.
  rig.Seconds(0.25f);
  CHECK(rig.HeroAt().x > 0.5f);
  CHECK(rig.hero->_myState == Player::State::NauAn);
  rig.Seconds(0.5f);
  CHECK(rig.hero->_myState != Player::State::NauAn);
  // Still one: walking off in the cooking state must not open the bag again.
  CHECK(bag->GetComponent<Bag>()->cookingOpens == 1);
}
