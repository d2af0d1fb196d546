// Pictures of known states drawn by the headless runner, checked where the scene says things
// are: the regions and colours that must be visible, not exact pixels.
#include <doctest/doctest.h>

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

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Picture {
  struct Vec3i {
    int r, g, b;
  };
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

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
    const std::size_t i = (static_cast<std::size_t>(height - 1 - yFromBottom) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// The fraction of pixels in the square of half-size `radius` around (x, y) that `match`.
template <class Match>
double Share(const Picture& picture, int x, int y, int radius, Match match) {
  int hits = 0, total = 0;
  for (int j = y - radius; j <= y + radius; ++j) {
    for (int i = x - radius; i <= x + radius; ++i) {
      if (i < 0 || j < 0 || i >= picture.width || j >= picture.height) continue;
      ++total;
      if (match(picture.At(i, j))) ++hits;
    }
  }
  return total ? static_cast<double>(hits) / total : 0.0;
}

hl::Vec3 Vec(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }

const json* Component(const json& object, const char* type) {
  for (const json& c : object["components"]) {
    if (c["type"] == type) return &c["fields"];
  }
  return nullptr;
}

// The start of an input script that taps the launch cover's skip button when the scene has
// one, so pictures of play are not of the cover. Other lines start at frame 15.
std::string PastTheLaunchCover() {
  const sim_test::SimResult probe = RunSim({"--frames", "1", "--dump-ui"});
  if (probe.out.find("\"LoadingCanvas/Loading/ButtonSkip\"") == std::string::npos) return "";
  return "10 tap LoadingCanvas/Loading/ButtonSkip\n";
}

// Stories up to the landing are behind the player: the island is open for play.
constexpr const char* kPastTheLanding = "KEY_StoryIndex=2";

// Runs the game for the frames asked and draws the last one. False (with a message) when this
// machine has no GL to draw with: the picture tests are then skipped.
bool Shoot(std::vector<std::string> args, const ScratchFolder& folder, Picture& picture, std::vector<json>& dumps) {
  const std::string png = folder / "shot.png";
  args.insert(args.end(), {"--screen", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--screenshot", png});
  const sim_test::SimResult result = RunSim(args);
  if (result.status == 2 && result.err.find("screenshot: no picture") != std::string::npos) {
    MESSAGE("skipped: no GL here (" << result.err.substr(0, result.err.find('\n')) << ")");
    return false;
  }
  REQUIRE_MESSAGE(result.status == 0, result.err);
  REQUIRE(picture.Load(png));
  REQUIRE(picture.width == kWidth);
  REQUIRE(picture.height == kHeight);
  dumps = result.Documents();
  return true;
}

// Where a world point lands on the picture, through the camera as the dumps place it.
struct View {
  hl::Scene scene;
  hl::Camera* camera = nullptr;

  View(const json& rig, const json& cameraObject) {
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

bool Blue(Picture::Vec3i c) { return c.b > c.r + 40 && c.b >= c.g; }

}  // namespace

TEST_CASE("the sea view is sea from the ship down to the bottom of the screen") {
  const ScratchFolder folder;
  Picture picture;
  std::vector<json> dumps;
  const std::string input = folder.Write("input.txt", PastTheLaunchCover());
  if (!Shoot({"--frames", "90", "--set", "KEY_StoryIndex=1", "--input", input}, folder, picture, dumps)) return;
  CHECK(Share(picture, kWidth / 2, kHeight / 6, 60, Blue) > 0.9);
  CHECK(Share(picture, kWidth / 5, kHeight / 2, 40, Blue) > 0.9);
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
  const hl::Vec3 body = view.Screen(hero + hl::Vec3(0.f, 1.f, 0.f));
  const hl::Vec3 beside = view.Screen(hero + hl::Vec3(4.f, 0.f, 0.f));
  const Picture::Vec3i sand = picture.At(static_cast<int>(beside.x), static_cast<int>(beside.y));
  CHECK(sand.r > sand.b + 40);  // the beach is sandy, not sea
  // The bar's fill colour (green) across its middle.
  CHECK(Share(picture, static_cast<int>(bar.x), static_cast<int>(bar.y), 3,
              [](Picture::Vec3i c) { return c.g > 150 && c.r < 140 && c.b < 140; }) > 0.5);
  // Something that is not sand where the hero stands.
  CHECK(Share(picture, static_cast<int>(body.x), static_cast<int>(body.y), 6, [&](Picture::Vec3i c) {
          return std::abs(c.r - sand.r) + std::abs(c.g - sand.g) + std::abs(c.b - sand.b) > 90;
        }) > 0.6);
}

TEST_CASE("in a fight the hero's bar shows the hit points he has lost") {
  const ScratchFolder folder;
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
  const float fill = barFields["floatValues"][0].get<float>();
  REQUIRE(barFields["floatNames"][0] == "_Cutoff");
  REQUIRE_MESSAGE(fill < 0.95f, "the walk into the first camp no longer starts a fight");
  REQUIRE(fill > 0.2f);
  const hl::Vec3 centre = Vec(dumps[2]["transform"]["worldPosition"]);
  const hl::Vec3 along = hl::QuatFromEuler(Vec(dumps[2]["transform"]["rotation"])) * hl::Vec3(1.f, 0.f, 0.f) *
                         barFields["size"][0].get<float>();
  const hl::Vec3 kept = view.Screen(centre + along * (fill * 0.5f - 0.5f));
  const hl::Vec3 lost = view.Screen(centre + along * ((fill + 0.95f) * 0.5f - 0.5f));
  const Picture::Vec3i keptColour = picture.At(static_cast<int>(kept.x), static_cast<int>(kept.y));
  const Picture::Vec3i lostColour = picture.At(static_cast<int>(lost.x), static_cast<int>(lost.y));
  CHECK(keptColour.g > 150);
  CHECK(lostColour.g < 80);
}

TEST_CASE("the interface draws its sprites and labels where its draw list puts them") {
  const ScratchFolder folder;
  folder.Write("content/scenes/build_list.json", R"({"scenes": ["Game"]})");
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
  REQUIRE(shown.size() == 2);
  const auto rect = [&](std::size_t i) {
    const json& r = shown[i]["rect"];
    return hl::Vec4(r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>());
  };
  const hl::Vec4 panel = rect(0);
  const hl::Vec4 title = rect(1);
  REQUIRE(shown[1]["kind"] == "label");

  CHECK(Share(picture, static_cast<int>(panel.x + panel.z / 2), static_cast<int>(panel.y + panel.w / 2), 20, Blue) > 0.9);
  const auto yellow = [](Picture::Vec3i c) { return c.r > 200 && c.g > 170 && c.b < 120; };
  const auto dark = [](Picture::Vec3i c) { return c.r < 15 && c.g < 15 && c.b < 15; };
  const int cx = static_cast<int>(title.x + title.z / 2);
  const int cy = static_cast<int>(title.y + title.w / 2);
  const int half = static_cast<int>(title.w / 2) - 2;
  CHECK(Share(picture, cx, cy, half, yellow) > 0.05);  // the letters
  CHECK(Share(picture, cx, cy, half, dark) > 0.02);    // their outline, darker than the background
  // Nothing of the label outside its box: above it is background only.
  CHECK(Share(picture, cx, static_cast<int>(title.y + title.w) + 40, 20, yellow) == 0.0);
  CHECK(Share(picture, cx, static_cast<int>(panel.y) - 60, 20, Blue) == 0.0);
}

TEST_CASE("every label shown in play is drawn: its box holds letters, not just what is behind it") {
  const ScratchFolder folder;
  const std::string input = folder.Write("input.txt", PastTheLaunchCover());
  Picture picture;
  std::vector<json> dumps;
  if (!Shoot({"--frames", "60", "--set", "KEY_FocusIslandIndex=0", "--set", kPastTheLanding, "--input", input,
              "--dump-ui"},
             folder, picture, dumps)) {
    return;
  }
  REQUIRE(dumps.size() == 1);
  int checked = 0;
  for (const json& element : dumps[0]) {
    if (element.value("kind", "") != "label" || element.value("text", "").empty()) continue;
    const json& r = element["rect"];
    const int x0 = static_cast<int>(r[0].get<float>()), y0 = static_cast<int>(r[1].get<float>());
    const int x1 = x0 + static_cast<int>(r[2].get<float>()), y1 = y0 + static_cast<int>(r[3].get<float>());
    if (x0 < 0 || y0 < 0 || x1 >= kWidth || y1 >= kHeight) continue;  // partly off screen
    CAPTURE(element["path"].get<std::string>());
    // Letters stand out from the box's average colour; an undrawn label's box is only the
    // sand, grass or sprite behind it.
    long sum[3] = {0, 0, 0};
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Picture::Vec3i c = picture.At(x, y);
        sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        ++count;
      }
    }
    REQUIRE(count > 0);
    const Picture::Vec3i mean{static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count),
                              static_cast<int>(sum[2] / count)};
    int standOut = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Picture::Vec3i c = picture.At(x, y);
        if (std::abs(c.r - mean.r) + std::abs(c.g - mean.g) + std::abs(c.b - mean.b) > 150) ++standOut;
      }
    }
    CHECK(standOut > count / 100);
    ++checked;
  }
  CHECK_MESSAGE(checked > 0, "no label of the island's interface is on screen");
}
