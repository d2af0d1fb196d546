/*
 * Drives the hero with scripted pointer input and checks where he walks, what stops him and what
 * he sets off on the way. Each case builds its own HeroRig, acts through drags, lifts or objects
 * moved by hand, then steps the scene before it reads the result. Expected distances are bands
 * rather than exact values, because the walk advances frame by frame. The story cases also set the
 * story index in UserData, which decides what closing a story leads to.
 */
#include <doctest/doctest.h>

#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "game/characters/player.h"
#include "game/foundation/companion_link.h"
#include "game/foundation/story_type.h"
#include "tests/game/characters/hero_rig.h"

using hero_test::HeroOptions;
using hero_test::HeroRig;

using game::Player;
using game::StoryType;
using hl::Vec3;

TEST_CASE("the hero walks the way the finger drags, at up to 7 units a second, and stops when it lifts") {
  HeroRig rig;
  rig.Drag({0, 0, 0}, {1, 0, 0});
  rig.Seconds(0.5f);
  const Vec3 walked = rig.HeroAt();
  // At 7 units a second, half a second covers at most 3.5 units, so 3.6 leaves a little room
  // above. The low bound of 1.5 leaves room for a slower start.
  CHECK(walked.x > 1.5f);
  CHECK(walked.x < 3.6f);
  CHECK(walked.y == 0.f);
  CHECK(walked.z == doctest::Approx(0.f).epsilon(0.01));
  CHECK(rig.hero->lastAnim == "run");
  // The model turned to face the walk; the root never turns.
  CHECK(rig.hero->animator->transform().forward().x > 0.9f);
  CHECK(rig.hero->transform().forward().z == doctest::Approx(1.f));

  rig.Lift();
  const Vec3 stopped = rig.HeroAt();
  rig.Seconds(0.5f);
  // Compared with the place read after the lift, not with where the drag ended, so that sliding on
  // during the next half second would fail.
  CHECK(rig.HeroAt().x == doctest::Approx(stopped.x));
  CHECK(rig.hero->lastAnim == "idle");
  CHECK(rig.hero->direction == Vec3{0.f});
}

TEST_CASE("holding the finger still keeps the hero walking until the island's edge stops him") {
  HeroRig rig;
  rig.Drag({0, 0, 0}, {0, 0, 1});
  rig.Seconds(4.f);
  // The probe one unit ahead leaves the island first.
  const float edge = HeroRig::kIslandHalf;
  // With the probe one unit ahead he should stop near edge - 1. A frame at full speed covers 7 /
  // 60, about 0.12 units, so he can halt a step short of that, and the band allows for it.
  CHECK(rig.HeroAt().z > edge - 1.2f);
  CHECK(rig.HeroAt().z <= edge - 0.85f);
  const Vec3 atEdge = rig.HeroAt();
  rig.Seconds(1.f);
  // Exact equality on purpose: with the finger still held, a blocked hero must not creep or jitter
  // at the edge.
  CHECK(rig.HeroAt() == atEdge);
}

TEST_CASE("a drag in the top 15 % of the screen belongs to the interface and pauses the hero's dealings") {
  HeroRig rig(HeroOptions().Extra(R"({"name": "Dish", "tag": "TheFood", "layer": 2, "transform": {"position": [0.5, 0, 0]},
     "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.3}}]})").Unstarted());
  // The strip begins at 0.85 x 1136 = 965.6 pixels, and 0.86 gives about 977, just inside it.
  // Pointer y grows upwards here.
  const float top = 0.86f * 1136.f;
  rig.input().PointerDown(200.f, top);
  rig.scene.Step();
  rig.input().PointerMove(400.f, top + 20.f);
  rig.Seconds(1.f);
  CHECK(rig.HeroAt() == Vec3{0.f});
  // The dish at his feet waits while the last touch lies up there.
  CHECK(rig.scene.Find("Dish") != nullptr);
  rig.input().PointerUp(400.f, top + 20.f);
  // This press is below the strip and does not move, so the dish must go because the hero's
  // dealings resumed, not because he walked to it.
  rig.input().PointerDown(320.f, 500.f);
  rig.Seconds(0.1f);
  CHECK(rig.scene.Find("Dish") == nullptr);
}

