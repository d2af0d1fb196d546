/*
 * Drives buttons with simulated pointer input on a 640 x 1136 screen and checks who receives the
 * press, what a click sets off, and what is drawn and dumped. Input is queued on the fixture and
 * takes effect when the scene steps, so a step comes between a change and the check that depends
 * on it. Clicks, Messages and World sit on scene objects and record what reaches them, while the
 * draw list and the JSON dump show what the interface made of the same frame.
 */
#include <doctest/doctest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/core/partial_field_visitor.h"
#include "engine/input/input.h"
#include "engine/log/debug.h"
#include "tests/engine/ui_support.h"

namespace {

using namespace hl;
using ui_test::Fixture;

// Sits on a button's object as the game's button base does.
struct Clicks : Component, UiClickHandler {
  int clicks = 0;
  void OnUiClick() override { ++clicks; }
};

struct Messages : Component, UiMessageHandler {
  std::vector<std::string> seen;
  void Open() { seen.emplace_back("Open"); }
  void Close() { seen.emplace_back("Close"); }
  std::span<const Message> UiMessages() const override {
    // Static, because the returned span only points at the table and must outlive the call.
    static constexpr Message messages[] = {{"Open", RunUiMessage<Messages, &Messages::Open>},
                                           {"Close", RunUiMessage<Messages, &Messages::Close>}};
    return messages;
  }
};

// What the world saw of the pointer each frame, as the hero reads it.
struct World : Component {
  // One entry a frame, in order, so a test can compare the whole history of a gesture.
  std::vector<bool> captured;
  void Update() override { captured.push_back(UiPointer::Captured()); }
};

// The members initialise in the order written, so the button must stay ahead of the components
// added to it. The final step in the constructor lays the button out before a test presses it.
struct ButtonFixture : Fixture {
  GameObject* button = Element("Play", {100.f, 100.f});  // centred: 270..370 x 518..618
  UiButton* play = button->AddComponent<UiButton>();
  Clicks* clicks = button->AddComponent<Clicks>();
  UiSprite* sprite = button->AddComponent<UiSprite>();
  int events = 0;

  ButtonFixture() {
    sprite->SetSpriteName("btn_off");
    // The callback keeps the fixture's address, so a fixture must not be copied or moved once
    // built.
    play->onClick.Add([this] { ++events; });
    scene.Step();
  }

  // Press, move and release each get a frame of their own, and one more frame runs before the
  // caller reads the counts.
  void Gesture(Vec2 down, Vec2 up) {
    input.PointerDown(down.x, down.y);
    scene.Step();
    input.PointerMove(up.x, up.y);
    scene.Step();
    input.PointerUp(up.x, up.y);
    scene.Step();
    scene.Step();
  }
};

}  // namespace

TEST_CASE("A press and a release inside the button is a click; anything else is not") {
  struct Case {
    const char* what;
    Vec2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {"tap in the middle", {320.f, 568.f}, {320.f, 568.f}, 1},
      {"slide within the button", {280.f, 530.f}, {360.f, 600.f}, 1},
      {"press inside, release outside", {320.f, 568.f}, {500.f, 568.f}, 0},
      {"press outside, release inside", {500.f, 568.f}, {320.f, 568.f}, 0},
      {"outside altogether", {10.f, 10.f}, {10.f, 10.f}, 0},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    ButtonFixture f;
    f.Gesture(c.down, c.up);
    CHECK(f.clicks->clicks == c.clicks);
    // The handler component and the onClick callback are separate routes, and a click must reach
    // both once.
    CHECK(f.events == c.clicks);
  }
}

TEST_CASE("Clicks reach the handlers on the button's object and the named message its target") {
  ButtonFixture f;
  GameObject* manager = f.scene.CreateGameObject("Loading");
  auto* messages = manager->AddComponent<Messages>();
  // Sets the button's target and message by field name, through the same visitor interface its
  // Fields method offers. The using line keeps the base overloads visible, which the two overrides
  // would otherwise hide; other names are left alone.
  struct Fields : PartialFieldVisitor {
    using PartialFieldVisitor::Field;
    GameObject* target;
    void Field(std::string_view name, Handle<GameObject>& value) override {
      if (name == "messageTarget") value = Handle<GameObject>(target);
    }
    void Field(std::string_view name, std::string& value) override {
      if (name == "message") value = "Open";
    }
  } fields;
  // Must be set before the visit, which copies it into the button's handle.
  fields.target = manager;
  f.play->Fields(fields);
  f.Tap({320.f, 568.f});
  CHECK(messages->seen == std::vector<std::string>{"Open"});
  // A disabled handler is skipped.
  f.clicks->SetEnabled(false);
  f.Tap({320.f, 568.f});
  // The second tap still counts as a click, so the event count goes to 2 while the disabled
  // handler stays at 1.
  CHECK(f.clicks->clicks == 1);
  CHECK(f.events == 2);
}

