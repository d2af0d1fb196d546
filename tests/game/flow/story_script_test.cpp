#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/flow/story_manager.h"
#include "game/flow/story_script.h"
#include "tests/game/flow/story_rig.h"

using game::kStories;
using game::StorySpeaker;
using game::StoryType;

namespace {

const std::string kScriptFile = HL_SOURCE_DIR "/content/story/script.json";

bool Mentions(const std::vector<std::string>& errors, const std::string& part) {
  for (const std::string& error : errors) {
    if (error.find(part) != std::string::npos) return true;
  }
  return false;
}

// A page of the right speaker for every page of every story: a script that passes.
std::string CleanScript(const std::string& replaceStory = "", const std::string& replacement = "") {
  std::string text = "{";
  for (StoryType story : kStories) {
    if (text.size() > 1) text += ",";
    text += std::string("\"") + game::StoryName(story) + "\": ";
    if (replaceStory == game::StoryName(story)) {
      text += replacement;
      continue;
    }
    text += "[";
    for (int i = 0; i < game::StoryPageCount(story); ++i) {
      if (i > 0) text += ",";
      text += std::string(R"({"speaker": ")") + game::SpeakerName(game::PageSpeaker(story, i)) +
              R"(", "en": "Page )" + std::to_string(i) + R"(.", "ja": "ページ)" + std::to_string(i) + R"(。"})";
    }
    text += "]";
  }
  return text + "}";
}

}  // namespace

TEST_CASE("the chapter's script has every page of every story, spoken by the right speaker, in both languages") {
  const game::StoryScriptLoad load = game::LoadStoryScript(kScriptFile);
  for (const std::string& error : load.errors) FAIL_CHECK(error);
  const int counts[] = {17, 8, 16, 7, 5};
  for (std::size_t s = 0; s < kStories.size(); ++s) {
    CHECK(load.script.Pages(kStories[s]).size() == static_cast<std::size_t>(counts[s]));
  }
  CHECK(load.script.Pages(StoryType::FirstSea)[2].en == "My name is Kyle.");
  CHECK(load.script.Pages(StoryType::FirstSea)[2].ja == "オレの名はカイル。");
}

TEST_CASE("a damaged script names the story and page at fault and still plays its full length") {
  const std::string firstSeaShort = [] {
    std::string pages = "[";
    for (int i = 0; i < 16; ++i) {
      pages += std::string(i ? "," : "") + R"({"speaker": ")" +
               game::SpeakerName(game::PageSpeaker(StoryType::FirstSea, i)) + R"(", "en": "A.", "ja": "あ。"})";
    }
    return pages + "]";
  }();
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a missing page", CleanScript("FirstSea", firstSeaShort), "FirstSea has 16 pages instead of 17"},
      {"a wrong speaker",
       CleanScript("Boss1", R"([{"speaker": "Kyle", "en": "A.", "ja": "あ。"},
         {"speaker": "Jack", "en": "A.", "ja": "あ。"}, {"speaker": "Kyle", "en": "A.", "ja": "あ。"},
         {"speaker": "Kyle", "en": "A.", "ja": "あ。"}, {"speaker": "Edward", "en": "A.", "ja": "あ。"},
         {"speaker": "Edward", "en": "A.", "ja": "あ。"}, {"speaker": "Jack", "en": "A.", "ja": "あ。"}])"),
       "Boss1 page 0: the speaker is Kyle, the page belongs to Jack"},
      {"a space in Japanese",
       CleanScript("ClearBoss1", R"([{"speaker": "Kyle", "en": "A.", "ja": "あ。"},
         {"speaker": "Narration", "en": "A.", "ja": "あ　い。"}, {"speaker": "Narration", "en": "A.", "ja": "あ。"},
         {"speaker": "Jack", "en": "A.", "ja": "あ。"}, {"speaker": "Jack", "en": "A.", "ja": "あ。"}])"),
       "ClearBoss1 page 1: the Japanese text holds a space"},
      {"a page without English",
       CleanScript("FirstIsland", R"([{"speaker": "Narration", "ja": "あ。"},
         {"speaker": "Narration", "en": "A.", "ja": "あ。"}, {"speaker": "Narration", "en": "A.", "ja": "あ。"},
         {"speaker": "Edward", "en": "A.", "ja": "あ。"}, {"speaker": "Edward", "en": "A.", "ja": "あ。"},
         {"speaker": "Edward", "en": "A.", "ja": "あ。"}, {"speaker": "Kyle", "en": "A.", "ja": "あ。"},
         {"speaker": "Kyle", "en": "A.", "ja": "あ。"}])"),
       "FirstIsland page 0: no \"en\" text"},
      {"a missing story", CleanScript("Elina", "7"), "Elina has no list of pages"},
      {"text that is not JSON", "{\"FirstSea\": [", "script.json: "},
  };
  CHECK(game::ParseStoryScript(CleanScript(), "script.json").errors.empty());
  for (const Case& c : cases) {
    CAPTURE(c.what);
    const game::StoryScriptLoad load = game::ParseStoryScript(c.text, "script.json");
    CHECK_MESSAGE(Mentions(load.errors, c.expected), "errors: " << load.errors.size());
    for (StoryType story : kStories) {
      const auto& pages = load.script.Pages(story);
      REQUIRE(pages.size() == static_cast<std::size_t>(game::StoryPageCount(story)));
      for (std::size_t i = 0; i < pages.size(); ++i) {
        CHECK(pages[i].speaker == game::PageSpeaker(story, static_cast<int>(i)));
      }
    }
  }
  const game::StoryScriptLoad missing = game::LoadStoryScript(HL_SOURCE_DIR "/content/story/none.json");
  CHECK(Mentions(missing.errors, "none.json: cannot be read"));
  CHECK(missing.script.Pages(StoryType::Elina).size() == 16);
}