TEST_CASE("a press that starts on an interface button never walks the hero, even dragged off it") {
  // A button low on the screen, where a drag would otherwise walk him; the rig's atlas lacks
  // its picture, which is logged, and expected.
  hl::LogCapture noPicture;
  HeroRig rig(HeroOptions().Extra(R"({"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
     {"name": "Bag", "transform": {"position": [0, -300, 0]}, "components": [
       {"type": "UiRect", "fields": {"size": [160, 160]}}, {"type": "UiSprite", "fields": {"sprite": "btn_on"}},
       {"type": "UiButton"}]}]})"));
  // The bag sits 300 below the canvas centre: 568 - 300 = 268 pixels up the screen. It is 160 wide
  // and high, so a press at its centre is on it, while the later press 200 pixels to the right is
  // well past its half-width of 80.
  const float bagY = 1136.f / 2.f - 300.f;
  rig.input().PointerDown(320.f, bagY);
  rig.scene.Step();
  rig.input().PointerMove(520.f, bagY + 200.f);
  rig.Seconds(1.f);
  CHECK(rig.HeroAt() == Vec3{0.f});
  rig.Lift();
  // The same drag begun beside the button walks him.
  rig.input().PointerDown(520.f, bagY);
  rig.scene.Step();
  rig.input().PointerMove(600.f, bagY + 200.f);
  rig.Seconds(0.5f);
  CHECK(rig.HeroAt() != Vec3{0.f});
}

namespace {

// Both a component and the companion link, so component() can hand back the object itself. The
// link is built with Who::Elina, and the other overrides are the least the interface demands.
struct ElinaStandIn : hl::Component, game::CompanionLink {
  ElinaStandIn() : CompanionLink(Who::Elina) {}
  hl::Component& component() override { return *this; }
  void Die() override {}
  void AttackedByEnemy(float) override {}
  float GetFillSpriteValue() const override { return 1.f; }
};

}  // namespace

TEST_CASE("near Elina her story is asked for in every free frame until she has joined") {
  HeroRig rig;
  hl::GameObject* elina = rig.scene.CreateGameObject("Elina");
  elina->transform().SetPosition({0, 0, 6});
  elina->AddComponent<ElinaStandIn>();
  rig.Seconds(0.5f);
  CHECK(rig.manager->requestedStory() == StoryType::None);
  // She was 6 units away without effect; 4.9 brings her into range, so the limit lies between the
  // two.
  elina->transform().SetPosition({0, 0, 4.9f});
  rig.scene.Step();
  CHECK(rig.manager->requestedStory() == StoryType::Elina);
  // With the story index set by hand, closing the story leaves her unjoined the first time. Only
  // the second close, with the index at 2, unlocks her and ends the asking.
  game::UserData::SetStoryIndex(1);
  rig.manager->CloseStory();
  rig.scene.Step();
  // Still not joined: asked for again at once.
  CHECK(rig.manager->IsShowStory);
  CHECK(game::UserData::StoryIndex() == 2);
  rig.manager->CloseStory();
  CHECK(game::UserData::IsUnlockElina() == 1);
  rig.Seconds(0.5f);
  CHECK(!rig.manager->IsShowStory);
}

TEST_CASE("a low log one unit ahead stops the hero as the island's edge does") {
  HeroRig rig(HeroOptions().Extra(R"({"name": "Log", "transform": {"position": [3, 0, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [1, 0.6, 4]}}]})"));
  rig.Drag({0, 0, 0}, {1, 0, 0});
  rig.Seconds(2.f);
  // The log is 1 unit thick around x = 3, so its near face is at 2.5. The probe one unit ahead
  // touches it when he stands at 1.5, and the band is that value with about a frame's walk to
  // spare.
  CHECK(rig.HeroAt().x < 1.65f);
  CHECK(rig.HeroAt().x > 1.3f);
}

