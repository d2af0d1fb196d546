/*
 * Covers taps written in input scripts, from parsing to the click. The parser turns text into
 * lines with frame numbers; the player feeds them to the scene just before each step and asks a
 * callback for the point to press. Because the callback looks the element up at that moment, a
 * script names a path and no coordinates.
 */
#include <doctest/doctest.h>

#include <optional>
#include <string>

#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "tests/engine/ui_support.h"

namespace {

using namespace hl;

// Taps aim at the centre of the element as laid out when the tap starts.
std::optional<Vec2> CentreOf(Scene& scene, const std::string& path) {
  // Gives nothing when the path leads to no object or the object has no screen rectangle, which
  // the player reports as an error. The rectangle is x, y, width, height: (530, 10, 100, 100)
  // gives (580, 60).
  GameObject* object = scene.Find(path);
  if (!object) return std::nullopt;
  const auto rect = UiSystem::ScreenRectOf(*object);
  if (!rect) return std::nullopt;
  return Vec2{rect->x + rect->z * 0.5f, rect->y + rect->w * 0.5f};
}

struct Clicks : Component, UiClickHandler {
  int clicks = 0;
  void OnUiClick() override { ++clicks; }
};

}  // namespace

TEST_CASE("A script line can tap an interface element by its path") {
  const InputScriptResult parsed = ParseInputScript("3 tap UI/Title Menu/Play\n9 down 1 2\n");
  REQUIRE(parsed.ok());
  REQUIRE(parsed.script.lines.size() == 2);
  CHECK(parsed.script.lines[0].tap == "UI/Title Menu/Play");
  // A tap takes two frames, the press on 3 and the release on 4. That is also why an event on
  // frame 5 after a tap on 5 is refused below as coming before frame 6.
  CHECK(parsed.script.lines[0].lastFrame() == 4);

  struct Bad {
    const char* text;
    const char* error;
  };
  const Bad bad[] = {{"\n2 tap\n", "line 2: a tap needs the path"},
                     {"0 tap UI/Play\n", "line 1: frames count from 1"},
                     {"x tap UI/Play\n", "line 1: bad frame number 'x'"},
                     {"5 tap UI/Play\n5 up 1 1\n", "line 2: frame 5 comes before frame 6"}};
  for (const Bad& b : bad) {
    CAPTURE(b.text);
    const InputScriptResult result = ParseInputScript(b.text);
    // Tests that the message starts with the expected text; whatever follows is free to change.
    CHECK(result.error.rfind(b.error, 0) == 0);
  }
}

TEST_CASE("A tap presses the element where it is now, and an unknown element stops the script") {
  ui_test::Fixture f;
  GameObject* play = f.Element("Play", {100.f, 100.f}, {1.f, 0.f}, {-60.f, 60.f, 0.f});
  play->AddComponent<UiButton>();
  auto* clicks = play->AddComponent<Clicks>();

  InputScriptPlayer player(ParseInputScript("2 tap UI/Play\n6 tap UI/Gone\n9 tap UI/Play\n").script);
  player.SetTapTarget(CentreOf);
  for (int frame = 0; frame < 5; ++frame) {
    player.FeedNextFrame(f.scene);
    f.scene.Step();
  }
  CHECK(clicks->clicks == 1);
  CHECK(player.error().empty());
  // Runs through frame 11, past the tap due on frame 9. The failure on frame 6 ends the script, so
  // the count stays at one.
  for (int frame = 0; frame < 6; ++frame) {
    player.FeedNextFrame(f.scene);
    f.scene.Step();
  }
  CHECK(player.error() == "line 2: no interface element UI/Gone to tap at frame 6");
  CHECK(player.finished());
  CHECK(clicks->clicks == 1);
}
