/*
 * Plays the opening of the real Game scene step by step: logo, prologue, hand-over to a story or
 * free play, and the settings panel. A Launch stores the wanted progress, starts the application,
 * loads the scene and takes one step. The cases then advance time, tap objects by path and read
 * back what shows, what sounds and what the GameManager holds. Language and asset roots are
 * process-wide, so Launch sets them before loading and puts back the language and the content and
 * audio roots when it ends.
 */
#include <doctest/doctest.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/content/object_path.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_elements.h"
#include "game/flow/application_start.h"
#include "game/flow/game_manager.h"
#include "game/foundation/user_data.h"
#include "tests/engine/audio_test_support.h"
#include "tests/engine/store_temp_dir.h"
#include "tests/game/all_components.h"
#include "tests/game/flow/sound_probe.h"
#include "tests/game/flow/ui_tap.h"
#include "tests/game/foundation/fresh_save.h"

using game::StoryType;
using game::UserData;

namespace {

// The defaults are a new game: 999 stands for being at sea, while the cases on the island use 0. A
// case can name one field, as the Japanese one does, and keep the rest.
struct Progress {
  int focusIsland = 999;
  int storyIndex = 0;
  int clearedFirstIsland = 0;
  const char* language = "en";
};

// The real "Game" scene as a launch opens it, over a save with that progress, with a short
// clip for every track and effect the opening plays.
struct Launch {
  // The order matters: files and roots come before anything that looks for them, components are
  // registered before the scene file is loaded, and the progress is stored before the application
  // starts, because the opening chooses its story from it.
  explicit Launch(Progress progress) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.File("Audio/BGM"));
    fs::create_directories(dir.File("Audio/SE"));
    for (const char* name : {"BGM_Main_FirstPrologue", "BGM_Main_Sea", "BGM_Main_Island", "BGM_Story"}) {
      audio_test::WriteFile(dir.File(std::string("Audio/BGM/") + name + ".wav"), audio_test::WavOfFrames(3000));
    }
    audio_test::WriteFile(dir.File("Audio/SE/Click.wav"), audio_test::WavOfFrames(3000));
    previousContent = hl::Resources::ContentRoot();
    hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
    hl::AudioClips::SetAssetsRoot(dir.File(""));
    hl::UiAtlases::SetAssetsRoot(HL_BINARY_DIR "/assets");
    game_test::RegisterAllComponents();
    hl::Device::SetScreenSize(640, 1136);
    hl::Device::SetLanguage(progress.language);
    UserData::SetFocusIslandIndex(progress.focusIsland);
    UserData::SetStoryIndex(progress.storyIndex);
    UserData::SetIsClearFirstIsland(progress.clearedFirstIsland);
    game::StartApplication();
    REQUIRE(hl::LoadSceneFile(scene, HL_SOURCE_DIR "/content/scenes/Game.json"));
    scene.Step();
    manager = hl::FindObjectByPath(scene, "GameManager")->GetComponent<game::GameManager>();
    REQUIRE(manager != nullptr);
  }
  // This body runs before the members are destroyed, so the audio root stops pointing into dir
  // before dir itself goes.
  ~Launch() {
    hl::Device::ClearLanguageOverride();
    hl::Resources::SetContentRoot(previousContent);
    hl::AudioClips::SetAssetsRoot("assets");
  }
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  hl::GameObject* At(const std::string& path) const { return hl::FindObjectByPath(scene, path); }
  // False for a missing object as well as an inactive one; checks that must tell the two apart use
  // At.
  bool Shown(const std::string& path) const {
    hl::GameObject* object = At(path);
    return object && object->activeInHierarchy();
  }
  std::string Music() const {
    hl::GameObject* audio = At("MainManager/AudioManager");
    REQUIRE(audio != nullptr);
    return sound_probe::MusicOn(*audio);
  }
  // Nothing is checked on the way, so the path must exist and carry a UiSprite.
  std::string SpriteOf(const std::string& path) const { return At(path)->GetComponent<hl::UiSprite>()->spriteName(); }
  // Counts 60 steps to the second and rounds to the nearest, so 2.2 becomes 132 steps and float
  // error cannot lose one.
  void Seconds(float seconds) { scene.Step(static_cast<int>(seconds * 60.f + 0.5f)); }
  void Tap(const std::string& path) { ui_tap::Tap(scene, path); }

  FreshSave save;
  TempDir dir;
  std::string previousContent;
  hl::Scene scene;
  game::GameManager* manager = nullptr;
};

