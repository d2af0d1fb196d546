/*
 * Clicks the debug buttons through their interface buttons and reads the outcome from the saved
 * user data, the time scale and the number of scene loads. DebugRig replaces the loading of "Game"
 * with a loader that only counts and leaves a marker object, so a case can tell whether a click
 * reloaded the game. The hidden button and the frame counter build their own scenes.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui_elements.h"
#include "game/debug/debug_tools.h"
#include "game/flow/application_start.h"
#include "game/foundation/user_data.h"
#include "tests/game/foundation/fresh_save.h"

using game::UserData;

namespace {

// The application root over a fresh save, with "Game" loading as a marker object; `T` is the
// button under test, clicked through its interface button.
template <class T>
struct DebugRig {
  DebugRig() {
    scene.SetBuildList({"Game"});
    // The loader captures this rig's address to count in loads, so the rig has to stay where it
    // was built for as long as the scene can load.
    scene.SetSceneLoader([this](hl::Scene& s, const std::string& name) {
      ++loads;
      s.CreateGameObject(name + "Content");
      return true;
    });
    game::StartApplication();
    hl::GameObject* object = scene.CreateGameObject("DebugButton");
    // The sprite and the interface button go on before the component under test, and the step
    // below runs a frame with all three in place before the first click.
    object->AddComponent<hl::UiSprite>();
    uiButton = object->AddComponent<hl::UiButton>();
    button = object->AddComponent<T>();
    scene.Step();
  }
  void Click() {
    uiButton->Click();
    scene.Step();
  }

  FreshSave save;
  hl::LogCapture log;
  hl::Scene scene;
  int loads = 0;
  hl::UiButton* uiButton = nullptr;
  T* button = nullptr;
};

}  // namespace

TEST_CASE("the coin buttons add their coins and raise the coin event") {
  int heard = 0;
  {
    DebugRig<game::DebugAddCoin> rig;
    auto token = UserData::OnUpdateCoin().Add([&](int) { ++heard; });
    rig.Click();
    CHECK(UserData::Coins() == 1000);
    // Removed before the rig closes, so the two clicks on the other button are not heard and the
    // count stays at 1.
    UserData::OnUpdateCoin().Remove(token);
  }
  DebugRig<game::BagButton> rig;
  rig.Click();
  rig.Click();
  // Two clicks at 50000 each. The 1000 from the first rig is gone, because this rig has a fresh
  // save of its own.
  CHECK(UserData::Coins() == 100000);
  CHECK(heard == 1);
}

TEST_CASE("the reset button wipes the save and reloads the game, which starts over at sea") {
  DebugRig<game::DebugResetGame> rig;
  // Progress and time scale are moved off their defaults first, so that the wipe and the restart
  // have something to undo.
  UserData::SetFocusIslandIndex(0);
  UserData::SetStoryIndex(3);
  hl::Time::SetTimeScale(0.f);
  rig.Click();
  CHECK(rig.loads == 1);
  CHECK(hl::Time::timeScale() == 1.f);
  CHECK_FALSE(hl::SaveStore::HasKey("KEY_StoryIndex"));
  // The progress is read after a relaunch, so the values come from what the wiped store yields:
  // 999, the index for being at sea, and story 0.
  FreshSave::Relaunch();
  CHECK(UserData::FocusIslandIndex() == 999);
  CHECK(UserData::StoryIndex() == 0);
}

TEST_CASE("the test-boss button saves a game standing before the boss fight; the other swaps the models") {
  {
    DebugRig<game::DebugSwitchChara> rig;
    rig.button->IsTestBoss = true;
    rig.Click();
    CHECK(rig.loads == 1);
    CHECK(UserData::FocusIslandIndex() == 0);
    CHECK(UserData::StoryIndex() == 3);
    CHECK(UserData::IsUnlockElina() == 1);
    CHECK(UserData::IsClearFirstIsland() == 0);
  }
  DebugRig<game::DebugSwitchChara> rig;
  // Only a change from the earlier value is asked for, so the case holds whichever model is the
  // default.
  const int before = UserData::UseNewChara();
  rig.Click();
  CHECK(UserData::UseNewChara() != before);
  // Without IsTestBoss the click reloads the game too, but leaves the story where a fresh save has
  // it.
  CHECK(UserData::StoryIndex() == 0);
  CHECK(rig.loads == 1);
}

TEST_CASE("with HideDebug at 1 the coin button is all but invisible and still pays") {
  // DebugRig is not used here: it steps the scene in its constructor, and HideDebug has to be
  // saved before the button's first frame.
  FreshSave save;
  UserData::SetHideDebug(1);
  hl::Scene scene;
  hl::LogCapture log;
  game::StartApplication();
  hl::GameObject* object = scene.CreateGameObject("Hidden");
  hl::UiSprite* sprite = object->AddComponent<hl::UiSprite>();
  hl::UiButton* button = object->AddComponent<hl::UiButton>();
  object->AddComponent<game::BagButton>();
  scene.Step();
  // One step of 255 is the smallest alpha above zero in eight bits. The pressed colour is held to
  // it too, so a press does not reveal the button.
  CHECK(sprite->color().a == doctest::Approx(1.f / 255.f));
  CHECK(button->stateColor(hl::UiButtonState::Pressed).a == doctest::Approx(1.f / 255.f));
  button->Click();
  CHECK(UserData::Coins() == 50000);
}

TEST_CASE("the frames-per-second overlay averages 20 frames") {
  hl::Scene scene;
  hl::GameObject* object = scene.CreateGameObject("FPS");
  hl::UiLabel* label = object->AddComponent<hl::UiLabel>();
  game::FPSUI* fps = object->AddComponent<game::FPSUI>();
  scene.Step(19);
  // Nothing is reported until the window is full: 19 frames leave 0, and the 20th gives 20 frames
  // over a third of a second, 60 per second.
  CHECK(fps->fps() == 0.f);
  scene.Step(1);
  CHECK(fps->fps() == doctest::Approx(60.f).epsilon(0.01));
  scene.Step(1);
  CHECK(label->text() == "FPS 60.0");
}
