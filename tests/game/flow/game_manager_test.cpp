#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/characters/camera_follow.h"
#include "game/flow/game_manager.h"
#include "game/foundation/companion_link.h"
#include "game/foundation/user_data.h"
#include "tests/game/characters/hero_rig.h"

using hero_test::HeroOptions;
using hero_test::HeroRig;

using game::GameManager;
using game::StoryType;
using game::UserData;

namespace {

// Stands in the scene where the story player and the heal-box holders go; records the calls.
struct StoryScreen : hl::Component, game::StoryPlayerLink {
  std::vector<StoryType> shown;
  void ShowStory(StoryType storyType) override { shown.push_back(storyType); }
};

struct Holder : hl::Component, game::HealBoxHolderLink {
  int hides = 0;
  bool boxShown = false;
  void SetHealBoxActive(bool active) override {
    // Counts calls that hide the box, even when it is already hidden, so the number of hides tells
    // how many rounds have run.
    hides += active ? 0 : 1;
    boxShown = active;
  }
};

struct Elina : hl::Component, game::CompanionLink {
  Elina() : CompanionLink(Who::Elina) {}
  // Counts calls, so that a second showing would be noticed as well.
  int lockShown = 0;
  hl::Component& component() override { return *this; }
  void Die() override {}
  void AttackedByEnemy(float) override {}
  float GetFillSpriteValue() const override { return 1.f; }
  void ShowLastIslandLock() override { ++lockShown; }
};

// The scene text refers to these components by the strings given here, so the two have to match.
void RegisterStandIns() {
  hl::ComponentRegistry::Instance().Register<StoryScreen>("StoryScreen");
  hl::ComponentRegistry::Instance().Register<Holder>("Holder");
}

// The objects the manager switches. Those that start inactive can prove that it turned them on,
// and those that start active that it turned them off.
const char* const kModeObjects = R"({"name": "Sea"}, {"name": "Isle"}, {"name": "Upgrade"}, {"name": "Bag"},
  {"name": "Water", "active": false}, {"name": "Flag", "active": false}, {"name": "Soon", "active": false},
  {"name": "Clear", "active": false}, {"name": "Story", "active": false, "components": [{"type": "StoryScreen"}]},
  {"name": "Rig", "components": [{"type": "CameraFollow", "fields": {"player": "Hero", "mainCamera": "Camera"}}]})";

// Connects the manager's fields to the objects above by name; renaming one there means renaming it
// here.
const char* const kModeFields = R"("water": "Water", "SeaGroup": "Sea", "IslandGroup": "Isle",
  "ButtonUpgrade": "Upgrade", "ButtonBag": "Bag", "clearFlag": "Flag", "CommingSoon": "Soon",
  "ClearEffect": "Clear", "storyManager": "Story", "cameraFollow": "Rig")";

struct ManagerRig : HeroRig {
  explicit ManagerRig(int focusIsland = 0) : HeroRig(Options(focusIsland)) {}
  static HeroOptions Options(int focusIsland) {
    RegisterStandIns();
    return HeroOptions().Extra(kModeObjects).Manager(kModeFields).Focus(focusIsland);
  }
  // Whether the object is switched on; Find sees only active objects.
  bool Shown(const char* name) const {
    for (const auto& object : scene.objects()) {
      if (object && object->name() == name) return object->activeSelf();
    }
    // FAIL ends the test case, so a misspelt name is reported instead of passing as hidden.
    FAIL("no object " << name);
    return false;
  }
  StoryScreen& screen() const {
    StoryScreen* found = nullptr;
    for (const auto& object : scene.objects()) {
      // Searches the whole list because the story object starts inactive, where Find would miss
      // it.
      if (object && object->name() == "Story") found = object->GetComponent<StoryScreen>();
    }
    REQUIRE(found != nullptr);
    return *found;
  }
};

}  // namespace

TEST_CASE("the saved island index chooses sea or island mode at start") {
  struct Case {
    int focus;
    bool sea;
  };
  for (const Case c : {Case{999, true}, Case{0, false}}) {
    CAPTURE(c.focus);
    ManagerRig rig(c.focus);
    // Water starts inactive and is needed in both modes, so this also shows that the manager's
    // start has run.
    CHECK(rig.Shown("Water"));
    CHECK(rig.Shown("Sea") == c.sea);
    CHECK(rig.Shown("Isle") == !c.sea);
    CHECK(rig.Shown("Upgrade") == !c.sea);
    CHECK(rig.Shown("Bag") == !c.sea);
  }
}

