#include <doctest/doctest.h>

#include <string>

#include "tests/app/sim_run_support.h"

using nlohmann::json;
using sim_test::RunSim;
using sim_test::ScratchFolder;

namespace {

// The heads-up display on the island, after the prologue is skipped.
const char* const kSkip = "10 tap LoadingCanvas/Loading/ButtonSkip\n";
const char* const kElements[] = {"UI/HUD/Coins", "UI/HUD/ButtonBag", "UI/HUD/ButtonUpgrade",
                                 "TitleCanvas/Title/ButtonSetting"};

json Interface(const std::string& screen, const std::string& input) {
  const auto result = RunSim({"--screen", screen, "--set", "KEY_FocusIslandIndex=0", "--set", "KEY_StoryIndex=2",
                              "--frames", "60", "--input", input, "--dump-ui"});
  REQUIRE_MESSAGE(result.status == 0, result.err);
  const auto documents = result.Documents();
  REQUIRE(documents.size() == 1);
  return documents[0];
}

json RectOf(const json& ui, const std::string& path) {
  for (const json& element : ui) {
    if (element.value("path", "") == path) return element.value("rect", json());
  }
  return nullptr;
}

}  // namespace

// (However small a button is drawn, it takes presses a finger wide: the interface's own tests.)
TEST_CASE("A turned screen lays the interface out as a fresh start on that shape would, all of it on screen") {
  struct Case {
    const char* from;
    const char* to;
    int width, height;  // of `to`
  };
  const Case cases[] = {
      {"390x844", "844x390", 844, 390},      // a phone turned on its side
      {"844x390", "390x844", 390, 844},      // and opened on its side, then turned upright
      {"540x960", "1920x1080", 1920, 1080},  // a desktop window made wide
      {"1366x1024", "1024x1366", 1024, 1366},
      {"1080x1920", "1080x2400", 1080, 2400},  // a taller screen: the bars clear the notch
  };
  const ScratchFolder folder;
  const std::string skip = folder.Write("skip.txt", kSkip);
  for (const Case& c : cases) {
    CAPTURE(std::string(c.from));
    CAPTURE(std::string(c.to));
    const std::string turn = folder.Write("turn.txt", std::string(kSkip) + "30 screen " + c.to + "\n");
    const json turned = Interface(c.from, turn);
    const json fresh = Interface(c.to, skip);
    for (const char* path : kElements) {
      CAPTURE(std::string(path));
      const json rect = RectOf(turned, path);
      REQUIRE(rect.is_array());
      REQUIRE(RectOf(fresh, path).is_array());
      for (int i = 0; i < 4; ++i) CHECK(rect[i].get<double>() == doctest::Approx(RectOf(fresh, path)[i].get<double>()).epsilon(0.001));
      const double x = rect[0], y = rect[1], w = rect[2], h = rect[3];
      CHECK(x >= 0.0);
      CHECK(y >= 0.0);
      CHECK(x + w <= c.width);
      CHECK(y + h <= c.height);
    }
  }
}
