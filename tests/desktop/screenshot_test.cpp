// Pictures of known states drawn by the headless runner, checked where the scene says things
// are: the regions and colours that must be visible, not exact pixels.
#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "tests/app/sim_run_support.h"

using nlohmann::json;
using sim_test::RunSim;
using sim_test::ScratchFolder;

namespace {

// The default picture size in pixels. View is tied to it, so points it gives fit only pictures
// shot at this size.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A decoded picture: rows from the top down, three bytes a pixel, no padding between rows.
struct Picture {
  struct Vec3i {
    int r, g, b;
  };
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  // Asks the decoder for three channels whatever the file holds, because At counts on three bytes
  // a pixel. The decoder's buffer is copied and then freed here; on failure rgb keeps its old
  // content.
  bool Load(const std::string& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(data);
    return true;
  }
  // Screen points count from the bottom-left, as the game's cameras give them.
  Vec3i At(int x, int yFromBottom) const {
    // Row 0 of the data is the top, so the height is turned over. In a 540 by 960 picture At(0, 0)
    // reads row 959, starting at byte 959 * 540 * 3 = 1553580. The point must lie inside the
    // picture; there is no check here.
    const std::size_t i = (static_cast<std::size_t>(height - 1 - yFromBottom) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// The fraction of pixels in the square of half-size `radius` around (x, y) that `match`.
template <class Match>
double Share(const Picture& picture, int x, int y, int radius, Match match) {
  // A radius of 3 covers 7 by 7 = 49 pixels, as both ends are included.
  int hits = 0, total = 0;
  for (int j = y - radius; j <= y + radius; ++j) {
    for (int i = x - radius; i <= x + radius; ++i) {
      // Pixels outside the picture count neither as hits nor in the total, so a square over the
      // edge is judged by its visible part.
      if (i < 0 || j < 0 || i >= picture.width || j >= picture.height) continue;
      ++total;
      if (match(picture.At(i, j))) ++hits;
    }
  }
  return total ? static_cast<double>(hits) / total : 0.0;
}

hl::Vec3 Vec(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }

// Gives the fields of the first component of that type, or nullptr when there is none. The pointer
// reaches into `object`, so that dump must outlive it.
const json* Component(const json& object, const char* type) {
  for (const json& c : object["components"]) {
    if (c["type"] == type) return &c["fields"];
  }
  return nullptr;
}

// The start of an input script that taps the launch cover's skip button when the scene has
// one, so pictures of play are not of the cover. Other lines start at frame 15.
std::string PastTheLaunchCover() {
  // The probe runs one frame with none of the test's own arguments and searches the interface dump
  // as plain text. The quotes are part of the search, so a longer path that merely contains this
  // one does not match.
  const sim_test::SimResult probe = RunSim({"--frames", "1", "--dump-ui"});
  if (probe.out.find("\"LoadingCanvas/Loading/ButtonSkip\"") == std::string::npos) return "";
  return "10 tap LoadingCanvas/Loading/ButtonSkip\n";
}

// Stories up to the landing are behind the player: the island is open for play.
constexpr const char* kPastTheLanding = "KEY_StoryIndex=2";

// Runs the game for the frames asked and draws the last one. False (with a message) when this
// machine has no GL to draw with: the picture tests are then skipped.
bool Shoot(std::vector<std::string> args, const ScratchFolder& folder, Picture& picture, std::vector<json>& dumps,
           int width = kWidth, int height = kHeight) {
  const std::string png = folder / "shot.png";
  // Size and picture path are added here, so callers pass only what sets up the state and the
  // dumps they want.
  args.insert(args.end(), {"--screen", std::to_string(width) + "x" + std::to_string(height), "--screenshot", png});
  const sim_test::SimResult result = RunSim(args);
  // Status 2 alone is not enough to skip, since a bad --set ends with it too. Only the message
  // tells a machine without GL apart; anything else fails at the REQUIRE below.
  if (result.status == 2 && result.err.find("screenshot: no picture") != std::string::npos) {
    MESSAGE("skipped: no GL here (" << result.err.substr(0, result.err.find('\n')) << ")");
    return false;
  }
  REQUIRE_MESSAGE(result.status == 0, result.err);
  REQUIRE(picture.Load(png));
  // The sample points below are worked out for the size asked, so a picture of another size must
  // stop the test.
  REQUIRE(picture.width == width);
  REQUIRE(picture.height == height);
  dumps = result.Documents();
  return true;
}

// Where a world point lands on the picture, through the camera as the dumps place it.
struct View {
  // The camera pointer below refers to a component in this scene, so it is good only while the
  // View lives.
  hl::Scene scene;
  hl::Camera* camera = nullptr;

  // Rebuilds the rig and the camera under it from their dumps, so that points go through the
  // engine's own projection. The rig is placed by its world position, the camera by its local one.
  // `cameraObject` must have a Camera component, as its fields are used without a null check.
  View(const json& rig, const json& cameraObject) {
    // The projection has to use the size of the picture. It is set through a static call, so it
    // outlasts this View.
    hl::Device::SetScreenSize(kWidth, kHeight);
    hl::GameObject* root = scene.CreateGameObject("CameraRig");
    root->transform().SetPosition(Vec(rig["transform"]["worldPosition"]));
    root->transform().SetLocalEulerAngles(Vec(rig["transform"]["rotation"]));
    hl::GameObject* eye = scene.CreateGameObject("Main Camera", &root->transform());
    eye->transform().SetLocalPosition(Vec(cameraObject["transform"]["position"]));
    eye->transform().SetLocalEulerAngles(Vec(cameraObject["transform"]["rotation"]));
    camera = eye->AddComponent<hl::Camera>();
    const json& fields = *Component(cameraObject, "Camera");
    camera->SetFieldOfView(fields["fieldOfView"].get<float>());
    camera->SetNearClipPlane(fields["nearClipPlane"].get<float>());
    camera->SetFarClipPlane(fields["farClipPlane"].get<float>());
  }
  hl::Vec3 Screen(hl::Vec3 world) const { return camera->WorldToScreenPoint(world); }
};

// Blue must lead red by more than 40 and be no less than green: (30, 120, 160) passes, (30, 160,
// 120) does not.
bool Blue(Picture::Vec3i c) { return c.b > c.r + 40 && c.b >= c.g; }

// A screen rectangle from the interface dump: left, bottom, width, height in pixels.
struct Box {
  // Kept as edges. x1 and y1 lie one past the last pixel, as the loops below stop before them.
  int x0, y0, x1, y1;
  int CentreX() const { return (x0 + x1) / 2; }
  int CentreY() const { return (y0 + y1) / 2; }
};

// Position and size are each cut to whole pixels before they are added: a rect of [10.6, 20.2,
// 100.9, 50.5] gives the edges 10, 20, 110 and 70.
Box BoxOf(const json& element) {
  const json& r = element["rect"];
  const int x0 = static_cast<int>(r[0].get<float>()), y0 = static_cast<int>(r[1].get<float>());
  return {x0, y0, x0 + static_cast<int>(r[2].get<float>()), y0 + static_cast<int>(r[3].get<float>())};
}

// The element shown at `path` in an interface dump; fails the test when it is not shown.
json Shown(const json& ui, const std::string& path) {
  for (const json& element : ui) {
    // The default lets an element without a path be passed over instead of throwing. The match is
    // returned as a copy, so it does not depend on the dump staying alive.
    if (element.value("path", "") == path) return element;
  }
  // FAIL leaves the test by an exception, so the return after it is not reached.
  FAIL("not on screen: " << path);
  return {};
}

// The fraction of the box's pixels that `match`.
template <class Match>
double ShareIn(const Picture& picture, const Box& box, Match match) {
  int hits = 0, total = 0;
  // The box is cut to the picture first, so only its visible part counts; a box with nothing
  // visible gives 0.
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, picture.height); ++y) {
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, picture.width); ++x) {
      ++total;
      if (match(picture.At(x, y))) ++hits;
    }
  }
  return total ? static_cast<double>(hits) / total : 0.0;
}