TEST_CASE("A button that is not interactable takes the press but never clicks") {
  ButtonFixture f;
  f.play->SetInteractable(false);
  f.Gesture({320.f, 568.f}, {320.f, 568.f});
  CHECK(f.clicks->clicks == 0);
  CHECK(f.play->state() == UiButtonState::Disabled);
  // With the button component switched off its picture still keeps the press from the world.
  f.play->SetInteractable(true);
  f.play->SetEnabled(false);
  f.scene.Step();
  f.input.PointerDown(320.f, 568.f);
  f.scene.Step();
  // The sprite is still enabled and under the pointer, and that is enough to hold the press.
  CHECK(UiPointer::Captured());
  f.input.PointerUp(320.f, 568.f);
  f.scene.Step(2);
  CHECK(f.clicks->clicks == 0);
}

TEST_CASE("The icon and text on a button press it; a popup above it takes the press instead") {
  ButtonFixture f;
  // The icon's centre is 30 right of and 30 above the button's, at (350, 598), exactly where the
  // tap lands. As a child of the button it passes the press up to it.
  GameObject* icon = f.Element("Icon", {20.f, 20.f}, Vec2{0.5f}, {30.f, 30.f, 0.f}, f.button);
  icon->AddComponent<UiSprite>()->SetSpriteName("icon");
  f.scene.Step();
  f.Tap({350.f, 598.f});
  CHECK(f.clicks->clicks == 1);

  // Covers the whole screen and comes after the button in the same canvas, so it lies on top.
  GameObject* popup = f.Element("Popup", {640.f, 1136.f});
  popup->AddComponent<UiSprite>()->SetSpriteName("white");
  f.scene.Step();
  f.Tap({320.f, 568.f});
  CHECK(f.clicks->clicks == 1);
  // A see-through overlay lets the press through.
  popup->GetComponent<UiSprite>()->SetRaycastTarget(false);
  f.scene.Step();
  f.Tap({320.f, 568.f});
  CHECK(f.clicks->clicks == 2);
}

TEST_CASE("A nested canvas that sorts on its own draws and takes presses at its order among the canvases") {
  ButtonFixture f;
  // The button's layer draws over the first canvas, which holds a window and a bar after it.
  GameObject* layer = f.scene.CreateGameObject("Layer");
  layer->AddComponent<UiCanvas>()->SetSortOrder(1);
  // Moves the button out of the first canvas, which is why its path below reads Layer/Play.
  f.button->transform().SetParent(&layer->transform(), false);
  GameObject* window = f.Element("Window", {640.f, 1136.f});
  window->AddComponent<UiSprite>()->SetSpriteName("white");
  f.Element("Bar", {640.f, 50.f}, {0.5f, 0.f})->AddComponent<UiSprite>()->SetSpriteName("white");
  // Paths in drawing order, so the last one is on top. The list is that of the latest step.
  auto drawn = [&] {
    std::vector<std::string> paths;
    for (const UiDrawItem& item : f.ui().drawList().items) paths.push_back(item.path);
    return paths;
  };
  f.scene.Step();
  CHECK(drawn() == std::vector<std::string>{"UI/Window", "UI/Bar", "Layer/Play"});
  f.Tap({320.f, 568.f});
  // The window fills the screen too, but its canvas sorts below the button's layer, so the click
  // gets through.
  CHECK(f.clicks->clicks == 1);

  auto* own = window->AddComponent<UiCanvas>();
  own->SetOverrideSorting(true);
  // Above the layer's 1, so the window now covers the button.
  own->SetSortOrder(2);
  f.scene.Step();
  // The window rises above the button's layer and takes its presses; the bar stays below.
  CHECK(drawn() == std::vector<std::string>{"UI/Bar", "Layer/Play", "UI/Window"});
  // Sorting on its own changes the order and not the layout: the window keeps its full-screen
  // rectangle.
  CHECK(f.RectOf(window) == Vec4{0.f, 0.f, 640.f, 1136.f});
  f.Tap({320.f, 568.f});
  CHECK(f.clicks->clicks == 1);
  // Without its own order the window lies in its canvas again.
  own->SetOverrideSorting(false);
  f.scene.Step();
  // The sort order is still 2 but counts for nothing while the override is off.
  CHECK(drawn() == std::vector<std::string>{"UI/Window", "UI/Bar", "Layer/Play"});
  f.Tap({320.f, 568.f});
  CHECK(f.clicks->clicks == 2);
}

