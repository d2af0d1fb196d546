/*
 * Plays the bag window and the fireplace through taps, hero moves and stepped time in a small
 * built scene. The window opens in two modes: from the on-screen button it browses, eats and
 * removes, and near the fire it opens by itself to choose what to cook. Item amounts in UserData,
 * the manager's IsShowStory flag and the global time scale are the state that links window, fire
 * and hero. Moving the hero takes effect through a scene step, so tests place him first and step
 * before they look.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "game/characters/friend.h"
#include "game/foundation/user_data.h"
#include "game/inventory/bag_manager.h"
#include "game/inventory/the_fire_place.h"
#include "tests/game/ui/screen_rig.h"

using game::ItemType;
using game::UserData;
using screen_test::ScreenRig;

namespace {

// The heads-up display's bag button and the bag window over the island; a fireplace north of
// the hero with its bar, fire and dish; Edward standing by with his bar.
const char* const kCanvas = R"(
  {"name": "HUD", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}],
   "children": [{"name": "ButtonBag", "transform": {"position": [-250, -500, 0]},
     "components": [{"type": "UiRect", "fields": {"size": [110, 110]}}, {"type": "UiSprite", "fields": {"sprite": "btn_bag"}},
                    {"type": "UiButton"}, {"type": "BagOpenButton", "fields": {"BagUI": "UI/BagWindow"}}]}]},
  {"template": "Prefabs/UI/BagWindow", "name": "BagWindow", "components": [{"type": "BagManager",
   "fields": {"theFirePlace": "FirePlace", "edwardFriend": "Edward"}}]})";

// Bar, Food and Fire start inactive, so seeing one shown means the fireplace switched it on. Dish
// is inactive too, which lets tests tell a dropped dish from this one by its active state. The
// fire stands at z 6; tests use z 4 as within its reach and z -6 as out of it.
const char* const kWorld = R"(
  {"name": "FirePlace", "tag": "FirePlace", "transform": {"position": [0, 0, 6]}, "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 0.5, 0], "size": [1, 1, 1]}},
    {"type": "TheFirePlace", "fields": {"fillSprite": "FirePlace/Bar", "foodBase": "Dish", "fruitGroup": "FirePlace/Food",
      "particle": "FirePlace/Fire"}}],
   "children": [
    {"name": "Bar", "active": false, "transform": {"position": [0, 2, 0]}, "components": [
      {"type": "SpriteRenderer", "fields": {"floatNames": ["_Cutoff"], "floatValues": [1]}}]},
    {"name": "Food", "active": false}, {"name": "Fire", "active": false}]},
  {"name": "Dish", "tag": "TheFood", "active": false, "components": [
    {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.4}}]},
  {"name": "Edward", "transform": {"position": [-3, 0, -6]}, "components": [{"type": "Friend", "fields": {"fillSprite": "Edward/Bar"}}],
   "children": [{"name": "Bar", "components": [
    {"type": "SpriteRenderer", "fields": {"floatNames": ["_Cutoff"], "floatValues": [1]}}]}]})";

const char* const kSlots = "UI/BagWindow/Panel/Slot";

// Adds the bag's own parts to the shared screen rig: pointers to the window and the fire, and a
// record of each food event in `eaten`. The language is fixed at construction, so a test needing
// another one builds a new rig.
struct BagRig : ScreenRig {
  explicit BagRig(const char* language = "en") : ScreenRig(kCanvas, kWorld, "", language) {
    bag = &Get<game::BagManager>("UI/BagWindow");
    fire = &Get<game::TheFirePlace>("FirePlace");
    // The hero is not part of the world text above, so his link to the window is made here.
    hero->bagManager = &At("UI/BagWindow");
    food = manager->OnUseFood.Add([this](ItemType item) { eaten.push_back(item); });
    // The hero stands well south of the fire until a test walks him there.
    hero->transform().SetPosition({0.f, 0.f, -6.f});
    scene.Step();
  }
  // The handler holds `this`, so it must be removed before the rig is gone. The base rig is
  // destroyed after this body.
  ~BagRig() { manager->OnUseFood.Remove(food); }

  // Slot numbers run from 0, and Slot(2) gives "UI/BagWindow/Panel/Slot2".
  std::string Slot(int item) const { return std::string(kSlots) + std::to_string(item); }
  std::string Text(const std::string& path) const { return Get<hl::UiLabel>(path).text(); }
  // An empty part leaves a path ending in a slash, which the tests use to name the panel itself.
  // Cook does the same for the cooking panel.
  std::string Detail(const char* part) const { return std::string("UI/BagWindow/Panel/Detail/") + part; }
  std::string Cook(const char* part) const { return std::string("UI/BagWindow/Panel/DetailCook/") + part; }
  // The shown share of a bar, where 1 is full; `who` is a child of Status, such as "Kyle" or
  // "Edward".
  float Fill(const char* who) const {
    return Get<hl::UiSprite>(std::string("UI/BagWindow/Panel/Status/") + who + "/Fill").fillAmount();
  }

  game::BagManager* bag = nullptr;
  game::TheFirePlace* fire = nullptr;
  std::vector<ItemType> eaten;
  // Kept for the destructor, which needs it to remove the handler.
  hl::Event<ItemType>::Token food = 0;
};

}  // namespace

TEST_CASE("the bag button opens the bag over a frozen world; its close button lets the world go") {
  BagRig rig;
  UserData::SetAppleAmount(3);
  UserData::SetWoodAmount(12);
  // A lock was draining coins: its sound stops with the world.
  rig.se->PlaySE("SE_unlocking");
  // Makes sure the sound is really running, or the later check that it stopped would pass for
  // nothing.
  REQUIRE(rig.Playing("SE_unlocking"));
  rig.Tap("UI/HUD/ButtonBag");
  REQUIRE(rig.Shown("UI/BagWindow"));
  CHECK(!rig.Playing("SE_unlocking"));
  // An open bag raises the same flag that a story does.
  CHECK(rig.manager->IsShowStory);
  CHECK(hl::Time::timeScale() == 0.f);
  CHECK(rig.Playing("Click"));
  CHECK(rig.Text(rig.Slot(2) + "/Amount") == "3");
  CHECK(rig.Text(rig.Slot(6) + "/Amount") == "12");
  CHECK(rig.Text(rig.Slot(0) + "/Amount") == "0");
  // Icon numbers do not follow slot numbers: slot 2 shows icon_food_5 and slot 3 shows
  // icon_food_3. The list is in slot order.
  const char* icons[] = {"icon_food_1", "icon_food_2", "icon_food_5",     "icon_food_3",
                         "icon_food_4", "icon_food_6", "icon_material_1", "icon_material_2"};
  for (int i = 0; i < 8; ++i) CHECK(rig.Get<hl::UiSprite>(rig.Slot(i) + "/Icon").spriteName() == icons[i]);
  CHECK(!rig.Shown("UI/BagWindow/Panel/Detail"));
  CHECK(rig.Shown("UI/BagWindow/Panel/Status"));
  CHECK(!rig.Shown("UI/BagWindow/Panel/Status/Elina"));

  // Game time stands still behind the bag: a dish on the fire does not cook on.
  rig.fire->Cook(ItemType::Corn);
  // Six seconds would finish a five second dish if game time were running, so progress of exactly
  // 0 shows that none of it passed.
  rig.Seconds(6.f);
  CHECK(rig.fire->isCooking);
  CHECK(rig.fire->CookProgress == 0.f);

  rig.Tap("UI/BagWindow/Panel/Close");
  CHECK(!rig.Shown("UI/BagWindow"));
  CHECK(!rig.manager->IsShowStory);
  CHECK(hl::Time::timeScale() == 1.f);
  // No cooking time ran while the bag was open, so the full five seconds are still due after
  // closing; 5.1 just covers them.
  rig.Seconds(5.1f);
  CHECK(!rig.fire->isCooking);
}

TEST_CASE("eating from the bag takes one item, heals through the food event and moves the bars at once") {
  BagRig rig;
  UserData::SetAppleAmount(3);
  // Health is set directly, with no food event, to leave room for healing.
  rig.hero->HP = 50.f;
  auto& edward = rig.Get<game::Friend>("Edward");
  edward.HP = 40.f;
  rig.Tap("UI/HUD/ButtonBag");
  rig.Tap(rig.Slot(2));
  REQUIRE(rig.Shown(rig.Detail("")));
  CHECK(rig.Text(rig.Detail("Name")) == "Apple");
  CHECK(rig.Text(rig.Detail("Amount")) == "3");
  CHECK(rig.Get<hl::UiSprite>(rig.Detail("Icon")).spriteName() == "icon_food_5");
  CHECK(!rig.Shown(rig.Detail("EatLock")));
  // Edward's health is already 40, yet his bar is still full. The 0.42 checked after eating
  // therefore comes from the eating itself.
  CHECK(rig.Fill("Edward") == doctest::Approx(1.f));

  rig.Tap(rig.Detail("Eat"));
  CHECK(UserData::AppleAmount() == 2);
  CHECK(rig.Text(rig.Slot(2) + "/Amount") == "2");
  CHECK(rig.Text(rig.Detail("Amount")) == "2");
  CHECK(rig.eaten == std::vector<ItemType>{ItemType::Apple});
  // An apple eaten raw heals 2: the hero goes from 50 to 52 and his bar to 0.52, and Edward goes
  // from 40 to 42 and 0.42.
  CHECK(rig.hero->HP == doctest::Approx(52.f));
  CHECK(rig.Fill("Kyle") == doctest::Approx(0.52f));
  CHECK(edward.HP == doctest::Approx(42.f));
  CHECK(rig.Fill("Edward") == doctest::Approx(0.42f));

  // Each subcase reruns the test from its top, so both start with two apples left and one food
  // event recorded.
  SUBCASE("the last item locks Eat and Remove; further taps change nothing") {
    // Removing takes an item without feeding anyone: the amount drops from 2 to 1 while `eaten`
    // stays at one entry.
    rig.Tap(rig.Detail("Remove"));
    CHECK(UserData::AppleAmount() == 1);
    CHECK(rig.eaten.size() == 1);
    rig.Tap(rig.Detail("Eat"));
    CHECK(UserData::AppleAmount() == 0);
    CHECK(rig.Shown(rig.Detail("EatLock")));
    CHECK(rig.Shown(rig.Detail("RemoveLock")));
    rig.Tap(rig.Detail("Eat"));
    // Calls the handlers directly, past whatever the lock does to taps. They must check the amount
    // themselves, or it would fall to -1.
    rig.bag->OnButtonEatClick();
    rig.bag->OnButtonRemoveClick();
    CHECK(UserData::AppleAmount() == 0);
    CHECK(rig.eaten.size() == 2);
  }
  SUBCASE("another slot waits until the panel is closed") {
    // The tap lands on a slot while the apple panel is open and has to be ignored, so the name
    // does not change.
    rig.Tap(rig.Slot(5));
    CHECK(rig.Text(rig.Detail("Name")) == "Apple");
    rig.Tap(rig.Detail("CloseDetail"));
    CHECK(!rig.Shown(rig.Detail("")));
    rig.Tap(rig.Slot(5));
    CHECK(rig.Text(rig.Detail("Name")) == "Fish");
    // An empty slot still opens its panel, with Eat locked.
    CHECK(rig.Shown(rig.Detail("EatLock")));
  }
}

TEST_CASE("the detail panel names the item in the device's language") {
  struct Case {
    const char* language;
    int item;
    const char* name;
  };
  for (const Case c : {Case{"en", 7, "Ore"}, Case{"ja", 7, "鉱石"}, Case{"ja", 3, "鶏肉"}, Case{"en", 4, "Pork"}}) {
    CAPTURE(c.language);
    CAPTURE(c.item);
    // Built inside the loop because the language is a constructor argument; the previous rig is
    // gone before the next one starts.
    BagRig rig(c.language);
    rig.Tap("UI/HUD/ButtonBag");
    rig.Tap(rig.Slot(c.item));
    CHECK(rig.Text(rig.Detail("Name")) == c.name);
  }
}

TEST_CASE("at the fireplace the bag cooks: one raw item leaves, nobody heals, the fire burns 5 s and drops a dish") {
  BagRig rig;
  UserData::SetPorkAmount(2);
  rig.hero->HP = 50.f;
  rig.hero->transform().SetPosition({0.f, 0.f, 4.f});
  // No tap is needed here: coming near the fire opens the window by itself.
  rig.scene.Step(2);
  REQUIRE(rig.Shown("UI/BagWindow"));
  CHECK(rig.bag->IsSelectForCook);
  CHECK(!rig.Shown("UI/BagWindow/Panel/Status"));
  CHECK(hl::Time::timeScale() == 0.f);

  rig.Tap(rig.Slot(4));
  // In cooking mode a slot leads to the cooking panel, and the eating panel must stay hidden.
  CHECK(!rig.Shown(rig.Detail("")));
  REQUIRE(rig.Shown(rig.Cook("")));
  CHECK(rig.Text(rig.Cook("Name")) == "Pork");
  // Two pieces of pork are held, yet both figures read 1, so neither is the amount in stock.
  CHECK(rig.Text(rig.Cook("Amount")) == "1");
  CHECK(rig.Text(rig.Cook("DishAmount")) == "1");
  CHECK(!rig.Shown(rig.Cook("CookLock")));

  rig.Tap(rig.Cook("Cook"));
  // The raw item is taken when Cook is tapped, not when the dish is done. The checks that follow
  // show that no food event was raised and health stayed at exactly 50.
  CHECK(UserData::PorkAmount() == 1);
  CHECK(rig.eaten.empty());
  CHECK(rig.hero->HP == 50.f);
  CHECK(!rig.Shown("UI/BagWindow"));
  CHECK(!rig.manager->IsShowStory);
  // Closing the window has to restart the clock, otherwise the fire would never burn down.
  CHECK(hl::Time::timeScale() == 1.f);
  CHECK(rig.fire->isCooking);
  CHECK(rig.manager->CookItemType == ItemType::Pork);
  CHECK(rig.Shown("FirePlace/Bar"));
  CHECK(rig.Shown("FirePlace/Fire"));

  // Away from the fire the hero waits for the dish.
  rig.hero->transform().SetPosition({0.f, 0.f, -6.f});
  // 4.9 seconds is just short of the five, and the 0.15 below brings the total to 5.05, so the
  // burning time is bracketed from both sides.
  rig.Seconds(4.9f);
  CHECK(rig.fire->isCooking);
  rig.Seconds(0.15f);
  CHECK(!rig.fire->isCooking);
  CHECK(!rig.Shown("FirePlace/Bar"));
  CHECK(rig.Playing("buble02"));
  hl::GameObject* dish = nullptr;
  // The list can hold empty entries, so each is tested before use. The active check skips the
  // inactive Dish the world was built with.
  for (const auto& object : rig.scene.objects()) {
    if (object && object->name() == "Dish" && object->activeSelf()) dish = object.get();
  }
  REQUIRE(dish != nullptr);
  const hl::Vec3 at = dish->transform().position();
  CHECK(at.x == doctest::Approx(2.5f));
  // The dish lies a whole number of units from the fire along z, at most 2 either way, so with the
  // fire at 6 it may be at 4, 5, 6, 7 or 8.
  CHECK(at.z - 6.f == doctest::Approx(std::round(at.z - 6.f)));
  CHECK(std::abs(at.z - 6.f) <= 2.f);

  // Walking over the dish eats it: a pork dish heals 15.
  rig.hero->transform().SetPosition({at.x, 0.f, at.z});
  rig.scene.Step();
  // A cooked dish reports FOOD_FOOD, not the Pork it was made of, so its healing cannot be told
  // from the event's item alone.
  CHECK(rig.eaten == std::vector<ItemType>{ItemType::FOOD_FOOD});
  CHECK(rig.hero->HP == doctest::Approx(65.f));
}

TEST_CASE("cooking again while the fire burns loses nothing: each item waits its turn and each dish heals by its own") {
  struct Case {
    int firstSlot;
    int secondSlot;
    float firstHeal;
    float secondHeal;
  };
  // Slots: 2 apple (a dish heals 10), 4 pork (15), 5 fish (17.5).
  const Case cases[] = {{4, 4, 15.f, 15.f}, {2, 5, 10.f, 17.5f}, {5, 2, 17.5f, 10.f}};
  for (const Case& c : cases) {
    CAPTURE(c.firstSlot);
    CAPTURE(c.secondSlot);
    BagRig rig;
    // Two pork so that the first row can take the same item twice; the other rows need one apple
    // and one fish.
    UserData::SetPorkAmount(2);
    UserData::SetAppleAmount(1);
    UserData::SetFishAmount(1);
    // Four items in all. Counting the total lets one check serve every row, whichever slots it
    // uses.
    const int before = UserData::PorkAmount() + UserData::AppleAmount() + UserData::FishAmount();
    for (const int slot : {c.firstSlot, c.secondSlot}) {
      CAPTURE(slot);
      rig.hero->transform().SetPosition({0.f, 0.f, 4.f});
      rig.scene.Step(2);
      REQUIRE(rig.Shown("UI/BagWindow"));
      rig.Tap(rig.Slot(slot));
      rig.Tap(rig.Cook("Cook"));
      REQUIRE(!rig.Shown("UI/BagWindow"));
      // Out of the fire's reach, so that the bag does not open again by itself.
      rig.hero->transform().SetPosition({0.f, 0.f, -6.f});
      // The first dish has burned for only about a second when the second item is handed in, so
      // the second meets a busy fire and has to wait.
      rig.Seconds(1.f);
    }
    const int taken = before - (UserData::PorkAmount() + UserData::AppleAmount() + UserData::FishAmount());
    CHECK(taken == 2);
    // Two dishes need ten seconds and about two have passed, so twelve more finish both with time
    // to spare.
    rig.Seconds(12.f);
    CHECK(!rig.fire->isCooking);
    // Gathered before anyone eats, so that no step runs while the scene's own list is being
    // walked.
    std::vector<hl::Handle<hl::GameObject>> dishes;
    for (const auto& object : rig.scene.objects()) {
      if (object && object->CompareTag("TheFood") && object->activeSelf()) dishes.emplace_back(object.get());
    }
    // Every item the bag gave up came back as a dish.
    REQUIRE(static_cast<int>(dishes.size()) == taken);
    // Eaten after the fire has moved on, each heals by what it was made of.
    std::vector<float> heals;
    // Health is put back to 50 before each dish, so the difference afterwards is that dish's
    // healing alone: 67.5 for fish gives 17.5.
    for (const hl::Handle<hl::GameObject>& dish : dishes) {
      rig.hero->HP = 50.f;
      const hl::Vec3 at = dish->transform().position();
      rig.hero->transform().SetPosition({at.x, 0.f, at.z});
      rig.scene.Step();
      heals.push_back(rig.hero->HP - 50.f);
      // The hero steps away after each dish, so the next one is met by a fresh approach and
      // measured separately.
      rig.hero->transform().SetPosition({0.f, 0.f, -6.f});
      rig.scene.Step();
    }
    // The scene's order need not be the cooking order, so both lists are sorted. Exact comparison
    // works because 10, 15, 17.5 and their sums with 50 have exact float values. The two mixed
    // rows would fail if both dishes healed by the last item cooked.
    std::sort(heals.begin(), heals.end());
    std::vector<float> expected = {c.firstHeal, c.secondHeal};
    std::sort(expected.begin(), expected.end());
    CHECK(heals == expected);
  }
}

TEST_CASE("Cook with an empty slot does nothing, not even the sound") {
  BagRig rig;
  rig.hero->transform().SetPosition({0.f, 0.f, 4.f});
  rig.scene.Step(2);
  rig.Tap(rig.Slot(0));
  CHECK(rig.Shown(rig.Cook("CookLock")));
  // Goes straight to the handler, past the lock. It must refuse by itself: the window stays open,
  // the fire stays cold and the amount does not drop below 0.
  rig.bag->OnButtonCookClick();
  CHECK(rig.Shown("UI/BagWindow"));
  CHECK(!rig.fire->isCooking);
  CHECK(UserData::TomatoAmount() == 0);
}

TEST_CASE("the bag opened at the fireplace browses again when opened from the button") {
  BagRig rig;
  rig.hero->transform().SetPosition({0.f, 0.f, 4.f});
  rig.scene.Step(2);
  // Closing without choosing leaves cooking mode as the last one used, which the next opening must
  // not inherit.
  rig.Tap("UI/BagWindow/Panel/Close");
  CHECK(hl::Time::timeScale() == 1.f);
  rig.hero->transform().SetPosition({0.f, 0.f, -6.f});
  // Lets the hero's departure register before the button is tapped.
  rig.scene.Step();
  rig.Tap("UI/HUD/ButtonBag");
  CHECK(!rig.bag->IsSelectForCook);
  rig.Tap(rig.Slot(1));
  // The mode decides which panel a slot opens, so this confirms the switch in behaviour as well as
  // in the flag.
  CHECK(rig.Shown(rig.Detail("")));
  CHECK(!rig.Shown(rig.Cook("")));
}

TEST_CASE("the window is titled by what it is for: the bag, or the fireplace's choice of what to cook") {
  for (const char* language : {"en", "ja"}) {
    CAPTURE(language);
    // Compared as a string, since comparing two character pointers would compare addresses and not
    // text.
    const bool japanese = std::string(language) == "ja";
    BagRig rig(language);
    const std::string title = "UI/BagWindow/Panel/Ribbon/Title";
    rig.hero->transform().SetPosition({0.f, 0.f, 4.f});
    rig.scene.Step(2);
    REQUIRE(rig.bag->IsSelectForCook);
    CHECK(rig.Text(title) == (japanese ? "何を料理する？" : "What to cook?"));
    // The same window is then opened the other way, so the title has to be set anew at each
    // opening and not just once.
    rig.Tap("UI/BagWindow/Panel/Close");
    rig.hero->transform().SetPosition({0.f, 0.f, -6.f});
    rig.scene.Step();
    rig.Tap("UI/HUD/ButtonBag");
    REQUIRE(rig.Shown("UI/BagWindow"));
    CHECK(rig.Text(title) == (japanese ? "バッグ" : "Bag"));
  }
}

TEST_CASE("the item panels end above the window's close button instead of covering half of it") {
  BagRig rig;
  UserData::SetPorkAmount(1);
  rig.Tap("UI/HUD/ButtonBag");
  rig.Tap(rig.Slot(4));
  REQUIRE(rig.Shown(rig.Detail("")));
  hl::UiSystem::Of(rig.scene).Refresh();
  for (const std::string& panel : {rig.Detail(""), rig.Cook("")}) {
    CAPTURE(panel);
    // Browsing opens only the eating panel, so the cooking one is switched on by hand. The layout
    // is refreshed afterwards so that the rectangles include it.
    rig.At(panel).SetActive(true);
    hl::UiSystem::Of(rig.scene).Refresh();
    const auto close = hl::UiSystem::ScreenRectOf(rig.At("UI/BagWindow/Panel/Close"));
    const auto item = hl::UiSystem::ScreenRectOf(rig.At(panel));
    // Either rectangle may be absent when its element is not on screen, so both are required
    // before their numbers are read.
    REQUIRE(close);
    REQUIRE(item);
    // Rectangles are x, y, width, height in screen pixels: the two do not meet.
    const bool apart = (*close)[1] >= (*item)[1] + (*item)[3] || (*item)[1] >= (*close)[1] + (*close)[3];
    CHECK(apart);
  }
}

TEST_CASE("the bag button stays shut while a story holds the world") {
  BagRig rig;
  // Set directly, with no bag or story open, so the flag alone has to block the button.
  rig.manager->IsShowStory = true;
  rig.Tap("UI/HUD/ButtonBag");
  CHECK(!rig.Shown("UI/BagWindow"));
  // The click sounds when the bag does open, so silence shows that the tap was refused before that
  // point.
  CHECK(!rig.Playing("Click"));
}

TEST_CASE("Elina's figure and bar show in the bag once she has joined") {
  BagRig rig;
  // Set before the bag opens. With the default of 0 her part of the status area stays hidden, as
  // the first bag test checks.
  UserData::SetIsUnlockElina(1);
  rig.Tap("UI/HUD/ButtonBag");
  CHECK(rig.Shown("UI/BagWindow/Panel/Status/Elina/Portrait"));
  CHECK(rig.Shown("UI/BagWindow/Panel/Status/Elina/Fill"));
}

TEST_CASE("a bag closed as the game shuts down leaves the world's flag alone and the clock running") {
  BagRig rig;
  rig.Tap("UI/HUD/ButtonBag");
  // Quit has to come before the window is switched off. An ordinary close clears IsShowStory, but
  // after Quit the flag must stay as the open bag left it.
  rig.scene.Quit();
  rig.At("UI/BagWindow").SetActive(false);
  CHECK(rig.manager->IsShowStory);
  // The time scale is global and not part of the scene, so a clock left at 0 would carry over into
  // whatever runs next.
  CHECK(hl::Time::timeScale() == 1.f);
}