// The fraction of the box's pixels far from the box's average colour. Letters stand out so;
// an undrawn label's box is only the sand, grass or sprite behind it.
double StandOut(const Picture& picture, const Box& box) {
  // Works in two passes: this one finds the average colour, the letters included, and ShareIn then
  // counts the pixels far from it.
  long sum[3] = {0, 0, 0};
  int count = 0;
  // The box is not cut to the picture here, so callers must pass one that lies wholly inside it.
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const Picture::Vec3i c = picture.At(x, y);
      sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
      ++count;
    }
  }
  if (count == 0) return 0.0;
  const Picture::Vec3i mean{static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count),
                            static_cast<int>(sum[2] / count)};
  // The distance is the sum of the three channel differences. Against an average of (220, 200,
  // 160), ink of (40, 30, 20) is 180 + 170 + 140 = 490 away and counts, while a shade of (200,
  // 180, 140) is 60 away and does not.
  return ShareIn(picture, box, [&](Picture::Vec3i c) {
    return std::abs(c.r - mean.r) + std::abs(c.g - mean.g) + std::abs(c.b - mean.b) > 150;
  });
}

}  // namespace

TEST_CASE("the sea view is sea from the ship down to the bottom of the screen") {
  const ScratchFolder folder;
  Picture picture;
  std::vector<json> dumps;
  const std::string input = folder.Write("input.txt", PastTheLaunchCover());
  // Shoot gives false only when there is no GL to draw with. The test then ends without a check,
  // here and in the tests below.
  if (!Shoot({"--frames", "90", "--set", "KEY_StoryIndex=1", "--input", input}, folder, picture, dumps)) return;
  // Two samples: 121 by 121 pixels around (270, 160), low in the middle, and 81 by 81 around (108,
  // 480), at the left at half height.
  CHECK(Share(picture, kWidth / 2, kHeight / 6, 60, Blue) > 0.9);
  CHECK(Share(picture, kWidth / 5, kHeight / 2, 40, Blue) > 0.9);
}

