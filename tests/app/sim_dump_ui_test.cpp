#include <doctest/doctest.h>

#include <string>

#include "tests/app/sim_run_support.h"

using nlohmann::json;
using sim_test::RunSim;
using sim_test::ScratchFolder;

namespace {

const char* const kSkip = "10 tap LoadingCanvas/Loading/ButtonSkip\n";

// The interface element at `path` in a --dump-ui document, or null.
json ElementAt(const json& ui, const std::string& path) {
  // Entries without a path count as "" and so match no real path. The null returned when nothing
  // matches makes the is_object checks fail.
  for (const json& element : ui) {
    if (element.value("path", "") == path) return element;
  }
  return nullptr;
}

}  // namespace

TEST_CASE("--dump-ui shows the heads-up display and, after a tap on the bag button, the bag's counts") {
  const ScratchFolder folder;
  const std::string input = folder.Write("bag.txt", std::string(kSkip) + "40 tap UI/HUD/ButtonBag\n");
  struct Case {
    const char* lang;
    const char* title;
  };
  // Amounts go in through --set and come out as text: 1500 coins read "1.50k", the 7 tomatoes
  // stand in slot 0, and slot 1 shows "0". The title is what proves the language.
  for (const Case& c : {Case{"en", "Bag"}, Case{"ja", "バッグ"}}) {
    CAPTURE(c.lang);
    const auto result = RunSim({"--lang", c.lang, "--set", "KEY_FocusIslandIndex=0", "--set", "KEY_StoryIndex=2",
                                "--set", "KEY_COIN_AMOUNT=1500", "--set", "KEY_TomatoAmount=7", "--frames", "80",
                                "--input", input, "--dump-ui", "--dump-store"});
    REQUIRE_MESSAGE(result.status == 0, result.err);
    const auto documents = result.Documents();
    REQUIRE(documents.size() == 2);
    const json& ui = documents[0];
    const json coins = ElementAt(ui, "UI/HUD/Coins/Amount");
    REQUIRE(coins.is_object());
    CHECK(coins["kind"] == "label");
    CHECK(coins["text"] == "1.50k");
    const json title = ElementAt(ui, "UI/BagWindow/Panel/Ribbon/Title");
    REQUIRE(title.is_object());
    CHECK(title["text"] == c.title);
    CHECK(ElementAt(ui, "UI/BagWindow/Panel/Slot0/Amount")["text"] == "7");
    CHECK(ElementAt(ui, "UI/BagWindow/Panel/Slot1/Amount")["text"] == "0");
    // Looking into the bag changes nothing stored.
    CHECK(documents[1]["KEY_TomatoAmount"]["value"] == 7);
    CHECK(documents[1]["KEY_COIN_AMOUNT"]["value"] == 1500);
  }
}

TEST_CASE("a tap at an interface element that is not on screen stops the run, naming the script's line") {
  const ScratchFolder folder;
  // The script itself is well formed, so the fault can show only when frame 40 looks for the
  // element, well after the run has started.
  const std::string input = folder.Write("tap.txt", std::string(kSkip) + "40 tap UI/HUD/NoSuchButton\n");
  const auto result = RunSim({"--frames", "60", "--input", input, "--dump-store"});
  CHECK(result.status == 2);
  CHECK(result.err.find("line 2") != std::string::npos);
  CHECK(result.err.find("UI/HUD/NoSuchButton") != std::string::npos);
}
