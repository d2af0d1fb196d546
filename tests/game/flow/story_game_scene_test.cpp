/*
 * Plays stories and the chapter's close in the real Game scene, mostly as the player sees them,
 * through the interface dump. GameScene stores the progress, gets past the loading screen and
 * finds the GameManager. Cases then show a story, tap ButtonNext once a page and check what the
 * screen, the log and UserData say. A closed story can lead on to a fight, a clear effect or free
 * play, so some cases step time further before looking.
 */
#include <doctest/doctest.h>

#include <nlohmann/json.hpp>
#include <map>
#include <string>

#include "engine/content/object_path.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/log/debug.h"
#include "engine/ui/ui_system.h"
#include "game/flow/application_start.h"
#include "game/flow/game_manager.h"
#include "game/flow/story_script.h"
#include "game/foundation/user_data.h"
#include "tests/engine/store_temp_dir.h"
#include "tests/game/flow/ui_tap.h"
#include "tests/game/foundation/commit_log.h"
#include "tests/game/foundation/fresh_save.h"
#include "tests/game/real_game_scene.h"

using game::StoryType;
using game::UserData;

namespace {

// The real "Game" scene over a fresh save with the given progress, in English.
struct GameScene : game_test::RealGameScene {
  // The progress is passed as a callback for the setup to run, holding copies of the numbers.
  // Loading is skipped here, so a case begins after the hand-over, with the story its progress
  // calls for already requested.
  GameScene(int focusIsland, int storyIndex, int clearedFirstIsland = 0)
      : RealGameScene(game_test::GameSceneSetup()
                          .Progress([=] {
                            UserData::SetFocusIslandIndex(focusIsland);
                            UserData::SetStoryIndex(storyIndex);
                            UserData::SetIsClearFirstIsland(clearedFirstIsland);
                          })
                          .Language("en")) {
    scene.Step();
    ui_tap::SkipLoading(scene);
    manager = scene.FindObjectOfType<game::GameManager>();
    REQUIRE(manager != nullptr);
  }

  // What the interface shows now, by path.
  nlohmann::json Shown() {
    // Parsing with exceptions off turns bad text into a discarded value, which the array check
    // below rejects.
    const nlohmann::json all = nlohmann::json::parse(hl::UiSystem::Of(scene).DumpJson(), nullptr, false);
    REQUIRE(all.is_array());
    nlohmann::json byPath = nlohmann::json::object();
    for (const auto& element : all) byPath[element["path"].get<std::string>()] = element;
    return byPath;
  }
  // Dumps and parses the whole interface again on each call, so keep one Shown result when
  // checking several things in the same frame.
  bool Shows(const std::string& path) { return Shown().contains(path); }
  // Waits for the next button and taps the middle of where the interface shows it.
  void TapNext() {
    // Gives up after 600 steps, ten seconds at 60 a second. The lookup below then yields null for
    // the missing path, and the array check fails the case before any tap is made.
    for (int frame = 0; frame < 600 && !Shows("StoryCanvas/Story/ButtonNext"); ++frame) scene.Step();
    const auto rect = Shown()["StoryCanvas/Story/ButtonNext"]["rect"];
    REQUIRE(rect.is_array());
    // The rectangle is x, y, width, height: x 100 with width 40 is tapped at 120.
    const float x = rect[0].get<float>() + 0.5f * rect[2].get<float>();
    const float y = rect[1].get<float>() + 0.5f * rect[3].get<float>();
    auto& input = scene.System<hl::InputSystem>();
    input.PointerDown(x, y);
    // The press gets a step of its own, or down and up would fall in the same frame.
    scene.Step();
    input.PointerUp(x, y);
    scene.Step();
  }

  game::GameManager* manager = nullptr;
};

}  // namespace

