// The frame the Game scene puts around play: the layout on other screen shapes, the
// pointers for a new player, the hidden debug layer, windows over the title layer, and the
// ground's pieces and bars as they are drawn.

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/object_path.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/input/input_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_system.h"
#include "game/flow/game_manager.h"
#include "game/foundation/user_data.h"
#include "game/ui/tutorial_pointers.h"
#include "tests/game/combat/ship_rig.h"
#include "tests/game/flow/ui_tap.h"
#include "tests/game/foundation/fresh_save.h"
#include "tests/game/resources/island_rig.h"
#include "tests/game/scene_lookup.h"

using game::UserData;
using hl::Vec2;

namespace {

// The real Game scene on the island past its stories, on a screen of that size and model, the
// loading cover skipped as a player does.
struct GameFrame : scene_test::SceneLookup<GameFrame> {
  explicit GameFrame(int width = 640, int height = 1136, const std::string& model = "") : previousModel(hl::Device::Model()) {
    island_test::RegisterOnce();
    hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
    hl::Device::SetScreenSize(width, height);
    hl::Device::SetModel(model);
    UserData::SetFocusIslandIndex(0);
    UserData::SetStoryIndex(2);
    REQUIRE(hl::LoadSceneFile(scene, hl::SceneFileOf("Game")));
    scene.Step();
    ui_tap::SkipLoading(scene);
    REQUIRE(scene.Find("LoadingCanvas/Loading") == nullptr);
  }
  ~GameFrame() {
    hl::Device::SetScreenSize(640, 1136);
    hl::Device::SetModel(previousModel);
  }
  GameFrame(const GameFrame&) = delete;
  GameFrame& operator=(const GameFrame&) = delete;

  hl::UiRect& Rect(const std::string& path) const { return Get<hl::UiRect>(path); }
  // Where the element at `path` comes in the order the interface draws (and, from the top,
  // takes presses); -1 when it is not drawn.
  int DrawIndex(const std::string& path) {
    hl::UiSystem::Of(scene).Refresh();
    const auto& shown = hl::UiSystem::Of(scene).shown();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i].path == path) return static_cast<int>(i);
    }
    return -1;
  }
  bool OnScreen(const std::string& path) {
    hl::UiSystem::Of(scene).Refresh();
    const auto rect = hl::UiSystem::ScreenRectOf(At(path));
    REQUIRE_MESSAGE(rect.has_value(), path << " is not on screen");
    return (*rect)[0] >= 0.f && (*rect)[1] >= 0.f && (*rect)[0] + (*rect)[2] <= static_cast<float>(hl::Device::ScreenWidth()) &&
           (*rect)[1] + (*rect)[3] <= static_cast<float>(hl::Device::ScreenHeight());
  }

  FreshSave save;
  hl::LogCapture log;
  std::string previousModel;
  hl::Scene scene;
};

}  // namespace

TEST_CASE("the heads-up display keeps to its corners on tablets, wider phones and phones with a notch") {
  // The extra width of a 3 : 4 screen over the 640 x 1136 page.
  const float e = (1536.f / 2048.f) / (640.f / 1136.f) - 1.f;
  struct Case {
    int width, height;
    std::string model;
    Vec2 coins;          // the coin counter's place from the top-left corner
    float scale;         // of the counter and the three corner buttons
    float barsMove;      // how far the top bar moves down and the bottom buttons up
  };
  const Case cases[] = {
      {640, 1136, "Pixel 5", {130.f, -60.f}, 1.f, 0.f},
      {1536, 2048, "iPad13,1", {158.f, -69.f}, 1.25f, 0.f},
      {1536, 2048, "Galaxy Tab S7", {130.f + 66.f * e, -60.f - 21.f * e}, 1.f + 0.6f * e, 0.f},
      {1125, 2436, "iPhone10,3", {130.f, -60.f - 70.f}, 1.f, 70.f},
      // A ratio of exactly 2 is not tall yet.
      {1080, 2160, "Pixel 2 XL", {130.f, -60.f}, 1.f, 0.f},
  };
  for (const Case& c : cases) {
    CAPTURE(c.width);
    CAPTURE(c.height);
    CAPTURE(c.model);
    GameFrame game(c.width, c.height, c.model);
    const Vec2 coins = game.Rect("UI/HUD/Coins").anchoredPosition();
    CHECK(coins.x == doctest::Approx(c.coins.x));
    CHECK(coins.y == doctest::Approx(c.coins.y));
    for (const char* path : {"UI/HUD/Coins", "UI/HUD/ButtonBag", "UI/HUD/ButtonUpgrade", "TitleCanvas/Title/ButtonSetting"}) {
      CAPTURE(path);
      CHECK(game.At(path).transform().localScale().x == doctest::Approx(c.scale));
      CHECK(game.OnScreen(path));
    }
    CHECK(game.Rect("UI/HUD/ButtonBag").anchoredPosition().y == doctest::Approx(90.f + c.barsMove));
    CHECK(game.Rect("UI/HUD/ButtonUpgrade").anchoredPosition().y == doctest::Approx(90.f + c.barsMove));
    CHECK(game.Rect("TitleCanvas/Title/ButtonSetting").anchoredPosition().y <= -150.f - c.barsMove + 1e-3f);
    CHECK(game.At("StoryCanvas/Story/Box").transform().localPosition().y == doctest::Approx(130.f + c.barsMove));
    CHECK(game.At("StoryCanvas/Story/ButtonNext").transform().localPosition().y == doctest::Approx(30.f + c.barsMove));
  }
}