TEST_CASE("A pointer that starts on the interface belongs to it until released") {
  ButtonFixture f;
  auto* world = f.scene.CreateGameObject("Hero")->AddComponent<World>();
  // Press on the button, drag off it: still the interface's. Then a press on open ground.
  f.input.PointerDown(320.f, 568.f);
  f.scene.Step();
  f.input.PointerMove(600.f, 100.f);
  f.scene.Step();
  f.input.PointerUp(600.f, 100.f);
  f.scene.Step();
  f.scene.Step();
  f.input.PointerDown(600.f, 100.f);
  f.scene.Step();
  f.input.PointerMove(320.f, 568.f);
  f.scene.Step();
  // Frame by frame: press on the button, drag off, release, idle, press on open ground, drag over
  // the button. The release frame still belongs to the interface, and the second gesture stays the
  // world's even when it crosses the button.
  CHECK(world->captured == std::vector<bool>{true, true, true, false, false, false});
  // A label alone is not in the way of the world.
  GameObject* caption = f.Element("Caption", {640.f, 200.f}, {0.5f, 0.f});
  caption->AddComponent<UiLabel>()->SetText("Tap to sail");
  // Ends the world's gesture first, so that the next press starts afresh. The caption is centred
  // on the bottom edge and reaches up to y 100, so a press at y 50 falls on it.
  f.input.PointerUp(320.f, 568.f);
  f.scene.Step(2);
  f.input.PointerDown(320.f, 50.f);
  f.scene.Step();
  CHECK_FALSE(UiPointer::Captured());
  CHECK_FALSE(f.ui().pointerOverInterface());
}

// The pressed sprite and colour must replace the normal ones while the button is held. The
// fixture's own sprite name is btn_off, so seeing btn_on at rest proves that the state sprite wins
// over it.
TEST_CASE("State sprites and colours show the button's state") {
  ButtonFixture f;
  f.play->SetStateSprite(UiButtonState::Normal, "btn_on");
  f.play->SetStateSprite(UiButtonState::Pressed, "btn_off");
  f.play->SetStateColor(UiButtonState::Pressed, {0.5f, 0.5f, 0.5f, 1.f});
  f.scene.Step();
  const std::string normal = f.ui().DumpJson();
  CHECK(normal.find("\"sprite\": \"btn_on\"") != std::string::npos);
  f.input.PointerDown(320.f, 568.f);
  f.scene.Step();
  CHECK(f.play->state() == UiButtonState::Pressed);
  const UiDrawList& list = f.ui().drawList();
  REQUIRE(list.items.size() == 1);
  const UiQuad& quad = list.quads[list.items[0].firstQuad];
  CHECK(quad.color.r == doctest::Approx(0.5f));
  CHECK(quad.uv[0].x == doctest::Approx(0.2f));  // btn_off starts at x 20 of 100
  // Sliding off the button while held shows it normal again.
  f.input.PointerMove(10.f, 10.f);
  // The pointer is still down here, so the state follows where it is and not merely whether it is
  // held.
  f.scene.Step(2);
  CHECK(f.play->state() == UiButtonState::Normal);
}