TEST_CASE("a story request freezes the world at once and is dropped while it is frozen") {
  ManagerRig rig;
  rig.manager->ShowStory(StoryType::Elina, 0.f);
  CHECK(rig.manager->IsShowStory);
  CHECK(rig.Shown("Story"));
  CHECK(rig.screen().shown == std::vector<StoryType>{StoryType::Elina});
  rig.manager->ShowStory(StoryType::Boss1, 0.f);
  // The second request neither replaces the first nor waits its turn.
  CHECK(rig.manager->requestedStory() == StoryType::Elina);

  SUBCASE("a delayed request waits in game time, frozen meanwhile, and drops others") {
    rig.manager->CloseStory();
    CHECK(!rig.Shown("Story"));
    rig.manager->ShowStory(StoryType::ClearBoss1, 1.f);
    // The world freezes when the request is made, not when its delay ends.
    CHECK(rig.manager->IsShowStory);
    rig.manager->ShowStory(StoryType::Boss1, 0.f);
    rig.Seconds(0.9f);
    // After 0.9 of the 1 s, the list still holds just the story from before. At 1.1 s the delayed
    // one is added, and the request made in between is gone.
    CHECK(rig.screen().shown.size() == 1);
    rig.Seconds(0.2f);
    CHECK(rig.screen().shown.back() == StoryType::ClearBoss1);
    CHECK(rig.manager->requestedStory() == StoryType::ClearBoss1);
  }
}

TEST_CASE("closing a story advances the progress by the stored index; the boss's story leads into his fight") {
  struct Case {
    StoryType story;
    int index;
    int focus;
    int after;
    const char* music;
    // Whether Elina joins as this story closes, which her story does only at index 2 in these
    // cases.
    bool joins;
  };
  const Case cases[] = {
      {StoryType::FirstSea, 0, 999, 1, "BGM_Main_Sea", false}, {StoryType::FirstIsland, 1, 0, 2, "BGM_Main_Island", false},
      {StoryType::Elina, 2, 0, 3, "BGM_Main_Island", true},    {StoryType::Elina, 5, 999, 5, "BGM_Main_Sea", false},
      {StoryType::Elina, 5, 0, 5, "BGM_Main_Island", false},
      // The boss met before Elina or after her: his fight's music, and the progress stays.
      {StoryType::Boss1, 2, 0, 2, "BGM_1_boss_war", false},    {StoryType::Boss1, 3, 0, 3, "BGM_1_boss_war", false},
  };
  for (const Case& c : cases) {
    CAPTURE(static_cast<int>(c.story));
    CAPTURE(c.index);
    CAPTURE(c.focus);
    ManagerRig rig(c.focus);
    hl::GameObject* elinaObject = rig.scene.CreateGameObject("Elina");
    elinaObject->transform().SetPosition({50, 0, 50});
    Elina* elina = elinaObject->AddComponent<Elina>();
    // Set before the story closes, because the stored index decides the step: Elina's story moves
    // 2 on to 3 but leaves 5 alone.
    UserData::SetStoryIndex(c.index);
    rig.manager->ShowStory(c.story, 0.f);
    rig.manager->CloseStory();
    // The music is read after one more frame, once the closed story has handed over.
    rig.scene.Step();
    CHECK(!rig.manager->IsShowStory);
    CHECK(!rig.Shown("Story"));
    CHECK(UserData::StoryIndex() == c.after);
    CHECK(rig.Music() == c.music);
    // Elina joins only as her own story closes.
    CHECK(UserData::IsUnlockElina() == (c.joins ? 1 : 0));
    CHECK(elina->lockShown == (c.joins ? 1 : 0));
    CHECK(rig.EffectPlaying("SE_Add_Friend") == c.joins);
  }
}

TEST_CASE("closing the boss-defeat story clears the chapter and keeps the world frozen") {
  ManagerRig rig;
  UserData::SetStoryIndex(4);
  rig.manager->ShowStory(StoryType::ClearBoss1, 0.f);
  rig.manager->CloseStory();
  // Unlike the other stories here, this one does not release the world, because the clear effect
  // is still to come.
  CHECK(rig.manager->IsShowStory);
  CHECK(UserData::StoryIndex() == 5);
  CHECK(UserData::FocusIslandIndex() == 999);
  CHECK(UserData::IsClearFirstIsland() == 1);
  rig.scene.Step();
  CHECK(rig.Music().empty());
  // The sound is delayed: absent after the first frame and playing a second later.
  CHECK(!rig.EffectPlaying("SE_Affter_ClearBoss"));
  rig.Seconds(1.f);
  CHECK(rig.EffectPlaying("SE_Affter_ClearBoss"));
  // With the second before it this makes about 7.9 s; the next 0.2 s passes the 8 s at which the
  // clear effect appears.
  rig.Seconds(6.9f);
  CHECK(!rig.Shown("Clear"));
  rig.Seconds(0.2f);
  CHECK(rig.Shown("Clear"));
  // Still on the island until the clear effect hands over.
  CHECK(rig.Shown("Isle"));
}