TEST_CASE("in the Game scene the first story shows over the sea with its speakers and closes into sailing") {
  GameScene game(999, 0);
  // Past the loading cover a new game opens on this story by itself.
  CHECK(game.manager->requestedStory() == StoryType::FirstSea);
  const auto& pages = game::SharedStoryScript().Pages(StoryType::FirstSea);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    CAPTURE(i);
    for (int frame = 0; frame < 600 && !game.Shows("StoryCanvas/Story/ButtonNext"); ++frame) game.scene.Step();
    const nlohmann::json shown = game.Shown();
    const bool narration = pages[i].speaker == game::StorySpeaker::Narration;
    const std::string label = narration ? "StoryCanvas/Story/Box/FullText" : "StoryCanvas/Story/Box/Text";
    REQUIRE(shown.contains(label));
    CHECK(shown[label]["text"] == pages[i].en);
    // Checked both ways: a narration page must have no portrait, a spoken page must have one.
    CHECK(shown.contains("StoryCanvas/Story/Box/Chara/Portrait") == !narration);
    if (!narration) {
      CHECK(shown["StoryCanvas/Story/Box/Chara/Portrait"]["sprite"] == game::SpeakerPortrait(pages[i].speaker));
      CHECK(shown["StoryCanvas/Story/Box/Chara/NamePlate/Name"]["text"] == game::SpeakerNamePlate(pages[i].speaker, false));
    }
    game.TapNext();
  }
  CHECK_FALSE(game.Shows("StoryCanvas/Story"));
  CHECK_FALSE(game.manager->IsShowStory);
  // Closing the story moves the saved index from 0 to 1, the progress from which a launch at sea
  // sails on without a story.
  CHECK(UserData::StoryIndex() == 1);
}

TEST_CASE("in the Game scene the boss-defeat story leads through the clear effect to the coming-soon screen at sea") {
  GameScene game(0, 3);
  game.manager->ShowStory(StoryType::ClearBoss1, 0.f);
  for (int page = 0; page < game::StoryPageCount(StoryType::ClearBoss1); ++page) game.TapNext();
  CHECK_FALSE(game.Shows("StoryCanvas/Story"));
  // The effect must be up 8.1 seconds after the last page and gone by 15.8.
  game.Seconds(8.1f);
  CHECK(game.Shows("StoryCanvas/ClearEffect/Map"));
  game.Seconds(7.7f);
  const nlohmann::json shown = game.Shown();
  CHECK_FALSE(shown.contains("StoryCanvas/ClearEffect"));
  REQUIRE(shown.contains("StoryCanvas/CommingSoon/NoticeEN"));
  CHECK(shown["StoryCanvas/CommingSoon/NoticeEN"]["sprite"] == "coming_soon_en");
  CHECK_FALSE(shown.contains("StoryCanvas/CommingSoon/NoticeJP"));
  // The case began on the island; the close has to swap the active groups, not just cover them
  // with a screen.
  CHECK(hl::FindObjectByPath(game.scene, "SeaGroup")->activeSelf());
  CHECK_FALSE(hl::FindObjectByPath(game.scene, "IslandGroup")->activeSelf());
  CHECK(game.manager->IsShowStory);
  CHECK(UserData::IsClearFirstIsland() == 1);
}

TEST_CASE("the boss met before Elina: his story leads into his fight, and Elina joins only through her own") {
  GameScene game(0, 2);
  // Opened before the story so that the track requests it makes are caught.
  hl::LogCapture log;
  game.manager->ShowStory(StoryType::Boss1, 0.f);
  for (int page = 0; page < game::StoryPageCount(StoryType::Boss1); ++page) game.TapNext();
  CHECK_FALSE(game.manager->IsShowStory);
  CHECK(UserData::IsUnlockElina() == 0);
  CHECK(UserData::StoryIndex() == 2);
  // The scene loads no clips: each track asked for says so by name. The last one is the fight's.
  std::string lastTrack;
  for (const hl::LogEntry& entry : log.entries()) {
    if (entry.message.find("BGMがありません") != std::string::npos) lastTrack = entry.message;
  }
  CHECK(lastTrack == "BGM_1_boss_warという名前のBGMがありません");
  // The joining sound doubles as evidence: not asked for after the boss's story, asked for after
  // Elina's below.
  CHECK_FALSE(log.Contains("SE_Add_Friendという名前のSEがありません"));

  game.Seconds(1.f);
  game.manager->ShowStory(StoryType::Elina, 0.f);
  for (int page = 0; page < game::StoryPageCount(StoryType::Elina); ++page) game.TapNext();
  CHECK(UserData::IsUnlockElina() == 1);
  CHECK(UserData::StoryIndex() == 3);
  CHECK(log.Contains("SE_Add_Friendという名前のSEがありません"));
  CHECK(hl::FindObjectByPath(game.scene, "IslandGroup/LastIslandLock") != nullptr);
}