TEST_CASE("a current shows on the water as moving water: light streaks across all of it, not one flat pale patch") {
  const ScratchFolder folder;
  Picture picture;
  std::vector<json> dumps;
  const std::string input = folder.Write("input.txt", PastTheLaunchCover());
  if (!Shoot({"--frames", "90", "--set", "KEY_StoryIndex=1", "--input", input, "--dump", "CameraRig", "--dump",
              "CameraRig/Main Camera", "--dump", "SeaGroup/Current"},
             folder, picture, dumps)) {
    return;
  }
  REQUIRE(dumps.size() == 3);
  const View view(dumps[0], dumps[1]);
  const json* look = Component(dumps[2], "MeshRenderer");
  REQUIRE(look);
  float width = 0.f, height = 0.f, depth = 0.f, x = 0.f, y = 0.f, z = 0.f;
  REQUIRE(std::sscanf((*look)["parts"][0].get<std::string>().c_str(), "plane %f %f %f at %f %f %f", &width, &height,
                      &depth, &x, &y, &z) == 6);
  const hl::Vec3 centre = Vec(dumps[2]["transform"]["worldPosition"]) + hl::Vec3(x, y, z);
  // Columns across the current, clear of the ship and its course in the middle and of its ends,
  // where the streaks come and go; down each, the water against the open sea a little nearer
  // the camera than its edge.
  int columns = 0, streaked = 0, flat = 0;
  for (const float across : {-0.35f, -0.3f, -0.25f, 0.25f, 0.3f, 0.35f}) {
    const hl::Vec3 outside = view.Screen(centre + hl::Vec3(across * width, 0.f, 0.5f * depth + 2.f));
    if (outside.x < 0 || outside.x >= kWidth || outside.y < 0 || outside.y >= kHeight) continue;
    const Picture::Vec3i sea = picture.At(static_cast<int>(outside.x), static_cast<int>(outside.y));
    int samples = 0, light = 0;
    // A column two units wide: a streak is a few units long, so one crosses it in any frame.
    for (const float aside : {-1.f, -0.5f, 0.f, 0.5f, 1.f}) {
      for (int step = 0; step <= 80; ++step) {
        const float along = -0.5f + static_cast<float>(step) / 80.f;
        const hl::Vec3 at = view.Screen(centre + hl::Vec3(across * width + aside, 0.f, along * depth));
        if (at.x < 0 || at.x >= kWidth || at.y < 0 || at.y >= kHeight) continue;
        const Picture::Vec3i c = picture.At(static_cast<int>(at.x), static_cast<int>(at.y));
        ++samples;
        if (c.r + c.g + c.b > sea.r + sea.g + sea.b + 60) ++light;
      }
    }
    if (samples < 100) continue;
    ++columns;
    streaked += light > 0;
    flat += light * 2 > samples;
  }
  REQUIRE_MESSAGE(columns >= 3, "the current is no longer in the sea view");
  CHECK(streaked == columns);  // foam or an arrow somewhere down every column
  CHECK(flat == 0);            // and the water between them
}

TEST_CASE("on the island the hero stands where the camera says, under his full bar, on the beach") {
  const ScratchFolder folder;
  Picture picture;
  std::vector<json> dumps;
  const std::string input = folder.Write("input.txt", PastTheLaunchCover());
  if (!Shoot({"--frames", "60", "--set", "KEY_FocusIslandIndex=0", "--set", kPastTheLanding, "--input", input,
              "--dump", "CameraRig", "--dump",
              "CameraRig/Main Camera", "--dump", "IslandGroup/Hero", "--dump", "IslandGroup/Hero/HPBar"},
             folder, picture, dumps)) {
    return;
  }
  REQUIRE(dumps.size() == 4);
  const View view(dumps[0], dumps[1]);
  const hl::Vec3 hero = Vec(dumps[2]["transform"]["worldPosition"]);
  const hl::Vec3 bar = view.Screen(Vec(dumps[3]["transform"]["worldPosition"]));
  // One unit above the hero's own position, to meet his body and not the ground at his feet. The
  // point four units to his side supplies the colour of the bare beach.
  const hl::Vec3 body = view.Screen(hero + hl::Vec3(0.f, 1.f, 0.f));
  const hl::Vec3 beside = view.Screen(hero + hl::Vec3(4.f, 0.f, 0.f));
  const Picture::Vec3i sand = picture.At(static_cast<int>(beside.x), static_cast<int>(beside.y));
  CHECK(sand.r > sand.b + 40);  // the beach is sandy, not sea
  // The bar's fill colour (green) across its middle.
  CHECK(Share(picture, static_cast<int>(bar.x), static_cast<int>(bar.y), 3,
              [](Picture::Vec3i c) { return c.g > 150 && c.r < 140 && c.b < 140; }) > 0.5);
  // Something that is not sand where the hero stands.
  CHECK(Share(picture, static_cast<int>(body.x), static_cast<int>(body.y), 6, [&](Picture::Vec3i c) {
          // Measured against the sand sampled in this same picture, so the check needs no
          // knowledge of the hero's own colours.
          return std::abs(c.r - sand.r) + std::abs(c.g - sand.g) + std::abs(c.b - sand.b) > 90;
        }) > 0.6);
}