TEST_CASE("The interface dump lists what is on screen with its rectangle, picture, text and fill") {
  // The test font lacks some of the label's glyphs, which is logged, and expected.
  LogCapture missingGlyphs;
  ButtonFixture f;
  // Anchored to the top left corner (0, 1136) with its centre at (100, 1126), which gives the
  // dumped rectangle 0, 1116, 200, 20.
  GameObject* bar = f.Element("HpBar", {200.f, 20.f}, {0.f, 1.f}, {100.f, -10.f, 0.f});
  auto* fill = bar->AddComponent<UiSprite>();
  fill->SetSpriteName("white");
  fill->SetFillMethod("horizontal");
  fill->SetFillAmount(0.25f);
  // From the top right corner (640, 1136) the centre is (590, 1121), so the rectangle starts at
  // 540, 1106.
  GameObject* label = f.Element("Coins", {100.f, 30.f}, {1.f, 1.f}, {-50.f, -15.f, 0.f});
  label->AddComponent<UiLabel>()->SetText("Say \"hi\"");
  GameObject* hidden = f.Element("Hidden", {10.f, 10.f});
  hidden->AddComponent<UiSprite>()->SetSpriteName("white");
  hidden->SetActive(false);
  f.scene.Step();
  const std::string dump = f.ui().DumpJson();
  // The match runs from the path to the closing brace, so a field added, dropped or reordered in
  // between fails it.
  CHECK(dump.find(R"("path": "UI/Play", "kind": "button", "rect": [270, 518, 100, 100], "sprite": "btn_off", "interactable": true, "alpha": 1})") !=
        std::string::npos);
  CHECK(dump.find(R"("path": "UI/HpBar", "kind": "sprite", "rect": [0, 1116, 200, 20], "sprite": "white", "fill": 0.25, "alpha": 1})") !=
        std::string::npos);
  // In a raw string the backslashes are literal, so this expects the quotes in the text to be
  // escaped as JSON needs.
  CHECK(dump.find(R"("path": "UI/Coins", "kind": "label", "rect": [540, 1106, 100, 30], "text": "Say \"hi\"", "color": [1, 1, 1], "alpha": 1})") !=
        std::string::npos);
  CHECK(dump.find("Hidden") == std::string::npos);
}

// The reach is 22 points from the small button's centre, turned into pixels by the screen's ratio:
// 22 pixels at ratio 1, 44 at ratio 2. An offset of 18 therefore hits and 26 misses at ratio 1,
// while 40 hits at ratio 2. At -35 the press is within the small button's reach but directly on
// the large one, which wins.
TEST_CASE("A button smaller than a finger takes presses within a finger's reach; a button aimed at keeps its own") {
  struct Case {
    const char* what;
    float ratio;   // screen pixels per point
    float offset;  // from the small button's centre, to the right
    int smallClicks, bigClicks;
  };
  // A 20-pixel button and, to its left, a large one whose edge is 30 pixels from its centre.
  const Case cases[] = {
      {"on the small button", 1.f, 5.f, 1, 0},
      {"beside it, within half a finger (22 px)", 1.f, 18.f, 1, 0},
      {"beyond a finger's reach", 1.f, 26.f, 0, 0},
      {"the same press on a screen of two pixels a point", 2.f, 40.f, 1, 0},
      {"on the large button, within the small one's reach", 2.f, -35.f, 0, 1},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Fixture f;
    hl::Device::SetPixelRatio(c.ratio);
    GameObject* small = f.Element("Small", {20.f, 20.f});
    small->AddComponent<UiSprite>()->SetSpriteName("white");
    auto* smallClicks = small->AddComponent<Clicks>();
    small->AddComponent<UiButton>();
    // Its centre is 130 to the left and its half width is 100, so its right edge is at -30 from
    // the small button's centre.
    GameObject* big = f.Element("Big", {200.f, 200.f}, Vec2{0.5f}, Vec3{-130.f, 0.f, 0.f});
    big->AddComponent<UiSprite>()->SetSpriteName("white");
    auto* bigClicks = big->AddComponent<Clicks>();
    big->AddComponent<UiButton>();
    f.scene.Step();
    const Vec2 at{320.f + c.offset, 568.f};
    f.input.PointerDown(at.x, at.y);
    f.scene.Step();
    f.input.PointerUp(at.x, at.y);
    f.scene.Step();
    // The ratio is global to the device, so it is put back before the next case or test uses it.
    hl::Device::SetPixelRatio(1.f);
    CHECK(smallClicks->clicks == c.smallClicks);
    CHECK(bigClicks->clicks == c.bigClicks);
  }
}