TEST_CASE("island mode comes only from the sea, and clearing the island returns there for good") {
  ManagerRig rig(999);
  hl::GameObject* rigObject = rig.scene.Find("Rig");
  auto* follow = rigObject->GetComponent<game::CameraFollow>();
  rig.manager->SwitchToIslandMode();
  CHECK(UserData::FocusIslandIndex() == 0);
  CHECK(!rig.Shown("Sea"));
  CHECK(rig.Shown("Isle"));
  CHECK(rig.Shown("Bag"));
  // The camera follows the hero on the island and has no target after the return to sea; its field
  // of view goes from 63 to 73.
  CHECK(follow->target == rig.scene.Find("Hero"));
  CHECK(rig.scene.Find("Camera")->GetComponent<hl::Camera>()->fieldOfView() == 63.f);

  // SwitchToIslandMode has stored 0. The index goes back to 999 first, as closing the boss-defeat
  // story does before the return.
  UserData::SetFocusIslandIndex(999);
  rig.manager->ClearFirstIsland();
  CHECK(rig.Shown("Sea"));
  CHECK(!rig.Shown("Isle"));
  CHECK(!rig.Shown("Upgrade"));
  CHECK(rig.Shown("Flag"));
  CHECK(rig.Shown("Soon"));
  CHECK(rig.manager->IsShowStory);
  CHECK(!follow->target);
  CHECK(rig.scene.Find("Camera")->GetComponent<hl::Camera>()->fieldOfView() == 73.f);
  rig.scene.Step();
  CHECK(rig.Music() == "BGM_Main_Sea");

  // A second switch while already on the island changes nothing.
  UserData::SetFocusIslandIndex(0);
  // The sea is still shown from the step before. With the index already 0 the switch must do
  // nothing, so the sea stays on.
  rig.manager->SwitchToIslandMode();
  CHECK(rig.Shown("Sea"));
}

TEST_CASE("every 10 s one of the active heal-box holders shows its box, then the rotation rests") {
  struct Case {
    int activeHolders;
    bool shown;
  };
  // With a single active holder no box is shown, so the second case covers a round that finds none
  // to show.
  for (const Case c : {Case{3, true}, Case{1, false}}) {
    CAPTURE(c.activeHolders);
    RegisterStandIns();
    std::string holders;
    for (int i = 0; i < 3; ++i) {
      holders += std::string(i ? ", " : "") + R"({"name": "H)" + std::to_string(i) + R"(", "active": )" +
                 (i < c.activeHolders ? "true" : "false") + R"(, "components": [{"type": "Holder"}]})";
    }
    HeroRig rig(HeroOptions().Extra(holders).Manager(R"("HealBoxList": ["H0", "H1", "H2"])"));
    std::vector<Holder*> list;
    for (const auto& object : rig.scene.objects()) {
      // Collects the holders from the full list, since two of them are inactive in the second
      // case.
      if (object && object->GetComponent<Holder>()) list.push_back(object->GetComponent<Holder>());
    }
    REQUIRE(list.size() == 3);
    const auto shownCount = [&] {
      int n = 0;
      for (Holder* h : list) n += h->boxShown ? 1 : 0;
      return n;
    };
    rig.Seconds(9.9f);
    CHECK(list[0]->hides == 0);
    rig.Seconds(0.2f);
    CHECK(shownCount() == (c.shown ? 1 : 0));
    // A round first hides the box of each holder, inactive ones included, and then shows at most
    // one.
    for (Holder* h : list) CHECK(h->hides == 1);
    // Total time is now 9.9 + 0.2 + 30 = 40.1 s. Rounds at 10, 20, 30 and 40 s make 4 hides if
    // none could be shown; a shown box stops the count at 1.
    rig.Seconds(30.f);
    // Resting after a box was shown; repeating every 10 s while none could be.
    for (Holder* h : list) CHECK(h->hides == (c.shown ? 1 : 4));
    if (c.shown) {
      for (int i = c.activeHolders; i < 3; ++i) CHECK(!list[static_cast<std::size_t>(i)]->boxShown);
      // Wakes the resting rotation. It waits the 10 s again before its one further round, which
      // brings the hides to 2.
      rig.manager->CheckShowHealBox();
      rig.Seconds(10.1f);
      CHECK(shownCount() == 1);
      for (Holder* h : list) CHECK(h->hides == 2);
    }
  }
}