TEST_CASE("near the boss the boss story is asked for once per approach") {
  HeroRig rig(HeroOptions().Extra(R"({"name": "Boss", "transform": {"position": [0, 0, 8.5]}})"));
  // The hero measures his distance from this object, so the case can later make him near or far by
  // moving the boss alone.
  rig.hero->FirstBoss = rig.scene.Find("Boss");
  rig.Drag({0, 0, 0}, {0, 0, 1});
  rig.Seconds(0.4f);
  // In 0.4 s he walks at most 2.8 units, which leaves at least 5.7 to the boss: still too far for
  // the story.
  CHECK(rig.manager->requestedStory() == StoryType::None);
  rig.Seconds(0.6f);
  CHECK(rig.manager->requestedStory() == StoryType::Boss1);
  CHECK(rig.manager->IsShowStory);
  CHECK(rig.hero->isNearBoss);
  CHECK(rig.hero->_myState == Player::State::Stand);
  // Frozen while the story shows.
  const Vec3 frozen = rig.HeroAt();
  rig.Seconds(0.5f);
  CHECK(rig.HeroAt() == frozen);

  game::UserData::SetStoryIndex(3);
  rig.manager->CloseStory();
  rig.Seconds(0.2f);
  CHECK(!rig.manager->IsShowStory);
  CHECK(rig.Music() == "BGM_1_boss_war");

  // Far enough away, the island music returns and the next approach asks again.
  rig.Lift();
  rig.hero->transform().SetPosition({0, 0, -9});
  rig.Seconds(0.1f);
  // At 17.5 units he still counts as near, though the story did not start from 5.7 or more.
  // Leaving takes a far greater distance than arriving, so small steps back and forth cannot ask
  // again; the move to 19 units crosses it.
  CHECK(rig.hero->isNearBoss);
  rig.scene.Find("Boss")->transform().SetPosition({0, 0, 10});
  rig.Seconds(0.1f);
  CHECK(!rig.hero->isNearBoss);
  CHECK(rig.Music() == "BGM_Main_Island");
  rig.scene.Find("Boss")->transform().SetPosition({0, 0, -6});
  rig.Seconds(0.1f);
  CHECK(rig.manager->IsShowStory);
  CHECK(rig.hero->isNearBoss);
}

TEST_CASE("walking over a cooked dish eats it; over a heal box takes it and restarts the rotation") {
  HeroRig rig(HeroOptions().Extra(R"({"name": "Dish", "tag": "TheFood", "layer": 2, "transform": {"position": [2, 0, 0]},
     "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.3}}]},
    {"name": "Box", "tag": "HealBox", "layer": 2, "transform": {"position": [2.5, 0, 0]},
     "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.3}}]})"));
  // Found before the walk and kept, since the box is only switched off when taken, whereas the
  // dish leaves the scene.
  hl::GameObject* box = rig.scene.Find("Box");
  std::vector<game::ItemType> eaten;
  rig.manager->OnUseFood.Add([&](game::ItemType item) { eaten.push_back(item); });
  rig.hero->HP = 50.f;
  rig.Drag({0, 0, 0}, {1, 0, 0});
  rig.Seconds(0.6f);
  REQUIRE(eaten.size() == 2);
  // One a frame: the dish first, the box in a later frame.
  CHECK(eaten[0] == game::ItemType::FOOD_FOOD);
  CHECK(eaten[1] == game::ItemType::HEAL_BOX);
  CHECK(rig.scene.Find("Dish") == nullptr);
  CHECK(!box->activeSelf());
  // A tomato dish heals 7.5; the box fills half the bar, capped at full.
  CHECK(rig.hero->HP == doctest::Approx(100.f));
}
