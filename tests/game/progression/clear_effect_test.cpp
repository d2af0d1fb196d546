/*
 * Follows the end of the first island from the boss-defeat story through the clear effect to the
 * coming-soon screen. The story is tapped through first, and the effect opens by itself 8 s after
 * it closes. The effect then shows its parts on a fixed timetable, switches itself off and brings
 * up the next screen. Waits add up from the moment the effect opens, so changing one shifts every
 * later check.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/ui/ui_elements.h"
#include "game/flow/story_manager.h"
#include "game/foundation/story_type.h"
#include "game/foundation/user_data.h"
#include "game/progression/clear_effect.h"
#include "tests/game/flow/story_rig.h"

using game::StoryType;
using game::UserData;
using story_test::StoryRig;

namespace {

const char* const kLayers = R"({"template": "Prefabs/UI/StoryLayer"}, {"template": "Prefabs/UI/ClearEffect"},
  {"template": "Prefabs/UI/ComingSoon"})";
const char* const kManagerFields =
    R"("storyManager": "UI/Story", "ClearEffect": "UI/ClearEffect", "CommingSoon": "UI/CommingSoon")";

// Taps through the boss-defeat story as the player does.
void PlayBossDefeat(StoryRig& rig) {
  UserData::SetStoryIndex(3);
  rig.manager->ShowStory(StoryType::ClearBoss1, 0.f);
  // The button is not there at all times while a page is up, so the inner loop steps until it
  // shows before each tap. The outer loop ends in the frame the story closes, which is where the 8
  // s start.
  while (rig.Shown("UI/Story")) {
    while (!rig.Shown("UI/Story/ButtonNext")) rig.scene.Step();
    rig.Tap("UI/Story/ButtonNext");
  }
}

}  // namespace

TEST_CASE("after the boss-defeat story the map, the clear title and the flag come in turn, then the coming-soon screen") {
  for (const char* language : {"en", "ja"}) {
    CAPTURE(language);
    const bool japanese = std::string(language) == "ja";
    StoryRig rig(kLayers, kManagerFields, language);
    PlayBossDefeat(rig);
    CHECK(UserData::StoryIndex() == 5);
    CHECK(UserData::IsClearFirstIsland() == 1);

    int frames = 0;
    // The limit of 1000 frames makes a missing effect fail the check below instead of looping
    // forever.
    while (!rig.Shown("UI/ClearEffect") && frames < 1000) {
      rig.scene.Step();
      ++frames;
    }
    // 8 s after the story closed, at 60 frames a second.
    CHECK(frames >= 478);
    CHECK(frames <= 482);
    REQUIRE(rig.Shown("UI/ClearEffect"));
    CHECK(rig.EffectPlaying("SE_ClearChapter"));
    CHECK(rig.Shown("UI/ClearEffect/Map"));
    CHECK_FALSE(rig.Shown("UI/ClearEffect/Title"));
    CHECK_FALSE(rig.Shown("UI/ClearEffect/Flag"));
    rig.Seconds(0.2f);
    const float growing = rig.At("UI/ClearEffect/Map").transform().localScale().x;
    CHECK(growing > 0.1f);
    // Only asks that the map is on its way and not yet at full size.
    CHECK(growing != doctest::Approx(1.f));

    // Brings the effect to 1.9 s, with the map at rest and no title. The title is there at 2.1 s
    // and the flag at 2.8 s.
    rig.Seconds(1.7f);
    CHECK(rig.At("UI/ClearEffect/Map").transform().localScale().x == doctest::Approx(1.f));
    CHECK_FALSE(rig.Shown("UI/ClearEffect/Title"));
    rig.Seconds(0.2f);
    CHECK(rig.Shown("UI/ClearEffect/Title"));
    // One title draws: the Japanese picture, or in its place the English one.
    CHECK(rig.Get<hl::UiSprite>("UI/ClearEffect/Title").enabled() == japanese);
    CHECK(rig.Shown("UI/ClearEffect/Title/TitleEN") == !japanese);
    CHECK_FALSE(rig.Shown("UI/ClearEffect/Flag"));

    rig.Seconds(0.7f);
    REQUIRE(rig.Shown("UI/ClearEffect/Flag"));
    const float flagStart = rig.At("UI/ClearEffect/Flag").transform().localPosition().x;
    rig.Seconds(1.f);
    CHECK(rig.At("UI/ClearEffect/Flag").transform().localPosition().x < flagStart);

    CHECK_FALSE(rig.Shown("UI/CommingSoon"));
    // The waits now total 7.6 s and the effect still shows; at 7.8 s it has gone and the next
    // screen is up.
    rig.Seconds(3.8f);
    CHECK(rig.Shown("UI/ClearEffect"));
    rig.Seconds(0.2f);
    CHECK_FALSE(rig.Shown("UI/ClearEffect"));
    CHECK(rig.Shown("UI/CommingSoon"));
    CHECK(rig.Shown("UI/CommingSoon/NoticeJP") == japanese);
    CHECK(rig.Shown("UI/CommingSoon/NoticeEN") == !japanese);
    CHECK(rig.manager->IsShowStory);
    CHECK(rig.Music() == "BGM_Main_Sea");
    CHECK(UserData::FocusIslandIndex() == 999);
  }
}

TEST_CASE("switching the clear effect off stops it; switching it on again starts from the map") {
  StoryRig rig(kLayers, kManagerFields, "en");
  hl::GameObject& effect = rig.At("UI/ClearEffect");
  effect.SetActive(true);
  rig.Seconds(2.5f);
  CHECK(rig.Shown("UI/ClearEffect/Title"));
  effect.SetActive(false);
  // More than the 7.8 s a full run takes, so a timer left running would have opened the next
  // screen by now.
  rig.Seconds(8.f);
  CHECK_FALSE(rig.Shown("UI/CommingSoon"));

  effect.SetActive(true);
  CHECK(rig.Shown("UI/ClearEffect/Map"));
  CHECK_FALSE(rig.Shown("UI/ClearEffect/Title"));
  CHECK_FALSE(rig.Shown("UI/ClearEffect/Flag"));
  // The second run needs its full time again: still on at 7.6 s, off at 7.8 s. The 2.5 s spent
  // before the switch-off do not count.
  rig.Seconds(7.6f);
  CHECK(effect.activeSelf());
  rig.Seconds(0.2f);
  CHECK_FALSE(effect.activeSelf());
  CHECK(rig.Shown("UI/CommingSoon"));
}