TEST_CASE("in a fight the hero's bar shows the hit points he has lost") {
  const ScratchFolder folder;
  // The drag starts at frame 15, after the cover's tap at frame 10, and walks the hero into the
  // first camp.
  const std::string input = folder.Write("fight.txt", PastTheLaunchCover() + "drag 15 270 300 255 420 150\n");
  Picture picture;
  std::vector<json> dumps;
  if (!Shoot({"--frames", "260", "--set", "KEY_FocusIslandIndex=0", "--set", kPastTheLanding, "--input", input,
              "--dump", "CameraRig", "--dump",
              "CameraRig/Main Camera", "--dump", "IslandGroup/Hero/HPBar"},
             folder, picture, dumps)) {
    return;
  }
  REQUIRE(dumps.size() == 3);
  const View view(dumps[0], dumps[1]);
  const json& barFields = *Component(dumps[2], "SpriteRenderer");
  // The renderer's first float is the filled share of the bar. The name is checked as well, since
  // the index alone would not notice another value in its place.
  const float fill = barFields["floatValues"][0].get<float>();
  REQUIRE(barFields["floatNames"][0] == "_Cutoff");
  REQUIRE_MESSAGE(fill < 0.95f, "the walk into the first camp no longer starts a fight");
  // Both parts must be long enough to sample: a nearly full bar has no lost part to look at, a
  // nearly empty one no kept part.
  REQUIRE(fill > 0.2f);
  const hl::Vec3 centre = Vec(dumps[2]["transform"]["worldPosition"]);
  // A vector along the bar and as long as the bar, turned the way the bar is turned. The centre
  // plus -0.5 of it is the end that stays filled, plus 0.5 the end that empties first.
  const hl::Vec3 along = hl::QuatFromEuler(Vec(dumps[2]["transform"]["rotation"])) * hl::Vec3(1.f, 0.f, 0.f) *
                         barFields["size"][0].get<float>();
  // The middle of the filled part: a fill of 0.6 gives 0.3 - 0.5 = -0.2.
  const hl::Vec3 kept = view.Screen(centre + along * (fill * 0.5f - 0.5f));
  // The middle between the fill and 0.95, which keeps clear of the bar's very end: a fill of 0.6
  // gives 0.775 - 0.5 = 0.275.
  const hl::Vec3 lost = view.Screen(centre + along * ((fill + 0.95f) * 0.5f - 0.5f));
  const Picture::Vec3i keptColour = picture.At(static_cast<int>(kept.x), static_cast<int>(kept.y));
  const Picture::Vec3i lostColour = picture.At(static_cast<int>(lost.x), static_cast<int>(lost.y));
  // Green alone tells the two parts apart: bright where hit points are left, dark where they are
  // lost.
  CHECK(keptColour.g > 150);
  CHECK(lostColour.g < 80);
}

TEST_CASE("the interface draws its sprites and labels where its draw list puts them") {
  const ScratchFolder folder;
  folder.Write("content/scenes/build_list.json", R"({"scenes": ["Game"]})");
  // The scene is written out here, so that the sprite, the text and all the colours are known to
  // the checks and do not change with the game's content.
  folder.Write("content/scenes/Game.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "Camera", "fields": {"backgroundColor": [0.1, 0.1, 0.1, 1]}}]},
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Panel", "components": [{"type": "UiRect", "fields": {"size": [400, 300]}},
        {"type": "UiSprite", "fields": {"sprite": "button_blue", "type": "sliced"}}]},
      {"name": "Title", "transform": {"position": [0, 300, 0]}, "components": [
        {"type": "UiRect", "fields": {"size": [600, 120]}},
        {"type": "UiLabel", "fields": {"text": "Harborlight", "fontSize": 72, "color": [1, 0.9, 0.2, 1],
          "outline": true, "outlineColor": [0, 0, 0, 1], "outlineWidth": 3}}]}]}]})");
  Picture picture;
  std::vector<json> dumps;
  if (!Shoot({"--frames", "3", "--content", folder / "content", "--dump-ui"}, folder, picture, dumps)) return;
  REQUIRE(dumps.size() == 1);
  const json& shown = dumps[0];
  // Only the panel and the title draw something; the canvas that holds them has no entry. The
  // order counts, as the rects are taken by index.
  REQUIRE(shown.size() == 2);
  // Left, bottom, width and height go into x, y, z and w, so x + z / 2 and y + w / 2 are the
  // centre.
  const auto rect = [&](std::size_t i) {
    const json& r = shown[i]["rect"];
    return hl::Vec4(r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>());
  };
  const hl::Vec4 panel = rect(0);
  const hl::Vec4 title = rect(1);
  REQUIRE(shown[1]["kind"] == "label");

  CHECK(Share(picture, static_cast<int>(panel.x + panel.z / 2), static_cast<int>(panel.y + panel.w / 2), 20, Blue) > 0.9);
  const auto yellow = [](Picture::Vec3i c) { return c.r > 200 && c.g > 170 && c.b < 120; };
  // The background's 0.1 is about 26 on a scale of 255, so a limit of 15 picks out the black
  // outline and leaves the background out.
  const auto dark = [](Picture::Vec3i c) { return c.r < 15 && c.g < 15 && c.b < 15; };
  const int cx = static_cast<int>(title.x + title.z / 2);
  const int cy = static_cast<int>(title.y + title.w / 2);
  // Two pixels less than half the label's height, so that the square stays inside its box: a
  // height of 120 gives 58.
  const int half = static_cast<int>(title.w / 2) - 2;
  CHECK(Share(picture, cx, cy, half, yellow) > 0.05);  // the letters
  CHECK(Share(picture, cx, cy, half, dark) > 0.02);    // their outline, darker than the background
  // Nothing of the label outside its box: above it is background only.
  CHECK(Share(picture, cx, static_cast<int>(title.y + title.w) + 40, 20, yellow) == 0.0);
  // The square reaches 20 pixels up from a point 60 below the panel, so it stays 40 clear of the
  // panel's lower edge.
  CHECK(Share(picture, cx, static_cast<int>(panel.y) - 60, 20, Blue) == 0.0);
}

