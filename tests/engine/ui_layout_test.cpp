/*
 * Checks where interface elements end up on screen, in which order they are drawn and when the
 * draw list is rebuilt. The cases build small hierarchies under the fixture's canvas, or under a
 * canvas in the world, and change anchors, transforms, depth or alpha. Placement is mostly read
 * through RectOf as x, y, width and height in screen pixels from the bottom left. Cases about
 * drawing step the scene first and then read the draw list.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/log/debug.h"
#include "engine/render/camera.h"
#include "tests/engine/ui_support.h"

namespace {

using namespace hl;
using ui_test::Fixture;
using ui_test::Near;

std::vector<std::string> DrawnPaths(UiSystem& ui) {
  std::vector<std::string> paths;
  for (const UiDrawItem& item : ui.drawList().items) paths.push_back(item.path);
  return paths;
}

}  // namespace

TEST_CASE("The page fits the screen: wider screens gain width, taller ones height") {
  struct Case {
    int width, height;
    float scale;
    Vec2 size;
  };
  // The scale is the smaller of width / 640 and height / 1136, so the whole page fits. The tablet
  // has 2.4 and 1.80: height decides, and the canvas grows to 852 x 1136. The tall phone has 1.69
  // and 2.11: width decides, and the canvas grows to 640 x 1422.
  const Case cases[] = {
      {640, 1136, 1.f, {640.f, 1136.f}},
      {320, 568, 0.5f, {640.f, 1136.f}},
      {1536, 2048, 2048.f / 1136.f, {1536.f * 1136.f / 2048.f, 1136.f}},  // a tablet
      {1080, 2400, 1080.f / 640.f, {640.f, 2400.f * 640.f / 1080.f}},     // a tall phone
  };
  for (const Case& c : cases) {
    Fixture f(c.width, c.height);
    CAPTURE(c.width);
    CHECK(f.canvas->scaleFactor() == doctest::Approx(c.scale));
    CHECK(f.canvas->size().x == doctest::Approx(c.size.x));
    CHECK(f.canvas->size().y == doctest::Approx(c.size.y));
    // A corner element stays in its corner whatever the shape.
    GameObject* corner = f.Element("Corner", {100.f, 50.f}, {1.f, 1.f});
    corner->GetComponent<UiRect>()->SetPivot({1.f, 1.f});
    // Sizes in canvas units are multiplied by the scale: on the 320 x 568 screen the corner
    // becomes 50 x 25 pixels at (270, 543).
    CHECK(Near(f.RectOf(corner), {c.width - 100.f * c.scale, c.height - 50.f * c.scale, 100.f * c.scale, 50.f * c.scale}));
  }
}

TEST_CASE("Anchors, pivot, size and offsets place a rectangle within its parent") {
  Fixture f;
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, size;
    Vec3 position;
    Vec4 screen;
  };
  // The size is added to the span between the anchors, so -20 on a full stretch gives 620 x 1116
  // with a margin of 10 on each side. The position moves the pivot from the anchor: the top bar's
  // upper edge lies at 1136 - 70 = 1066, and its height of 100 puts the bottom at 966.
  const Case cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100.f, 50.f}, {0.f, 0.f, 0.f}, {270.f, 543.f, 100.f, 50.f}},
      {"top left, moved", {0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {100.f, 50.f}, {10.f, -20.f, 0.f}, {10.f, 1066.f, 100.f, 50.f}},
      {"bottom right", {1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {60.f, 40.f}, {0.f, 0.f, 0.f}, {580.f, 0.f, 60.f, 40.f}},
      {"stretched with a margin", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-20.f, -20.f}, {0.f, 0.f, 0.f}, {10.f, 10.f, 620.f, 1116.f}},
      {"top bar", {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 100.f}, {0.f, -70.f, 0.f}, {0.f, 966.f, 640.f, 100.f}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    GameObject* e = f.Element(c.what, c.size);
    auto* rect = e->GetComponent<UiRect>();
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetAnchoredPosition({c.position.x, c.position.y});
    CHECK(Near(f.RectOf(e), c.screen));
  }
}

TEST_CASE("Children follow their parent's rectangle, scale and rotation; plain objects pass it on") {
  Fixture f;
  GameObject* panel = f.Element("Panel", {200.f, 100.f}, Vec2{0.5f}, {100.f, 0.f, 0.f});
  // Group has no UiRect. The panel's box, 200 x 100 from (320, 518), passes through it to the
  // stretched child, moved up by Group's 10.
  GameObject* group = f.scene.CreateGameObject("Group", &panel->transform());
  group->transform().SetLocalPosition({0.f, 10.f, 0.f});
  GameObject* fill = f.Element("Fill", {0.f, 0.f}, Vec2{0.f}, Vec3{0.f}, group);
  fill->GetComponent<UiRect>()->SetAnchors({0.f, 0.f}, {1.f, 1.f});
  CHECK(Near(f.RectOf(fill), {320.f, 528.f, 200.f, 100.f}));

  panel->transform().SetLocalScale({2.f, 0.5f, 1.f});
  // The scale also shrinks the offset of 10 to 5, so the centre is (420, 573) and the 400 x 50 box
  // starts at (220, 548).
  CHECK(Near(f.RectOf(fill), {220.f, 548.f, 400.f, 50.f}));

  // The scale goes back to 1 so that the turn is measured alone. The offset (0, 10) becomes (-10,
  // 0), which puts the child's centre at (410, 568) with its sides swapped.
  panel->transform().SetLocalScale(Vec3{1.f});
  panel->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
  // A quarter turn about the panel's centre (420, 568): the child's offset turns too.
  CHECK(Near(f.RectOf(fill), {360.f, 468.f, 100.f, 200.f}));
}

TEST_CASE("Drawing order: children over their parent, siblings by depth, then by the hierarchy") {
  Fixture f;
  auto sprite = [&](const std::string& name, int depth, GameObject* parent = nullptr) {
    GameObject* e = f.Element(name, {10.f, 10.f}, Vec2{0.5f}, Vec3{0.f}, parent);
    e->AddComponent<UiSprite>()->SetSpriteName("white");
    e->GetComponent<UiRect>()->SetDepth(depth);
    return e;
  };
  // Created first but drawn after its siblings because of its depth. PopupText has depth 0 and
  // still comes last: depth ranks siblings only, and a child follows its parent.
  GameObject* popup = sprite("Popup", 5);
  sprite("PopupText", 0, popup);
  sprite("Back", 0);
  sprite("Middle", 1);
  f.scene.Step();
  CHECK(DrawnPaths(f.ui()) == std::vector<std::string>{"UI/Back", "UI/Middle", "UI/Popup", "UI/Popup/PopupText"});

  popup->SetActive(false);
  f.scene.Step();
  CHECK(DrawnPaths(f.ui()) == std::vector<std::string>{"UI/Back", "UI/Middle"});
}

TEST_CASE("Released anchoring keeps the element where it was while its parent changes") {
  Fixture f;
  GameObject* bar = f.Element("Bar", {640.f, 100.f}, {0.5f, 1.f});
  bar->GetComponent<UiRect>()->SetPivot({0.5f, 1.f});
  GameObject* banner = f.Element("Banner", {100.f, 40.f}, {0.f, 0.f}, Vec3{0.f}, bar);
  banner->GetComponent<UiRect>()->SetPivot({0.f, 0.f});
  CHECK(Near(f.RectOf(banner), {0.f, 1036.f, 100.f, 40.f}));

  banner->GetComponent<UiRect>()->SetAnchored(false);
  f.scene.Step();
  bar->GetComponent<UiRect>()->SetSize({640.f, 300.f});
  banner->transform().SetLocalPosition({0.f, -50.f, 0.f});
  // The bar's bottom edge has dropped from 1036 to 836, but the released banner ignores that and
  // moves only by its own -50.
  CHECK(Near(f.RectOf(banner), {0.f, 986.f, 100.f, 40.f}));

  banner->GetComponent<UiRect>()->SetAnchored(true);
  // Anchored again, it follows the bar's bottom left corner and keeps the offset: 836 - 50 = 786.
  CHECK(Near(f.RectOf(banner), {0.f, 786.f, 100.f, 40.f}));
}

TEST_CASE("Alpha fades an element and everything below it; a faded-out branch is not shown") {
  Fixture f;
  GameObject* panel = f.Element("Panel", {100.f, 100.f});
  panel->AddComponent<UiSprite>()->SetSpriteName("white");
  GameObject* icon = f.Element("Icon", {10.f, 10.f}, Vec2{0.5f}, Vec3{0.f}, panel);
  icon->AddComponent<UiSprite>()->SetColor({1.f, 1.f, 1.f, 0.5f});
  icon->GetComponent<UiSprite>()->SetSpriteName("white");
  panel->GetComponent<UiRect>()->SetAlpha(0.5f);
  f.scene.Step();
  const UiDrawList& list = f.ui().drawList();
  REQUIRE(list.items.size() == 2);
  // Item 1 is the icon, since children come after their parent. Its own 0.5 times the panel's 0.5
  // gives 0.25.
  CHECK(list.quads[list.items[1].firstQuad].color.a == doctest::Approx(0.25f));

  panel->GetComponent<UiRect>()->SetAlpha(0.f);
  f.scene.Step();
  CHECK(f.ui().drawList().items.empty());
}

TEST_CASE("Nothing changed, nothing rebuilt; any change rebuilds the draw list") {
  Fixture f;
  GameObject* label = f.Element("Coins", {200.f, 40.f});
  label->AddComponent<UiLabel>()->SetText("Coins");
  f.scene.Step();
  const auto built = f.ui().drawList().version;
  f.scene.Step(3);
  CHECK(f.ui().drawList().version == built);

  label->GetComponent<UiLabel>()->SetText("More coins");
  f.scene.Step();
  // The version rises by exactly one for each changed frame, so a needless second rebuild would
  // fail here too.
  CHECK(f.ui().drawList().version == built + 1);
  label->transform().SetLocalPosition({0.f, 5.f, 0.f});
  f.scene.Step();
  CHECK(f.ui().drawList().version == built + 2);
  Device::SetScreenSize(1080, 1920);
  f.scene.Step();
  CHECK(f.ui().drawList().version == built + 3);
}

TEST_CASE("World points land on the canvas where the camera shows them") {
  Fixture f(1280, 2272);
  GameObject* eye = f.scene.CreateGameObject("Eye");
  auto* camera = eye->AddComponent<Camera>();
  eye->transform().SetPosition({0.f, 0.f, -10.f});
  // The result is in canvas units, not pixels: the middle of the 1280 x 2272 screen is (320, 568)
  // at scale 2. The z value is the distance from the camera.
  const Vec3 centre = f.canvas->WorldToCanvasPoint(*camera, {0.f, 0.f, 0.f});
  CHECK(centre.x == doctest::Approx(320.f));
  CHECK(centre.y == doctest::Approx(568.f));
  CHECK(centre.z == doctest::Approx(10.f));

  // And a canvas point becomes a local position under any element.
  GameObject* counter = f.Element("Counter", {100.f, 100.f}, {1.f, 1.f}, {-50.f, -50.f, 0.f});
  // The counter's centre is at (590, 1086) on the canvas, so the local point is (320 - 590, 568 -
  // 1086). The way through screen pixels cancels the scale of 2.
  const auto local = UiSystem::ScreenToLocal(*counter, f.canvas->CanvasToScreen({centre.x, centre.y}));
  REQUIRE(local);
  CHECK(local->x == doctest::Approx(-270.f));
  CHECK(local->y == doctest::Approx(-518.f));
}

TEST_CASE("A world canvas puts its pieces in the world, facing along its object's plane") {
  Fixture f;
  GameObject* ring = f.scene.CreateGameObject("LockRing");
  auto* canvas = ring->AddComponent<UiCanvas>();
  canvas->SetWorldSpace(true);
  canvas->SetReferenceSize({4.f, 4.f});
  ring->transform().SetPosition({10.f, 2.f, 5.f});
  ring->transform().SetLocalScale(Vec3{0.5f});
  GameObject* price = f.scene.CreateGameObject("Price", &ring->transform());
  price->AddComponent<UiRect>()->SetSize({2.f, 1.f});
  price->AddComponent<UiSprite>()->SetSpriteName("white");
  f.scene.Step();
  const UiDrawList& list = f.ui().drawList();
  REQUIRE(list.items.size() == 1);
  CHECK(list.items[0].world);
  const UiQuad& quad = list.quads[list.items[0].firstQuad];
  // The 2 x 1 piece is halved by the ring's scale to 1 x 0.5 around (10, 2), so it spans 9.5..10.5
  // by 1.75..2.25. Corner 2 is diagonally opposite corner 0.
  CHECK(quad.corners[0].x == doctest::Approx(9.5f));
  CHECK(quad.corners[0].y == doctest::Approx(1.75f));
  CHECK(quad.corners[2].x == doctest::Approx(10.5f));
  CHECK(quad.corners[2].z == doctest::Approx(5.f));
  // The world never takes the pointer.
  f.input.PointerDown(320.f, 568.f);
  f.scene.Step();
  CHECK_FALSE(f.ui().pointerCaptured());
}

TEST_CASE("A runaway hierarchy is cut off with one log line instead of exhausting the stack") {
  Fixture f;
  LogCapture log;
  GameObject* parent = f.canvasObject;
  for (int i = 0; i < 5000; ++i) {
    parent = f.scene.CreateGameObject("Level", &parent->transform());
    parent->AddComponent<UiSprite>()->SetSpriteName("white");
  }
  // Two frames, so the single log line expected below also shows that the warning is not repeated
  // every frame.
  f.scene.Step(2);
  const std::size_t shown = f.ui().shown().size();
  // The bounds are loose on purpose of the check: it needs a cut somewhere below 5000 levels, not
  // one exact depth.
  CHECK(shown > 100);
  CHECK(shown < 5000);
  std::size_t lines = 0;
  for (const LogEntry& entry : log.entries())
    if (entry.message.find("nested deeper than") != std::string::npos) ++lines;
  CHECK(lines == 1);
}