TEST_CASE("the bag and upgrade windows cover the settings button, in the picture and to the finger") {
  GameFrame game;
  const std::string setting = "TitleCanvas/Title/ButtonSetting";
  const Vec2 at = game.CentreOf(setting);
  for (const std::string window : {"UI/BagWindow", "UI/UpgradeWindow"}) {
    CAPTURE(window);
    game.At(window).SetActive(true);
    game.scene.Step();
    CHECK(game.DrawIndex(window) > game.DrawIndex(setting));
    CHECK(game.DrawIndex(window + "/Panel") > game.DrawIndex(setting));
    // Stories still draw over a window.
    CHECK(game.Get<hl::UiCanvas>("StoryCanvas").sortOrder() > game.Get<hl::UiCanvas>(window).sortOrder());
    // A press where the button shows lands on the window's shade, not on the button.
    hl::InputSystem& input = game.scene.System<hl::InputSystem>();
    input.PointerDown(at.x, at.y);
    game.scene.Step();
    CHECK(hl::UiPointer::Captured());
    CHECK(game.Get<hl::UiButton>(setting).state() != hl::UiButtonState::Pressed);
    input.PointerUp(at.x, at.y);
    game.scene.Step();
    CHECK_FALSE(game.Shown("TitleCanvas/Title/SettingPanel"));
    CHECK(game.Shown(window));
    game.At(window).SetActive(false);
    game.scene.Step();
  }
  // With the windows shut the button opens the settings again.
  ui_tap::TapAt(game.scene, at);
  CHECK(game.Shown("TitleCanvas/Title/SettingPanel"));
}

TEST_CASE("the bag's hit-point bars have the colour of the party's bars in the world") {
  GameFrame game;
  const hl::Color world = game.Get<hl::SpriteRenderer>("IslandGroup/Hero/HPBar").color();
  REQUIRE(world != hl::Color{1.f, 1.f, 1.f, 1.f});
  for (const char* who : {"Kyle", "Edward", "Elina"}) {
    CAPTURE(who);
    CHECK(game.Get<hl::UiSprite>(std::string("UI/BagWindow/Panel/Status/") + who + "/Fill").color() == world);
  }
}

TEST_CASE("where walkable ground pieces overlap their tops lie at different heights, so neither flickers through") {
  GameFrame game;
  struct Top {
    std::string path;
    float minX, maxX, minZ, maxZ, y;
  };
  std::vector<Top> tops;
  for (const auto& object : game.scene.objects()) {
    if (!object || object->tag() != "Island") continue;
    const hl::MeshRenderer* mesh = object->GetComponent<hl::MeshRenderer>();
    if (!mesh) continue;
    const hl::Vec3 at = object->transform().position();
    for (const hl::LookPart& part : mesh->parts()) {
      if (part.shape != hl::Primitive::Box) continue;
      tops.push_back({object->path(), at.x + part.offset.x - part.size.x / 2.f, at.x + part.offset.x + part.size.x / 2.f,
                      at.z + part.offset.z - part.size.z / 2.f, at.z + part.offset.z + part.size.z / 2.f,
                      at.y + part.offset.y + part.size.y / 2.f});
    }
  }
  REQUIRE(tops.size() >= 5);
  int overlaps = 0;
  for (std::size_t i = 0; i < tops.size(); ++i) {
    for (std::size_t j = i + 1; j < tops.size(); ++j) {
      const Top& a = tops[i];
      const Top& b = tops[j];
      const bool overlap = std::min(a.maxX, b.maxX) > std::max(a.minX, b.minX) && std::min(a.maxZ, b.maxZ) > std::max(a.minZ, b.minZ);
      if (!overlap) continue;
      ++overlaps;
      CAPTURE(a.path);
      CAPTURE(b.path);
      CHECK(std::fabs(a.y - b.y) >= 0.01f);
    }
  }
  // Beach and meadow, meadow and highland, the bridge at both ends.
  CHECK(overlaps >= 4);
}