TEST_CASE("every label shown in play is drawn on a phone, a tall phone and a tablet: its box holds letters, not just what is behind it") {
  struct Shape {
    int width, height;
  };
  // The picture size differs from run to run here, so the test goes by the boxes in the interface
  // dump and makes no use of View.
  for (const Shape shape : {Shape{kWidth, kHeight}, Shape{1125, 2436}, Shape{1536, 2048}}) {
    CAPTURE(shape.width);
    CAPTURE(shape.height);
    const ScratchFolder folder;
    const std::string input = folder.Write("input.txt", PastTheLaunchCover());
    Picture picture;
    std::vector<json> dumps;
    if (!Shoot({"--frames", "60", "--set", "KEY_FocusIslandIndex=0", "--set", kPastTheLanding, "--input", input,
                "--dump-ui"},
               folder, picture, dumps, shape.width, shape.height)) {
      return;
    }
    REQUIRE(dumps.size() == 1);
    int checked = 0;
    for (const json& element : dumps[0]) {
      // Sprites and labels without text have no letters to look for.
      if (element.value("kind", "") != "label" || element.value("text", "").empty()) continue;
      const Box box = BoxOf(element);
      // StandOut reads each pixel of the box without cutting it to the picture, so this test has
      // to come before it.
      if (box.x0 < 0 || box.y0 < 0 || box.x1 >= shape.width || box.y1 >= shape.height) continue;  // partly off screen
      CAPTURE(element["path"].get<std::string>());
      CHECK(StandOut(picture, box) > 0.01);
      ++checked;
    }
    // Labels can be passed over above, so a run that looked at none of them must not count as a
    // success.
    CHECK_MESSAGE(checked > 0, "no label of the island's interface is on screen");
  }
}

namespace {

// Bright, with blue more than 20 behind red, which shuts out plain white: (250, 235, 200) passes,
// (255, 255, 255) does not.
bool Cream(Picture::Vec3i c) { return c.r > 220 && c.g > 200 && c.b > 150 && c.r > c.b + 20; }
bool Green(Picture::Vec3i c) { return c.g > c.r + 40 && c.g > c.b + 20; }
bool Red(Picture::Vec3i c) { return c.r > c.g + 80 && c.r > c.b + 60; }
// Needs blue below 110 where Cream needs it above 150, so no pixel is both.
bool Gold(Picture::Vec3i c) { return c.r > 200 && c.g > 140 && c.b < 110; }

// Draws the state reached by tapping `tap` (after the launch cover) and gives the interface
// as then shown.
bool ShootAfterTap(const std::string& tap, std::vector<std::string> args, const ScratchFolder& folder,
                   Picture& picture, json& ui) {
  // The tap comes at frame 30, twenty frames after the one on the cover. The picture is of the
  // last of 80 frames, which leaves about fifty for the window to open.
  const std::string input = folder.Write("input.txt", PastTheLaunchCover() + "30 tap " + tap + "\n");
  args.insert(args.end(), {"--frames", "80", "--input", input, "--dump-ui"});
  std::vector<json> dumps;
  if (!Shoot(args, folder, picture, dumps)) return false;
  REQUIRE(dumps.size() == 1);
  ui = dumps[0];
  return true;
}

}  // namespace

TEST_CASE("the title's settings panel shows its three switches on and its close button") {
  const ScratchFolder folder;
  Picture picture;
  json ui;
  if (!ShootAfterTap("TitleCanvas/Title/ButtonSetting", {"--set", "KEY_StoryIndex=1"}, folder, picture, ui)) return;
  const Box frame = BoxOf(Shown(ui, "TitleCanvas/Title/SettingPanel/Frame"));
  CHECK(Share(picture, frame.x0 + 40, frame.CentreY(), 10, Cream) > 0.9);
  for (const std::string name : {"ButtonBGM", "ButtonSound", "ButtonVibrate"}) {
    CAPTURE(name);
    CHECK(ShareIn(picture, BoxOf(Shown(ui, "TitleCanvas/Title/SettingPanel/Frame/" + name)), Green) > 0.3);
  }
  CHECK(ShareIn(picture, BoxOf(Shown(ui, "TitleCanvas/Title/SettingPanel/Frame/ButtonClose")), Red) > 0.3);
  // Below the frame, beside the ship, the sea still shows.
  CHECK(Share(picture, frame.x0 + 30, (frame.y1 + kHeight) / 2, 20, Blue) > 0.9);
}

TEST_CASE("the bag window shows its title, every slot's icon and count, and the party's names") {
  const ScratchFolder folder;
  Picture picture;
  json ui;
  if (!ShootAfterTap("UI/HUD/ButtonBag", {"--set", "KEY_FocusIslandIndex=0", "--set", kPastTheLanding}, folder,
                     picture, ui)) {
    return;
  }
  const Box panel = BoxOf(Shown(ui, "UI/BagWindow/Panel"));
  // Sampled 20 pixels in from the panel's left edge, in a small square that must be almost all
  // panel.
  CHECK(Share(picture, panel.x0 + 20, panel.CentreY(), 6, Cream) > 0.9);
  CHECK(ShareIn(picture, BoxOf(Shown(ui, "UI/BagWindow/Panel/Ribbon")), Red) > 0.3);
  for (const std::string label :
       {"UI/BagWindow/Panel/Ribbon/Title", "UI/BagWindow/Panel/Status/Title", "UI/BagWindow/Panel/Status/Kyle/Name",
        "UI/BagWindow/Panel/Status/Edward/Name"}) {
    CAPTURE(label);
    CHECK(StandOut(picture, BoxOf(Shown(ui, label))) > 0.01);
  }
  // The icon has to stand out over 0.1 of its box, the count over only 0.01, because thin digits
  // cover far less than a picture does.
  for (int slot = 0; slot < 8; ++slot) {
    const std::string path = "UI/BagWindow/Panel/Slot" + std::to_string(slot);
    CAPTURE(path);
    // The icon is not the bare slot frame, and its count is written in the corner.
    CHECK(StandOut(picture, BoxOf(Shown(ui, path + "/Icon"))) > 0.1);
    CHECK(StandOut(picture, BoxOf(Shown(ui, path + "/Amount"))) > 0.01);
  }
}

