/*
 * Plays stories through the manager in a rig that holds the story layer, and checks the typing,
 * the speakers, the box opening, the next button and the progress saved. kLayer adds the layer's
 * template to the scene and kManagerFields ties the manager to the story player inside it. The
 * expected text comes from the same script file, so the tests follow changes in wording. Within a
 * page the order is fixed: the box opens, the text is typed, the button appears, and a tap leads
 * to the next page or closes the story.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_elements.h"
#include "game/flow/story_manager.h"
#include "game/flow/story_script.h"
#include "tests/game/flow/story_rig.h"

using game::StorySpeaker;
using game::StoryType;
using game::UserData;
using story_test::StoryRig;

namespace {

const char* const kLayer = R"({"template": "Prefabs/UI/StoryLayer"})";
const char* const kManagerFields = R"("storyManager": "UI/Story")";

const char* const kBox = "UI/Story/Box";
const char* const kText = "UI/Story/Box/Text";
const char* const kFullText = "UI/Story/Box/FullText";
const char* const kChara = "UI/Story/Box/Chara";
const char* const kPortrait = "UI/Story/Box/Chara/Portrait";
const char* const kName = "UI/Story/Box/Chara/NamePlate/Name";
const char* const kNext = "UI/Story/ButtonNext";
const char* const kIconNext = "UI/Story/Box/IconNext";

const game::StoryScript& Script() {
  // Loaded on the first call and kept until the process ends, so references to its pages stay
  // valid across tests.
  static const game::StoryScriptLoad load = game::LoadStoryScript(HL_SOURCE_DIR "/content/story/script.json");
  return load.script;
}

std::string Text(StoryRig& rig, const char* path) { return rig.Get<hl::UiLabel>(path).text(); }

// What the label must show after each typing step: the words so far, or the whole Japanese line.
std::vector<std::string> TypingSteps(const std::string& page, bool japanese) {
  if (japanese) return {page};
  std::vector<std::string> steps;
  // Each step ends just before a space, and the full page comes last: "Go on now" gives "Go", "Go
  // on" and "Go on now".
  std::size_t space = page.find(' ');
  while (space != std::string::npos) {
    steps.push_back(page.substr(0, space));
    space = page.find(' ', space + 1);
  }
  steps.push_back(page);
  return steps;
}

// Frames until the next button shows, recording every text the page's label went through.
std::vector<std::string> TypePage(StoryRig& rig, const char* label, const char* otherLabel) {
  std::vector<std::string> seen;
  // The limit of 600 frames ends the loop if the button does not come; the check after it then
  // fails.
  for (int frame = 0; frame < 600 && !rig.Shown(kNext); ++frame) {
    CHECK_FALSE(rig.Shown(kIconNext));
    rig.scene.Step();
    const std::string now = Text(rig, label);
    // A text is recorded when it differs from the one before, so frames without a new word add
    // nothing, and the empty label before typing is left out.
    if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
    // The label of the other kind must stay empty, or the page before it would show behind this
    // one.
    CHECK(Text(rig, otherLabel).empty());
  }
  CHECK(rig.Shown(kIconNext));
  return seen;
}

}  // namespace

TEST_CASE("every story plays page by page in both languages: speakers, portraits, name plates, typing, next") {
  struct Case {
    StoryType story;
    const char* music;
    int storyIndexBefore;
    int storyIndexAfter;
  };
  // Rows give the story, its music, and the stored index before and after. Boss1 leaves the index
  // at 3. ClearBoss1 goes from 3 to 5, because it stores 4 as it starts and the close adds one.
  const Case cases[] = {
      {StoryType::FirstSea, "BGM_Story", 0, 1},
      {StoryType::FirstIsland, "BGM_Story", 1, 2},
      {StoryType::Elina, "BGM_Story", 2, 3},
      {StoryType::Boss1, "BGM_0_story_boss_appear", 3, 3},
      {StoryType::ClearBoss1, "BGM_1_boss_war", 3, 5},
  };
  for (const char* language : {"en", "ja"}) {
    const bool japanese = std::string(language) == "ja";
    for (const Case& c : cases) {
      CAPTURE(language);
      CAPTURE(game::StoryName(c.story));
      StoryRig rig(kLayer, kManagerFields, language);
      UserData::SetStoryIndex(c.storyIndexBefore);
      // Starts from a known track, so the first four rows prove that the story changed the music,
      // while ClearBoss1 expects this same track to be playing.
      rig.bgm->PlayBGM("BGM_1_boss_war");
      rig.manager->ShowStory(c.story, 0.f);
      REQUIRE(rig.Shown("UI/Story"));
      CHECK(rig.manager->IsShowStory);
      CHECK(rig.Music() == c.music);

      const auto& pages = Script().Pages(c.story);
      REQUIRE(pages.size() == static_cast<std::size_t>(game::StoryPageCount(c.story)));
      for (std::size_t i = 0; i < pages.size(); ++i) {
        CAPTURE(i);
        const StorySpeaker speaker = pages[i].speaker;
        const bool narration = speaker == StorySpeaker::Narration;
        CHECK(rig.Shown(kChara) == !narration);
        if (!narration) {
          CHECK(rig.Get<hl::UiSprite>(kPortrait).spriteName() == game::SpeakerPortrait(speaker));
          CHECK(Text(rig, kName) == game::SpeakerNamePlate(speaker, japanese));
          CHECK(rig.OnScreen(kPortrait));
        }
        const std::string& page = japanese ? pages[i].ja : pages[i].en;
        const std::vector<std::string> seen =
            narration ? TypePage(rig, kFullText, kText) : TypePage(rig, kText, kFullText);
        // Compares the whole sequence, so a skipped word or two words added in one frame fails
        // even when the final text is right.
        CHECK(seen == TypingSteps(page, japanese));
        rig.Tap(kNext);
      }
      CHECK_FALSE(rig.Shown("UI/Story"));
      CHECK(UserData::StoryIndex() == c.storyIndexAfter);
      // Closing gives the world back, except after the boss-defeat story, whose clear sequence
      // goes on with the world frozen.
      CHECK(rig.manager->IsShowStory == (c.story == StoryType::ClearBoss1));
    }
  }
}

TEST_CASE("English text goes a word every second frame at size 30; Japanese keeps the layer's sizes") {
  struct Case {
    const char* language;
    float dialogueSize, dialogueSpacing, narrationSize, narrationSpacing;
  };
  // English uses one size and spacing for both labels, while in Japanese the dialogue is at 28 and
  // the narration at 32.
  for (const Case& c : {Case{"en", 30.f, 8.f, 30.f, 8.f}, Case{"ja", 28.f, 10.f, 32.f, 10.f}}) {
    CAPTURE(c.language);
    StoryRig rig(kLayer, kManagerFields, c.language);
    rig.manager->ShowStory(StoryType::Boss1, 0.f);
    CHECK(rig.Get<hl::UiLabel>(kText).fontSize() == c.dialogueSize);
    CHECK(rig.Get<hl::UiLabel>(kText).lineSpacing() == c.dialogueSpacing);
    CHECK(rig.Get<hl::UiLabel>(kFullText).fontSize() == c.narrationSize);
    CHECK(rig.Get<hl::UiLabel>(kFullText).lineSpacing() == c.narrationSpacing);
  }

  StoryRig rig(kLayer, kManagerFields, "en");
  auto& player = rig.Get<game::StoryManager>("UI/Story");
  // Replaces the first page in the player's own table, before the story starts, with a text whose
  // word count the frame limits below can rely on.
  player.StoryBoss_EN[0] = "Ahoy there, brats ";
  rig.manager->ShowStory(StoryType::Boss1, 0.f);
  // The box opens over 0.8 s; nothing is typed before.
  rig.Seconds(0.75f);
  CHECK(Text(rig, kText).empty());
  CHECK_FALSE(rig.Shown(kNext));
  // Counting starts at 0.75 s, with about 3 frames of the opening left. Four pieces at two frames
  // each take 8 more, which gives about 11 and fits the limits of 8 and 12.
  int frames = 0;
  while (!rig.Shown(kNext) && frames < 100) {
    rig.scene.Step();
    ++frames;
  }
  CHECK(Text(rig, kText) == "Ahoy there, brats ");
  // Four pieces, the last one empty, each on its own even frame, then the button.
  CHECK(frames >= 8);
  CHECK(frames <= 12);
}

TEST_CASE("the dialogue box opens from flat, and the next button waits for the opening of a second story") {
  StoryRig rig(kLayer, kManagerFields, "en");
  auto& player = rig.Get<game::StoryManager>("UI/Story");
  rig.manager->ShowStory(StoryType::ClearBoss1, 0.f);
  CHECK(rig.At(kBox).transform().localScale().y == doctest::Approx(0.f));
  rig.Seconds(0.35f);
  const float opening = rig.At(kBox).transform().localScale().y;
  CHECK(opening > 0.f);
  CHECK(opening < 1.f);
  // That makes 0.65 s in all, so the box reaches full height before the 0.8 s at which typing may
  // begin.
  rig.Seconds(0.3f);
  CHECK(rig.At(kBox).transform().localScale().y == doctest::Approx(1.f));
  // ClearBoss1 is taken to have five pages, so the fifth tap closes it. The first page gets the
  // extra checks.
  for (int page = 0; page < 5; ++page) {
    while (!rig.Shown(kNext)) rig.scene.Step();
    if (page == 0) {
      // The position is read while the button is still showing, because the second tap has to land
      // there after it has gone.
      const hl::Vec2 next = rig.CentreOf(kNext);
      rig.Tap(kNext);
      CHECK(rig.EffectPlaying("rclick-13693"));
      CHECK(player.pageIndex == 1);
      // The button is gone while the next page types: a tap where it was does nothing.
      rig.TapAt(next);
      CHECK(player.pageIndex == 1);
      continue;
    }
    rig.Tap(kNext);
  }
  CHECK_FALSE(rig.Shown("UI/Story"));

  // The stored progress is past the chapter now; a second story opens on its first page.
  rig.manager->IsShowStory = false;
  // Closing ClearBoss1 leaves IsShowStory set, and a request made then is dropped, so the flag is
  // cleared by hand just before this call.
  rig.manager->ShowStory(StoryType::FirstIsland, 0.f);
  REQUIRE(rig.Shown("UI/Story"));
  // 47 frames are about 0.78 s, just inside the 0.8 s opening, so a button left over from the
  // first story would be caught here.
  for (int frame = 0; frame < 47; ++frame) {
    rig.scene.Step();
    CHECK_FALSE(rig.Shown(kNext));
  }
  while (!rig.Shown(kNext)) rig.scene.Step();
  // The first story ended on a later page, so 0 shows that the count starts again for each story.
  CHECK(player.pageIndex == 0);
  CHECK(Text(rig, kFullText) == Script().Pages(StoryType::FirstIsland)[0].en);
}

TEST_CASE("the boss-defeat story stores progress 4 as it starts, so a killed process keeps the chapter uncleared") {
  StoryRig rig(kLayer, kManagerFields, "en");
  UserData::SetStoryIndex(3);
  // The delay separates the request from the start: the index is still 3 at 0.9 s and becomes 4 by
  // 1.1 s, once the story is up.
  rig.manager->ShowStory(StoryType::ClearBoss1, 1.f);
  rig.Seconds(0.9f);
  CHECK(UserData::StoryIndex() == 3);
  rig.Seconds(0.2f);
  CHECK(UserData::StoryIndex() == 4);
  // The cleared flag belongs to the close of the story, so a process that ends while the story is
  // open leaves it at 0.
  CHECK(UserData::IsClearFirstIsland() == 0);
}