TEST_CASE("the debug buttons and the frame counter are in the scene but hidden; shown, they work") {
  GameFrame game;
  CHECK_FALSE(game.Shown("DebugCanvas"));
  CHECK(game.DrawIndex("DebugCanvas/AddCoin") == -1);
  game.At("DebugCanvas").SetActive(true);
  game.scene.Step();
  const int coins = UserData::Coins();
  game.Tap("DebugCanvas/AddCoin");
  CHECK(UserData::Coins() == coins + 1000);
  game.Tap("DebugCanvas/AddCoinMore");
  CHECK(UserData::Coins() == coins + 51000);
  game.scene.Step(40);
  CHECK(game.Get<hl::UiLabel>("DebugCanvas/FPS").text() == "FPS 60.0");
  // The layer draws over everything else, the windows included.
  game.At("UI/BagWindow").SetActive(true);
  CHECK(game.DrawIndex("DebugCanvas/AddCoin") > game.DrawIndex("UI/BagWindow/Panel"));
}

TEST_CASE("at sea the hand shows the drag and the arrows point to the first lock until it opens; ashore neither shows") {
  const std::string hand = "SeaGroup/SeaLock0/DragTutorial/Hand";
  {
    ship_test::SeaScene sea;
    hl::GameObject& handObject = sea.Object(hand);
    hl::GameObject& lock = sea.Object("SeaGroup/SeaLock0");
    REQUIRE(handObject.activeInHierarchy());
    const hl::Vec3 from = sea.Object("SeaGroup/SeaLock0/DragTutorial/From").transform().localPosition();
    const hl::Vec3 to = sea.Object("SeaGroup/SeaLock0/DragTutorial/To").transform().localPosition();
    // The hand moves up the screen along its path and starts over every 2 s.
    std::vector<float> heights;
    for (int frame = 0; frame < 240; ++frame) {
      heights.push_back(handObject.transform().localPosition().y);
      sea.scene.Step();
    }
    int restarts = 0;
    for (std::size_t i = 1; i < heights.size(); ++i) {
      if (heights[i] < heights[i - 1] - 1.f) ++restarts;
      else CHECK(heights[i] >= heights[i - 1] - 1e-3f);
    }
    CHECK(restarts == 2);
    CHECK(*std::min_element(heights.begin(), heights.end()) == doctest::Approx(from.y).epsilon(0.02));
    CHECK(*std::max_element(heights.begin(), heights.end()) == doctest::Approx(to.y).epsilon(0.02));
    CHECK(heights[150] == doctest::Approx(heights[30]).epsilon(0.02));
    // It is only a picture: a press on it steers the ship.
    const hl::Vec2 at = ui_tap::CentreOf(sea.scene, hand);
    CHECK_FALSE(sea.OverInterface(at));
    // The arrow band's pattern crawls towards the lock.
    hl::MeshRenderer& band = *sea.Object("SeaGroup/SeaLock0/SeaArrow/Band").GetComponent<hl::MeshRenderer>();
    const float offset = band.material().GetTextureOffset("_MainTex").y;
    sea.Seconds(1.f);
    CHECK(band.material().GetTextureOffset("_MainTex").y < offset);
    const hl::Vec3 arrow = sea.Object("SeaGroup/SeaLock0/SeaArrow").transform().position();
    CHECK(arrow.z > sea.Boat().z);
    CHECK(arrow.z < lock.transform().position().z);

    // Paid at the lock, the first zone opens and the pointers go with it.
    sea.PlaceBoat({0.f, 0.6f, -50.f});
    UserData::SetCoins(120);
    sea.Seconds(2.f);
    REQUIRE_FALSE(lock.activeSelf());
    CHECK_FALSE(handObject.activeInHierarchy());
    hl::UiSystem::Of(sea.scene).Refresh();
    for (const hl::UiShownElement& shown : hl::UiSystem::Of(sea.scene).shown()) CHECK(shown.path != hand);
  }
  GameFrame ashore;
  CHECK_FALSE(ashore.Shown(hand));
  CHECK_FALSE(ashore.Shown("SeaGroup/SeaLock0/SeaArrow"));
}