TEST_CASE("the upgrade window shows the open portraits in colour and the locked ones dark under a lock") {
  const ScratchFolder folder;
  Picture picture;
  json ui;
  if (!ShootAfterTap("UI/HUD/ButtonUpgrade", {"--set", "KEY_FocusIslandIndex=0", "--set", kPastTheLanding}, folder,
                     picture, ui)) {
    return;
  }
  CHECK(StandOut(picture, BoxOf(Shown(ui, "UI/UpgradeWindow/Panel/Ribbon/Title"))) > 0.01);
  // Skin needs a channel sum above 450 and shadow one below 330, so no pixel can count for both
  // and a portrait cannot pass as open and locked at once.
  const auto skin = [](Picture::Vec3i c) { return c.r > 200 && c.g > 150 && c.b > 100 && c.r > c.b + 40; };
  const auto shadow = [](Picture::Vec3i c) { return c.b >= c.r && c.r + c.g + c.b < 330; };
  for (int chara = 0; chara < 8; ++chara) {
    const std::string path = "UI/UpgradeWindow/Panel/Chara" + std::to_string(chara);
    CAPTURE(path);
    const Box icon = BoxOf(Shown(ui, path + "/Icon"));
    // Cuts the icon down to the face: 15 pixels off either side, from 10 below the middle up to 25
    // below the top. An icon from (100, 200) to (200, 300) gives a face from (115, 240) to (185,
    // 275).
    const Box face{icon.x0 + 15, icon.CentreY() - 10, icon.x1 - 15, icon.y1 - 25};
    const bool open = chara < 2;  // Kyle and Edward; Elina is not yet won
    if (open) {
      CHECK(ShareIn(picture, face, skin) > 0.1);
    } else {
      CHECK(ShareIn(picture, face, shadow) > 0.5);
      CHECK(ShareIn(picture, BoxOf(Shown(ui, path + "/Lock")), Gold) > 0.2);
    }
  }
}

TEST_CASE("a story page is written in the player's language in dark letters on its white box") {
  struct Case {
    std::string lang;
    bool ascii;
  };
  // Nothing is set in the store here, so the game opens on its story as it does for a new player.
  for (const Case& c : {Case{"en", true}, Case{"ja", false}}) {
    CAPTURE(c.lang);
    const ScratchFolder folder;
    const std::string input = folder.Write("input.txt", PastTheLaunchCover());
    Picture picture;
    std::vector<json> dumps;
    if (!Shoot({"--frames", "200", "--lang", c.lang, "--input", input, "--dump-ui"}, folder, picture, dumps)) return;
    REQUIRE(dumps.size() == 1);
    const json text = Shown(dumps[0], "StoryCanvas/Story/Box/FullText");
    const std::string words = text.value("text", "");
    // all_of is true for empty text, which would then pass as English, so empty text is ruled out
    // first.
    REQUIRE(!words.empty());
    // UTF-8 writes each character beyond ASCII in bytes of 0x80 and up, so one such byte is enough
    // to show that the text is not plain English. The cast is needed where char is signed: such a
    // byte would be negative there and pass for ASCII.
    CHECK(std::all_of(words.begin(), words.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }) ==
          c.ascii);
    const Box box = BoxOf(text);
    const auto white = [](Picture::Vec3i p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    // Ink sums to less than 250 and white to more than 690, so the soft edges of the letters count
    // as neither.
    const auto ink = [](Picture::Vec3i p) { return p.r + p.g + p.b < 250; };
    CHECK(ShareIn(picture, box, white) > 0.5);
    CHECK(ShareIn(picture, box, ink) > 0.01);
    // The button must not be mostly dark, as a box filled with black would be.
    CHECK(ShareIn(picture, BoxOf(Shown(dumps[0], "StoryCanvas/Story/ButtonNext")), ink) < 0.5);
  }
}

TEST_CASE("once the first island is cleared the coming-soon board and notice are shown over play") {
  const ScratchFolder folder;
  const std::string input = folder.Write("input.txt", PastTheLaunchCover());
  Picture picture;
  std::vector<json> dumps;
  // The language is fixed because the notice looked up below is the English one, NoticeEN.
  if (!Shoot({"--frames", "120", "--lang", "en", "--set", "KEY_IsClearFirstIsland=1", "--set", "KEY_FocusIslandIndex=0",
              "--set", kPastTheLanding, "--input", input, "--dump-ui"},
             folder, picture, dumps)) {
    return;
  }
  REQUIRE(dumps.size() == 1);
  const Box board = BoxOf(Shown(dumps[0], "StoryCanvas/CommingSoon/Board"));
  // The limit on red keeps white and Cream out, as both have red above 200.
  const auto sky = [](Picture::Vec3i c) { return c.b > 200 && c.g > 170 && c.r < 200; };
  CHECK(ShareIn(picture, board, sky) > 0.4);
  CHECK(ShareIn(picture, BoxOf(Shown(dumps[0], "StoryCanvas/CommingSoon/NoticeEN")), Gold) > 0.05);
}

