/*
 * Checks the story script reader against the real script file and against deliberately damaged
 * texts. A generated script that passes serves as the base, and damaged stories are swapped into
 * it one at a time, so an expected error can be traced to its swap. The tests also hold that a
 * load with errors still gives full-length stories, with speakers taken from the code's own tables
 * and not from the text.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "game/flow/story_script.h"

using game::kStories;
using game::StoryType;

namespace {

const std::string kScriptFile = HL_SOURCE_DIR "/content/story/script.json";

// Matches a part of any one error, so a case passes even when the load reports further errors
// beside the expected one.
bool Mentions(const std::vector<std::string>& errors, const std::string& part) {
  for (const std::string& error : errors) {
    if (error.find(part) != std::string::npos) return true;
  }
  return false;
}

// A page of the right speaker for every page of every story: a script that passes.
std::string CleanScript(const std::string& replaceStory = "", const std::string& replacement = "") {
  // The replacement goes in verbatim as the story's value and need not be a list: the
  // missing-story case passes the number 7.
  std::string text = "{";
  for (StoryType story : kStories) {
    // The size is 1 only while the text is just the opening brace, so the first story gets no
    // comma before it.
    if (text.size() > 1) text += ",";
    text += std::string("\"") + game::StoryName(story) + "\": ";
    if (replaceStory == game::StoryName(story)) {
      text += replacement;
      continue;
    }
    text += "[";
    for (int i = 0; i < game::StoryPageCount(story); ++i) {
      if (i > 0) text += ",";
      // Page 0 reads "Page 0." in English and "ページ0。" in Japanese. The Japanese has no space,
      // because the reader reports one as an error.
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
  // Each error becomes a failure of its own, so one run lists everything wrong with the script.
  for (const std::string& error : load.errors) FAIL_CHECK(error);
  // Page counts in the order of kStories, 53 in all. They are written out instead of asking
  // StoryPageCount, since damaged stories are brought to that length anyway and a comparison with
  // it would prove little.
  const int counts[] = {17, 8, 16, 7, 5};
  for (std::size_t s = 0; s < kStories.size(); ++s) {
    CHECK(load.script.Pages(kStories[s]).size() == static_cast<std::size_t>(counts[s]));
  }
  CHECK(load.script.Pages(StoryType::FirstSea)[2].en == "My name is Kyle.");
  CHECK(load.script.Pages(StoryType::FirstSea)[2].ja == "オレの名はカイル。");
}

TEST_CASE("a damaged script names the story and page at fault and still plays its full length") {
  // Sixteen pages with the right speakers, so the length, one short of 17, is the only thing
  // wrong.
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
  // Pages in the messages count from 0: the full-width space sits in the second ClearBoss1 entry
  // and is reported as page 1.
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
  // The unswapped base must give no errors, otherwise an error below might not come from the swap.
  CHECK(game::ParseStoryScript(CleanScript(), "script.json").errors.empty());
  for (const Case& c : cases) {
    CAPTURE(c.what);
    const game::StoryScriptLoad load = game::ParseStoryScript(c.text, "script.json");
    CHECK_MESSAGE(Mentions(load.errors, c.expected), "errors: " << load.errors.size());
    for (StoryType story : kStories) {
      const auto& pages = load.script.Pages(story);
      // Stops the test on a wrong length, before pages are compared one by one.
      REQUIRE(pages.size() == static_cast<std::size_t>(game::StoryPageCount(story)));
      for (std::size_t i = 0; i < pages.size(); ++i) {
        // The code's table wins over the text: page 0 of Boss1 comes out as Jack although the
        // damaged script says Kyle.
        CHECK(pages[i].speaker == game::PageSpeaker(story, static_cast<int>(i)));
      }
    }
  }
  // A file that cannot be read ends like a damaged one, with an error and stories of full length.
  const game::StoryScriptLoad missing = game::LoadStoryScript(HL_SOURCE_DIR "/content/story/none.json");
  CHECK(Mentions(missing.errors, "none.json: cannot be read"));
  CHECK(missing.script.Pages(StoryType::Elina).size() == 16);
}