TEST_CASE("a tap too many after a story's last page reaches nothing beneath it") {
  GameScene game(0, 2);
  game.manager->ShowStory(StoryType::Elina, 0.f);
  for (int page = 0; page < game::StoryPageCount(StoryType::Elina); ++page) game.TapNext();
  REQUIRE_FALSE(game.Shows("StoryCanvas/Story"));
  // The player's finger comes down once more where the next button was: Upgrade lies there.
  for (const char* below : {"UI/HUD/ButtonUpgrade", "UI/HUD/ButtonBag"}) {
    // Both windows are checked after both taps, since either tap might open the wrong one. Nothing
    // but the taps themselves passes time here, which keeps them inside the moment when the
    // buttons do not answer.
    CAPTURE(below);
    ui_tap::Tap(game.scene, below);
    CHECK_FALSE(hl::FindObjectByPath(game.scene, "UI/UpgradeWindow")->activeInHierarchy());
    CHECK_FALSE(hl::FindObjectByPath(game.scene, "UI/BagWindow")->activeInHierarchy());
    CHECK_FALSE(game.manager->IsShowStory);
  }
  // A moment later the buttons answer again.
  game.Seconds(0.5f);
  ui_tap::Tap(game.scene, "UI/HUD/ButtonUpgrade");
  CHECK(hl::FindObjectByPath(game.scene, "UI/UpgradeWindow")->activeInHierarchy());
}

TEST_CASE("on the coming-soon screen after the clear the gear still opens the settings, and the world stays held") {
  GameScene game(999, 5, 1);
  game.Seconds(1.f);
  REQUIRE(game.Shows("StoryCanvas/CommingSoon/NoticeEN"));
  REQUIRE(game.manager->IsShowStory);
  // The switch flips the flag, so expecting IsMute after one tap needs it to start false.
  REQUIRE_FALSE(UserData::IsMute());
  ui_tap::Tap(game.scene, "TitleCanvas/Title/ButtonSetting");
  REQUIRE(hl::FindObjectByPath(game.scene, "TitleCanvas/Title/SettingPanel")->activeInHierarchy());
  game.Seconds(0.5f);
  ui_tap::Tap(game.scene, "TitleCanvas/Title/SettingPanel/Frame/ButtonSound");
  CHECK(UserData::IsMute());
  // Written at once, as the music switch is: a game killed now still has sound off.
  FreshSave::Relaunch();
  CHECK(UserData::IsMute());
  ui_tap::Tap(game.scene, "TitleCanvas/Title/SettingPanel/Frame/ButtonClose");
  game.Seconds(1.f);
  CHECK_FALSE(hl::FindObjectByPath(game.scene, "TitleCanvas/Title/SettingPanel")->activeInHierarchy());
  CHECK(game.Shows("StoryCanvas/CommingSoon/NoticeEN"));
  CHECK(game.manager->IsShowStory);
}

TEST_CASE("a game killed at any moment of the chapter's close keeps the progress whole: before the close or after it") {
  GameScene game(0, 3);
  CommitLog log;
  game.manager->ShowStory(StoryType::ClearBoss1, 0.f);
  for (int page = 0; page < game::StoryPageCount(StoryType::ClearBoss1); ++page) game.TapNext();
  REQUIRE(UserData::StoryIndex() == 5);
  // After(n) is the stored data once the first n commits are in, so n runs from 0, with nothing of
  // the close written, up to and including size, with all of it.
  for (std::size_t n = 0; n <= log.size(); ++n) {
    CAPTURE(n);
    std::map<std::string, int> disk = log.After(n);
    // A key that is not there reads as a new game: story 0, not cleared, focus 999.
    const int story = disk.count("KEY_StoryIndex") ? disk["KEY_StoryIndex"] : 0;
    const int cleared = disk.count("KEY_IsClearFirstIsland") ? disk["KEY_IsClearFirstIsland"] : 0;
    const int focus = disk.count("KEY_FocusIslandIndex") ? disk["KEY_FocusIslandIndex"] : 999;
    // On the island with the defeat story still to come or on screen, or cleared and at sea.
    const bool before = story <= 4 && cleared == 0 && focus == 0;
    // The three values must change in one commit: story 5 with cleared 0 and focus 0 would match
    // neither state.
    const bool after = story == 5 && cleared == 1 && focus == 999;
    // The inner parentheses make one bool, as doctest cannot take apart an || expression.
    CHECK((before || after));
  }
  // Without this the loop would also pass on a log in which the close was never written.
  const std::map<std::string, int> last = log.After(log.size());
  CHECK(last.at("KEY_StoryIndex") == 5);
}