TEST_CASE("while the ship pays a sea lock its ring is lit over the share still to pay and the price counts down") {
  const ScratchFolder folder;
  // The ship sails north from the start, a little west against the first current's drift, into
  // the first lock's ring and pays there.
  const std::string input = folder.Write("sail.txt", PastTheLaunchCover() + "drag 15 270 300 200 600 600\n");
  Picture picture;
  std::vector<json> dumps;
  if (!Shoot({"--frames", "400", "--set", "KEY_StoryIndex=1", "--set", "KEY_COIN_AMOUNT=500", "--input", input,
              "--dump", "CameraRig", "--dump", "CameraRig/Main Camera", "--dump", "SeaGroup/SeaLock0", "--dump",
              "SeaGroup/SeaLock0/Ring", "--dump-ui"},
             folder, picture, dumps)) {
    return;
  }
  REQUIRE(dumps.size() == 5);
  const int price = (*Component(dumps[2], "SeaLock"))["unlockPrice"].get<int>();
  REQUIRE_MESSAGE(price < 100, "the ship no longer reaches the first lock");
  REQUIRE(price > 0);
  const json& ui = dumps[4];
  const json priceLabel = Shown(ui, "SeaGroup/SeaLock0/Price/Label");
  CHECK(priceLabel["text"] == std::to_string(price));
  CHECK(StandOut(picture, BoxOf(priceLabel)) > 0.01);
  CHECK(Shown(ui, "UI/HUD/Coins/Amount")["text"] == std::to_string(500 - (100 - price)));

  const json& ring = *Component(dumps[3], "SpriteRenderer");
  REQUIRE(ring["floatNames"][0] == "_Arc2");
  const float arc = ring["floatValues"][0].get<float>();
  CHECK(arc == doctest::Approx(price * 360.f / 100.f));
  REQUIRE(arc > 60.f);
  REQUIRE(arc < 300.f);
  const View view(dumps[0], dumps[1]);
  const hl::Vec3 centre = Vec(dumps[3]["transform"]["worldPosition"]);
  // The band's middle, a little inside the sprite's edge, and the world directions that show as
  // up and right on the screen.
  const float radius = ring["size"][0].get<float>() * 0.5f * 0.85f;
  const hl::Vec3 north = view.Screen(centre + hl::Vec3(0.f, 0.f, 1.f)).y > view.Screen(centre).y
                             ? hl::Vec3(0.f, 0.f, 1.f)
                             : hl::Vec3(0.f, 0.f, -1.f);
  const hl::Vec3 east = view.Screen(centre + hl::Vec3(1.f, 0.f, 0.f)).x > view.Screen(centre).x
                            ? hl::Vec3(1.f, 0.f, 0.f)
                            : hl::Vec3(-1.f, 0.f, 0.f);
  const auto lit = [&](float degrees) {
    const float a = degrees * 3.14159265f / 180.f;
    const hl::Vec3 at = view.Screen(centre + (east * std::sin(a) + north * std::cos(a)) * radius);
    return Share(picture, static_cast<int>(at.x), static_cast<int>(at.y), 3, Gold);
  };
  // Clockwise from the top: lit up to the arc, dark after it (away from the ships over the ring).
  for (const float at : {15.f, arc * 0.5f, arc - 15.f}) {
    CAPTURE(at);
    CHECK(lit(at) > 0.8);
  }
  for (const float at : {arc + 20.f, 340.f}) {
    CAPTURE(at);
    CHECK(lit(at) < 0.2);
  }
}

namespace {

// WCAG's relative luminance of an sRGB colour of 0-255 channels.
double Luminance(double r, double g, double b) {
  const auto linear = [](double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// How a drawn label reads: the contrast of its letters' colour against what borders them on
// the picture, which is its outline where it has one and else whatever lies under it. The
// letters are the box's pixels of the label's own colour; their border is the pixels two
// away from a letter that are not letters themselves (one away is still the edge's blend).
struct Reading {
  int letters = 0;
  double contrast = 0.0;
};

Reading ReadingOf(const Picture& picture, const json& label) {
  const Box box = BoxOf(label);
  const json& colour = label["color"];
  const int fill[3] = {static_cast<int>(std::lround(colour[0].get<double>() * 255)),
                       static_cast<int>(std::lround(colour[1].get<double>() * 255)),
                       static_cast<int>(std::lround(colour[2].get<double>() * 255))};
  const int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
  const int x1 = std::min(box.x1, picture.width), y1 = std::min(box.y1, picture.height);
  if (x1 <= x0 || y1 <= y0) return {};
  const int w = x1 - x0, h = y1 - y0;
  std::vector<char> letter(static_cast<std::size_t>(w) * h, 0);
  Reading reading;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Picture::Vec3i c = picture.At(x, y);
      if (std::abs(c.r - fill[0]) + std::abs(c.g - fill[1]) + std::abs(c.b - fill[2]) <= 24) {
        letter[static_cast<std::size_t>(y - y0) * w + (x - x0)] = 1;
        ++reading.letters;
      }
    }
  }
  const auto isLetter = [&](int x, int y) {
    return x >= x0 && y >= y0 && x < x1 && y < y1 && letter[static_cast<std::size_t>(y - y0) * w + (x - x0)];
  };
  std::vector<double> border;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (isLetter(x, y)) continue;
      bool near = false, touching = false;
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          if (!isLetter(x + dx, y + dy)) continue;
          (std::abs(dx) <= 1 && std::abs(dy) <= 1 ? touching : near) = true;
        }
      }
      if (near && !touching) {
        const Picture::Vec3i c = picture.At(x, y);
        border.push_back(Luminance(c.r, c.g, c.b));
      }
    }
  }
  if (border.empty()) return reading;
  std::nth_element(border.begin(), border.begin() + static_cast<long>(border.size() / 2), border.end());
  reading.contrast = ContrastRatio(Luminance(fill[0], fill[1], fill[2]), border[border.size() / 2]);
  return reading;
}

}  // namespace