// Every page laid out in the story layer's own labels, at the sizes the player gives them in
// each language: it must fit its box and every character must be in the glyph atlas.
TEST_CASE("every page of the script fits its box in both languages, every character in the glyph atlas") {
  const game::StoryScriptLoad load = game::LoadStoryScript(kScriptFile);
  REQUIRE(load.errors.empty());
  for (const char* language : {"en", "ja"}) {
    CAPTURE(language);
    story_test::StoryRig rig(R"({"template": "Prefabs/UI/StoryLayer"})", R"("storyManager": "UI/Story")", language);
    REQUIRE(!hl::UiAtlases::Glyphs().glyphs.empty());
    const bool japanese = std::string(language) == "ja";
    rig.At("UI/Story").SetActive(true);
    rig.Get<game::StoryManager>("UI/Story").ShowStory(StoryType::FirstSea);
    for (StoryType story : kStories) {
      const auto& pages = load.script.Pages(story);
      for (std::size_t i = 0; i < pages.size(); ++i) {
        const bool narration = pages[i].speaker == StorySpeaker::Narration;
        const std::string path = narration ? "UI/Story/Box/FullText" : "UI/Story/Box/Text";
        const hl::UiLabel& label = rig.Get<hl::UiLabel>(path);
        const auto placement = hl::UiSystem::Place(rig.At(path));
        REQUIRE(placement.has_value());
        const hl::Vec2 box = placement->rectMax - placement->rectMin;
        const std::string& text = japanese ? pages[i].ja : pages[i].en;
        const hl::TextLayout layout =
            hl::LayoutText(hl::UiAtlases::Glyphs(), hl::DecodeUtf8(text), hl::UiStyleOf(label), box);
        const std::string where = std::string(game::StoryName(story)) + " page " + std::to_string(i) + " (" +
                                  language + ")";
        CHECK_MESSAGE(layout.printedSize.x <= box.x, where << " is wider than its box");
        CHECK_MESSAGE(layout.printedSize.y <= box.y, where << " is taller than its box: " << layout.lines << " lines");
        CHECK_MESSAGE(layout.missing.empty(), where << " uses a character the glyph atlas lacks");
      }
    }
  }
}