const std::string kLoading = "LoadingCanvas/Loading";
const std::string kPanel = "TitleCanvas/Title/SettingPanel";
const std::string kFrame = kPanel + "/Frame";

}  // namespace

TEST_CASE("a launch shows the logo over a frozen world, then the prologue with its music, then the first story") {
  Launch game({});
  CHECK(game.manager->IsShowStory);
  CHECK(game.Shown(kLoading + "/Cover"));
  CHECK(game.SpriteOf(kLoading + "/Cover/Logo") == "title_title_en");
  CHECK_FALSE(game.Shown(kLoading + "/Prologue"));
  CHECK(game.Music().empty());

  game.Seconds(2.2f);
  CHECK(game.Shown(kLoading + "/Prologue/TextEN"));
  CHECK_FALSE(game.Shown(kLoading + "/Prologue/TextJP"));
  CHECK(game.Music() == "BGM_Main_FirstPrologue");
  CHECK(game.manager->requestedStory() == StoryType::None);

  // Brackets the hand-over: the loading object must still exist at 2.2 + 49 = 51.2 seconds and be
  // gone at 52.2.
  game.Seconds(49.f);
  CHECK(game.At(kLoading) != nullptr);
  game.Seconds(1.f);
  CHECK(game.At(kLoading) == nullptr);
  CHECK(game.manager->requestedStory() == StoryType::FirstSea);
  CHECK(game.Shown("StoryCanvas/Story"));
  CHECK(game.manager->IsShowStory);
}

TEST_CASE("past the first story the world stays frozen behind the cover until it hands over") {
  // Story index 2 on the island has no story waiting, so IsShowStory here comes from the loading
  // screen alone and clears once that is gone.
  Launch game({0, 2, 0});
  game.Seconds(1.f);
  CHECK(game.manager->IsShowStory);
  game.Seconds(2.f);
  CHECK(game.Music() == "BGM_Main_FirstPrologue");
  game.Seconds(50.f);
  CHECK(game.At(kLoading) == nullptr);
  CHECK_FALSE(game.manager->IsShowStory);
  CHECK(game.Music() == "BGM_Main_Island");
}

TEST_CASE("a Japanese device gets the Japanese logo and prologue") {
  Launch game({.language = "ja"});
  CHECK(game.SpriteOf(kLoading + "/Cover/Logo") == "title_title_jp");
  game.Seconds(2.2f);
  CHECK(game.Shown(kLoading + "/Prologue/TextJP"));
  CHECK_FALSE(game.Shown(kLoading + "/Prologue/TextEN"));
}

TEST_CASE("skipping during the logo hands over at once and the prologue never shows") {
  Launch game({});
  game.Seconds(1.f);
  game.Tap(kLoading + "/ButtonSkip");
  CHECK(game.At(kLoading) == nullptr);
  CHECK(game.manager->requestedStory() == StoryType::FirstSea);
  // Three seconds in, past the 2.2 at which an unskipped launch already plays the prologue music,
  // so a timer that survived the skip would show here.
  game.Seconds(2.f);
  CHECK(game.Music() != "BGM_Main_FirstPrologue");
}

TEST_CASE("a tap anywhere on the prologue skips it, not only on the skip button") {
  // The centre of the 640 x 1136 screen, then a point near a corner. A skip uses up the loading
  // screen, so each point gets a new Launch.
  for (const hl::Vec2 at : {hl::Vec2{320.f, 568.f}, hl::Vec2{20.f, 1100.f}}) {
    CAPTURE(at.x);
    Launch game({});
    game.Seconds(2.2f);
    REQUIRE(game.Shown(kLoading + "/Prologue"));
    ui_tap::TapAt(game.scene, at);
    CHECK(game.At(kLoading) == nullptr);
    CHECK(game.manager->requestedStory() == StoryType::FirstSea);
  }
}

