/*
 * Checks the helpers that scenes attach to interface elements: buttons, texts by language, sprite
 * animation and banners. The scene tests write a snippet as JSON, load it through the rig and read
 * the resulting components back by path. Language and screen size go to the rig's constructor, so
 * a row that changes them builds a new rig. Two text helpers are called directly with plain
 * strings.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "game/ui/button_assistant.h"
#include "game/ui/custom_sprite_animation.h"
#include "game/ui/localize.h"
#include "tests/game/ui/screen_rig.h"

using screen_test::ScreenRig;

namespace {

// An element 200 x 80 at height y above the middle of the page.
std::string Element(const std::string& name, const std::string& components, const std::string& more = "", int y = 0) {
  // components follows the UiRect in the same list, so it must hold at least one JSON object. more
  // comes after the closed list and must bring its own leading comma.
  return R"({"name": ")" + name + R"(", "transform": {"position": [0, )" + std::to_string(y) +
         R"(, 0]}, "components": [{"type": "UiRect", "fields": {"size": [200, 80]}}, )" +
         components + "]" + more + "}";
}

}  // namespace

TEST_CASE("a game button plays the click sound and raises its event; a close button also lets the world go") {
  // The button at height 300 spans 260 to 340 and the panel -40 to 40, so neither covers the other
  // and a tap reaches the one meant.
  ScreenRig rig(Element("Button", R"({"type": "UiSprite", "fields": {"sprite": "button_green"}}, {"type": "UiButton"},
                                    {"type": "ButtonAssistant"})", "", 300) +
                "," +
                Element("Panel", R"({"type": "UiSprite", "fields": {"sprite": "panel"}})",
                        R"(, "children": [{"name": "Close", "components": [{"type": "UiRect", "fields": {"size": [60, 60]}},
                          {"type": "UiSprite", "fields": {"sprite": "btn_close"}}, {"type": "UiButton"}, {"type": "CloseButton", "fields": {"CurrentUI": "UI/Panel"}}]}])"));
  auto& button = rig.Get<game::ButtonAssistant>("UI/Button");
  int clicks = 0;
  button.onClick.Add([&clicks] { ++clicks; });
  rig.Tap("UI/Button");
  CHECK(clicks == 1);
  CHECK(rig.Playing("Click"));

  // Set by hand, so the check after the tap can see the close button clear it.
  rig.manager->IsShowStory = true;
  rig.Tap("UI/Panel/Close");
  CHECK(!rig.manager->IsShowStory);
  CHECK(!rig.Shown("UI/Panel"));
}

TEST_CASE("labels take their text in the device's language") {
  struct Case {
    const char* language;
    const char* text;
    float spacing;
    float y;
  };
  // Text, spacing 12 in the scene, offsets 5 (Japanese) and -7 (English).
  for (const Case c : {Case{"en", "Sail", 8.f, -7.f}, Case{"ja", "出航", 12.f, 5.f}}) {
    CAPTURE(c.language);
    ScreenRig rig(Element("Fast", R"({"type": "UiLabel", "fields": {"lineSpacing": 12}},
                        {"type": "FastLocalizeLabel", "fields": {"Text_JP": "出航", "offsetY_JP": 5, "Text_EN": "Sail", "offsetY_EN": -7}})") +
                      "," +
                      Element("Plain", R"({"type": "UiLabel"}, {"type": "LocalizeLabel",
                        "fields": {"JapanText": "トマト\\nりんご", "EnglishText": "Drag to\\nsteer"}})"),
                  "", "", c.language);
    const auto& fast = rig.Get<hl::UiLabel>("UI/Fast");
    CHECK(fast.text() == c.text);
    CHECK(fast.lineSpacing() == c.spacing);
    CHECK(rig.At("UI/Fast").transform().localPosition().y == c.y);
    // The raw string above carries two backslashes and an n. JSON turns them into one backslash
    // and an n, and the label must turn that pair into a line break.
    CHECK(rig.Get<hl::UiLabel>("UI/Plain").text() ==
          (std::string(c.language) == "ja" ? "トマト\nりんご" : "Drag to\nsteer"));
  }
}

TEST_CASE("English labels keep a small line spacing; Japanese ones keep theirs") {
  struct Case {
    const char* language;
    float scene, shown;
  };
  // 8 is a ceiling for English, not a fixed value: 12 comes down to 8 and 6 stays 6.
  for (const Case c : {Case{"en", 12.f, 8.f}, Case{"en", 6.f, 6.f}, Case{"ja", 12.f, 12.f}}) {
    CAPTURE(c.language);
    CAPTURE(c.scene);
    ScreenRig rig(Element("Fast", R"({"type": "UiLabel", "fields": {"lineSpacing": )" + std::to_string(c.scene) +
                                      R"(}}, {"type": "FastLocalizeLabel", "fields": {"Text_JP": "あ", "Text_EN": "a"}})"),
                  "", "", c.language);
    CHECK(rig.Get<hl::UiLabel>("UI/Fast").lineSpacing() == c.shown);
  }
}

TEST_CASE("a backslash and an n in a scene text become a line break, wherever they stand") {
  struct Case {
    const char* scene;
    const char* shown;
  };
  // The compiler halves the backslashes first. The last row is thus two backslashes and an n: the
  // first is kept and the second joins the n. In the row before it, a backslash at the very end
  // has no partner and must stay.
  for (const Case c : {Case{"a\\nb", "a\nb"}, Case{"\\n\\n", "\n\n"}, Case{"none", "none"}, Case{"end\\", "end\\"},
                       Case{"\\\\n", "\\\n"}}) {
    CAPTURE(c.scene);
    CHECK(game::WithLineBreaks(c.scene) == c.shown);
  }
}

TEST_CASE("popups and world texts show the version for the device's language") {
  for (const char* language : {"ja", "en"}) {
    CAPTURE(language);
    const bool ja = std::string(language) == "ja";
    // Popup lists the Japanese object first and the English one second. In Japanese the sign
    // empties its own label and shows SignJA, which starts inactive; in English it keeps its text.
    ScreenRig rig(R"({"name": "Popups", "components": [{"type": "LocalizeObject", "fields": {"Popup": ["UI/Popups/JA", "UI/Popups/EN"]}}],
                      "children": [{"name": "JA"}, {"name": "EN"}]},
                     {"name": "Sign", "components": [{"type": "UiRect"}, {"type": "UiLabel", "fields": {"text": "Harbour"}},
                      {"type": "FastLocalizeWorldText", "fields": {"jpText": "UI/SignJA"}}]},
                     {"name": "SignJA", "active": false})",
                  "", "", language);
    CHECK(rig.Shown("UI/Popups/JA") == ja);
    CHECK(rig.Shown("UI/Popups/EN") == !ja);
    CHECK(rig.Shown("UI/SignJA") == ja);
    CHECK(rig.Get<hl::UiLabel>("UI/Sign").text() == (ja ? "" : "Harbour"));
  }
}

TEST_CASE("a sprite animation steps a frame every Rate seconds, the first one Rate after it starts") {
  struct Case {
    bool loop;
    std::vector<std::string> frames;
  };
  // The first change goes to frame 2, not to Min. Looping wraps from Max, 3, back to 1; without it
  // the sprite stays on 3.
  for (const Case& c : {Case{true, {"story_chara_2_1", "story_chara_3_1", "story_chara_1_1", "story_chara_2_1", "story_chara_3_1"}},
                        Case{false, {"story_chara_2_1", "story_chara_3_1", "story_chara_3_1", "story_chara_3_1", "story_chara_3_1"}}}) {
    CAPTURE(c.loop);
    ScreenRig rig(Element("Wave", std::string(R"({"type": "UiSprite", "fields": {"sprite": "story_player_1_1"}},
      {"type": "CustomSpriteAnimation", "fields": {"NameFormat": "story_chara_{0}_1", "Rate": 0.1, "Min": 1, "Max": 3, "Loop": )") +
                                      (c.loop ? "true" : "false") + "}}"));
    const auto& sprite = rig.Get<hl::UiSprite>("UI/Wave");
    // The rig has run the first frame; the sprite is untouched until the first step.
    rig.scene.Step(4);
    CHECK(sprite.spriteName() == "story_player_1_1");
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      // Rate 0.1 s is 6 steps. The rig's frame and the 4 steps above make 5, so the samples fall
      // at 11, 17 and so on, between two changes, where rounding of the time cannot decide the
      // result.
      rig.scene.Step(6);
      shown.push_back(sprite.spriteName());
    }
    CHECK(shown == c.frames);
  }
}

TEST_CASE("frame names put the number wherever the format asks") {
  CHECK(game::FrameName("{0}", 7) == "7");
  // Both places are filled, so the replacement must go on after the first.
  CHECK(game::FrameName("fx_{0}_{0}", 12) == "fx_12_12");
  CHECK(game::FrameName("still", 3) == "still");
}

TEST_CASE("the banners move 50 towards the middle on screens at least twice as tall as wide") {
  struct Case {
    int width, height;
    float shift;
  };
  // Exactly twice as tall, 2160 to 1080, already counts here.
  for (const Case c : {Case{1080, 2160, 50.f}, Case{1125, 2436, 50.f}, Case{640, 1136, 0.f}, Case{1536, 2048, 0.f}}) {
    CAPTURE(c.height);
    ScreenRig rig(R"({"name": "Top", "transform": {"position": [0, -40, 0]}, "components": [{"type": "UiRect",
                        "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "size": [0, 80]}}, {"type": "UiSprite", "fields": {"sprite": "panel_ribbon"}}, {"type": "TopBanner"}]},
                     {"name": "Bottom", "transform": {"position": [0, 40, 0]}, "components": [{"type": "UiRect",
                        "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "size": [0, 80]}}, {"type": "UiSprite", "fields": {"sprite": "panel_ribbon"}}, {"type": "BotBanner"}]})",
                  "", "", "en", c.width, c.height);
    hl::GameObject& top = rig.At("UI/Top");
    hl::GameObject& bottom = rig.At("UI/Bottom");
    // On a tall screen -40 becomes -90 and 40 becomes 90, so both banners move away from their own
    // edge.
    CHECK(top.transform().localPosition().y == -40.f - c.shift);
    CHECK(bottom.transform().localPosition().y == 40.f + c.shift);
    // A banner that was moved must no longer report itself as anchored; one left in place still
    // does.
    CHECK(top.GetComponent<hl::UiRect>()->anchored() == (c.shift == 0.f));
  }
}