TEST_CASE("every label of the shipped screens reads at 4.5:1 or better against what borders its letters") {
  struct Screen {
    std::string name;
    std::vector<std::string> args;
    std::string taps;  // input lines after the launch cover
    bool bothLanguages = false;  // the screen has texts of its own in Japanese too
  };
  const std::string island = "KEY_FocusIslandIndex=0";
  const std::vector<Screen> screens = {
      {"a story page", {}, "", true},
      {"the sea with its first lock", {"--set", "KEY_StoryIndex=1"}, ""},
      {"the island", {"--set", island, "--set", kPastTheLanding}, ""},
      {"the bag and a tomato's panel",
       {"--set", island, "--set", kPastTheLanding, "--set", "KEY_TomatoAmount=3"},
       "30 tap UI/HUD/ButtonBag\n45 tap UI/BagWindow/Panel/Slot0\n", true},
      {"a spent item's panel", {"--set", island, "--set", kPastTheLanding},
       "30 tap UI/HUD/ButtonBag\n45 tap UI/BagWindow/Panel/Slot1\n"},
      // 45 coins pay for the hero's hit points and defence, not his attack.
      {"the upgrade panel, partly out of reach",
       {"--set", island, "--set", kPastTheLanding, "--set", "KEY_COIN_AMOUNT=45"},
       "30 tap UI/HUD/ButtonUpgrade\n45 tap UI/UpgradeWindow/Panel/Chara0\n", true},
  };
  for (const std::string lang : {"en", "ja"}) {
    for (const Screen& screen : screens) {
      if (lang == "ja" && !screen.bothLanguages) continue;
      CAPTURE(lang);
      CAPTURE(screen.name);
      const ScratchFolder folder;
      const std::string input = folder.Write("input.txt", PastTheLaunchCover() + screen.taps);
      std::vector<std::string> args = screen.args;
      args.insert(args.end(), {"--lang", lang, "--frames", "80", "--input", input, "--dump-ui"});
      Picture picture;
      std::vector<json> dumps;
      if (!Shoot(args, folder, picture, dumps)) return;
      REQUIRE(dumps.size() == 1);
      // Elements come in drawing order. A label under a later picture that covers it whole
      // (a window's panel, a story's dimming of the screen) is not what the player reads
      // there; the lock cover is meant to be read through, so it hides nothing.
      const json& ui = dumps[0];
      const auto covered = [&](std::size_t index) {
        const Box label = BoxOf(ui[index]);
        for (std::size_t later = index + 1; later < ui.size(); ++later) {
          const json& e = ui[later];
          const std::string kind = e.value("kind", "");
          if ((kind != "sprite" && kind != "button") || !e.contains("rect") || e.value("sprite", "") == "lock_cover")
            continue;
          const Box box = BoxOf(e);
          const bool whole = box.x0 <= label.x0 && box.y0 <= label.y0 && box.x1 >= label.x1 && box.y1 >= label.y1;
          const bool screen = box.x0 <= 0 && box.y0 <= 0 && box.x1 >= kWidth && box.y1 >= kHeight;
          if (whole && e.value("alpha", 0.0) > (screen ? 0.1 : 0.5)) return true;
        }
        return false;
      };
      int checked = 0;
      for (std::size_t index = 0; index < ui.size(); ++index) {
        const json& element = ui[index];
        if (element.value("kind", "") != "label" || !element.contains("color") || covered(index)) continue;
        const std::string text = element.value("text", "");
        if (text.find_first_not_of(' ') == std::string::npos || element.value("alpha", 1.0) < 0.99) continue;
        const Box box = BoxOf(element);
        if (box.x0 < 0 || box.y0 < 0 || box.x1 > kWidth || box.y1 > kHeight) continue;  // partly off screen
        CAPTURE(element["path"].get<std::string>());
        CAPTURE(text);
        const Reading reading = ReadingOf(picture, element);
        REQUIRE(reading.letters > 0);
        CHECK(reading.contrast >= 4.5);
        // On the world the letters carry an outline, whatever the sea or grass behind does.
        if (element.value("world", false)) CHECK(element.contains("outline"));
        ++checked;
      }
      CHECK(checked > 0);
    }
  }
}