TEST_CASE("the hand-over starts what the saved progress calls for") {
  struct Case {
    const char* name;
    Progress progress;
    StoryType story;
    // The expected IsShowStory. It is true without a story in the cleared row, where the
    // coming-soon screen holds the world.
    bool frozen;
    const char* music;
    bool comingSoon;
  };
  // Neither number decides alone: story index 1 gives no story at sea (999) but FirstIsland on the
  // island (0), and index 0 gives FirstSea at sea but nothing on the island.
  const Case cases[] = {
      {"new game at sea", {999, 0, 0}, StoryType::FirstSea, true, "BGM_Story", false},
      {"sailing on", {999, 1, 0}, StoryType::None, false, "BGM_Main_Sea", false},
      {"landed but the landing story unseen", {0, 1, 0}, StoryType::FirstIsland, true, "BGM_Story", false},
      {"on the island before any story", {0, 0, 0}, StoryType::None, false, "BGM_Main_Island", false},
      {"on the island with Elina", {0, 3, 0}, StoryType::None, false, "BGM_Main_Island", false},
      {"chapter cleared", {999, 5, 1}, StoryType::None, true, "BGM_Main_Sea", true},
  };
  for (const Case& c : cases) {
    CAPTURE(c.name);
    Launch game(c.progress);
    game.Seconds(2.5f);
    game.Tap(kLoading + "/ButtonSkip");
    CHECK(game.At(kLoading) == nullptr);
    CHECK(game.manager->requestedStory() == c.story);
    CHECK(game.manager->IsShowStory == c.frozen);
    CHECK(game.Music() == c.music);
    CHECK(game.Shown("StoryCanvas/CommingSoon") == c.comingSoon);
  }
}

TEST_CASE("the settings panel freezes the game while open and its switches flip the stored settings") {
  Launch game({0, 2, 0});
  game.Tap(kLoading + "/ButtonSkip");
  REQUIRE_FALSE(game.manager->IsShowStory);
  CHECK_FALSE(game.Shown(kPanel));

  game.Tap("TitleCanvas/Title/ButtonSetting");
  CHECK(game.Shown(kPanel));
  CHECK(game.manager->IsShowStory);
  CHECK(hl::Time::timeScale() == 0.f);
  game.Seconds(0.5f);

  // storedAfterTap differs by row because the two mute flags are the reverse of their buttons:
  // btn_off goes with IsMute true, but with IsVibrate false.
  struct Switch {
    const char* button;
    bool (*stored)();
    bool storedAfterTap;
    const char* spriteAfterTap;
  };
  const Switch switches[] = {
      {"ButtonBGM", &UserData::IsMuteBGM, true, "btn_off"},
      {"ButtonSound", &UserData::IsMute, true, "btn_off"},
      {"ButtonVibrate", &UserData::IsVibrate, false, "btn_off"},
  };
  for (const Switch& s : switches) {
    CAPTURE(s.button);
    const std::string path = kFrame + "/" + s.button;
    CHECK(game.SpriteOf(path) == "btn_on");
    game.Tap(path);
    CHECK(s.stored() == s.storedAfterTap);
    CHECK(game.SpriteOf(path) == s.spriteAfterTap);
    game.Tap(path);
    CHECK(s.stored() != s.storedAfterTap);
    CHECK(game.SpriteOf(path) == "btn_on");
  }
  // The music stays off from here, so the relaunch at the end has a changed value to find.
  game.Tap(kFrame + "/ButtonBGM");
  CHECK(game.Music().empty());

  game.Tap(kFrame + "/ButtonClose");
  CHECK_FALSE(game.manager->IsShowStory);
  CHECK(hl::Time::timeScale() == 1.f);
  // The hold and the time scale are released by the tap itself; the panel has 0.3 seconds to go.
  game.Seconds(0.3f);
  CHECK_FALSE(game.Shown(kPanel));
  FreshSave::Relaunch();
  CHECK(UserData::IsMuteBGM());
}

TEST_CASE("the settings button does nothing while a story holds the world") {
  Launch game({});
  game.Tap(kLoading + "/ButtonSkip");
  REQUIRE(game.manager->IsShowStory);
  game.Tap("TitleCanvas/Title/ButtonSetting");
  CHECK_FALSE(game.Shown(kPanel));
  // A story holds the world through IsShowStory and leaves the time scale at 1, unlike the open
  // panel, which sets it to 0.
  CHECK(hl::Time::timeScale() == 1.f);
}
