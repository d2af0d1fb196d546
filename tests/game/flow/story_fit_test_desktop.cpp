/*
 * Measures the text of the story script against the boxes of the real story layer without playing
 * the pages. For each language a StoryRig builds the layer and one ShowStory call prepares the
 * labels. Each page then goes through the engine's own text layout, with the style and box read
 * back from the label that would show it.
 */
#include <doctest/doctest.h>

#include <string>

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

// Needs the glyph atlas the desktop build bakes.
// Every page laid out in the story layer's own labels, at the sizes the player gives them in
// each language: it must fit its box and every character must be in the glyph atlas.
TEST_CASE("every page of the script fits its box in both languages, every character in the glyph atlas") {
  const game::StoryScriptLoad load = game::LoadStoryScript(HL_SOURCE_DIR "/content/story/script.json");
  REQUIRE(load.errors.empty());
  for (const char* language : {"en", "ja"}) {
    CAPTURE(language);
    story_test::StoryRig rig(R"({"template": "Prefabs/UI/StoryLayer"})", R"("storyManager": "UI/Story")", language);
    // Without glyphs the layouts below would tell nothing about the script, so the test stops
    // here.
    REQUIRE(!hl::UiAtlases::Glyphs().glyphs.empty());
    const bool japanese = std::string(language) == "ja";
    rig.At("UI/Story").SetActive(true);
    // One story is enough: this call sets the label sizes for the language, and the loop below
    // measures the pages of all the stories with them.
    rig.Get<game::StoryManager>("UI/Story").ShowStory(StoryType::FirstSea);
    for (StoryType story : kStories) {
      const auto& pages = load.script.Pages(story);
      for (std::size_t i = 0; i < pages.size(); ++i) {
        const bool narration = pages[i].speaker == StorySpeaker::Narration;
        // Narration and speech have separate labels, each with its own box and style, so a page is
        // measured in the one it would appear in.
        const std::string path = narration ? "UI/Story/Box/FullText" : "UI/Story/Box/Text";
        const hl::UiLabel& label = rig.Get<hl::UiLabel>(path);
        const auto placement = hl::UiSystem::Place(rig.At(path));
        REQUIRE(placement.has_value());
        const hl::Vec2 box = placement->rectMax - placement->rectMin;
        const std::string& text = japanese ? pages[i].ja : pages[i].en;
        const hl::TextLayout layout =
            hl::LayoutText(hl::UiAtlases::Glyphs(), hl::DecodeUtf8(text), hl::UiStyleOf(label), box);
        // Names the failing page in the messages; pages count from 0.
        const std::string where = std::string(game::StoryName(story)) + " page " + std::to_string(i) + " (" +
                                  language + ")";
        CHECK_MESSAGE(layout.printedSize.x <= box.x, where << " is wider than its box");
        CHECK_MESSAGE(layout.printedSize.y <= box.y, where << " is taller than its box: " << layout.lines << " lines");
        CHECK_MESSAGE(layout.missing.empty(), where << " uses a character the glyph atlas lacks");
      }
    }
  }
}
