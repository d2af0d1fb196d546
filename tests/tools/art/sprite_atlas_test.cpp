/*
 * Checks the sprite atlas the build wrote for what the game's screens rely on: the named sprites
 * exist and are drawn, their rectangles do not overlap, borders leave room to stretch, tintable
 * sprites are white, and portraits differ from each other while locked ones keep their shape. Each
 * test loads the atlas again through BuiltSpriteAtlas and reads RGBA pixels at an entry's offset
 * in the shared picture. An entry's rectangle has to lie inside that picture before its pixels are
 * read.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/art/built_atlases.h"

namespace {

using tools::art::AtlasEntry;
using tools::art::SpriteAtlas;

// The sprites the game loads by name, and the ones its screens are built from.
const std::vector<std::string> kNamedSprites = {
    "btn_on", "btn_off", "popup_off", "title_title_jp", "title_title_en",
    "icon_food_1", "icon_food_2", "icon_food_3", "icon_food_4", "icon_food_5", "icon_food_6",
    "icon_material_1", "icon_material_2",
    "story_player_1_1", "story_chara_1_1", "story_chara_2_1", "story_boss_1_1",
    "story_chara_3_1", "story_chara_4_1", "story_chara_5_1", "story_chara_6_1", "story_chara_7_1",
    "story_chara_2_lock", "story_chara_3_lock", "story_chara_4_lock", "story_chara_5_lock",
    "story_chara_6_lock", "story_chara_7_lock",
    "panel", "panel_inner", "panel_ribbon", "dialogue_box", "name_plate", "frame_slot", "frame_portrait",
    "portrait_back", "icon_coin", "btn_bag", "btn_upgrade", "btn_close", "btn_next", "icon_next",
    "tutorial_hand", "tutorial_arrow", "map", "clear_flag", "clear_title_en", "clear_title_jp",
    "coming_soon", "coming_soon_en", "coming_soon_jp", "lock_ring", "lock_ring_track", "icon_lock", "lock_cover",
    "bar_back", "bar_fill", "white", "icon_hp", "icon_attack", "icon_defence", "btn_play", "btn_skip",
    "btn_settings", "icon_music", "icon_sound", "icon_vibrate",
    "button_green", "button_orange", "button_blue", "button_red", "button_grey"};

// Gives the share of pixels, from 0 to 1, whose alpha is above zero. An entry without area gives 0
// / 0, which is NaN; the caller's "> 0.05" is false for it, so such a sprite still fails.
double DrawnShare(const SpriteAtlas& atlas, const AtlasEntry& e) {
  long drawn = 0;
  for (int y = e.y; y < e.y + e.height; ++y) {
    for (int x = e.x; x < e.x + e.width; ++x) drawn += atlas.image.At(x, y)[3] > 0 ? 1 : 0;
  }
  return static_cast<double>(drawn) / (static_cast<double>(e.width) * e.height);
}

double MeanLuminance(const SpriteAtlas& atlas, const AtlasEntry& e) {
  double sum = 0.0, weight = 0.0;
  for (int y = e.y; y < e.y + e.height; ++y) {
    for (int x = e.x; x < e.x + e.width; ++x) {
      const std::uint8_t* p = atlas.image.At(x, y);
      const double a = p[3] / 255.0;
      // Each pixel counts by its alpha, so the colour hidden in transparent pixels has no effect:
      // one opaque white and one transparent black pixel give 255 and not 127.5. The three weights
      // add up to 1, which keeps the result between 0 and 255.
      sum += a * (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
      weight += a;
    }
  }
  return weight > 0 ? sum / weight : 0.0;
}

}  // namespace

TEST_CASE("every sprite the interface names is in the atlas, inside the picture and drawn") {
  const SpriteAtlas atlas = art_test::BuiltSpriteAtlas();
  for (const std::string& name : kNamedSprites) {
    CAPTURE(name);
    const auto it = atlas.entries.find(name);
    REQUIRE_MESSAGE(it != atlas.entries.end(), "sprite ", name, " is missing from the atlas");
    const AtlasEntry& e = it->second;
    CHECK(e.width > 0);
    CHECK(e.height > 0);
    CHECK(e.x >= 0);
    CHECK(e.y >= 0);
    // REQUIRE stops the case here, because DrawnShare would otherwise read outside the picture.
    REQUIRE(e.x + e.width <= atlas.image.width);
    REQUIRE(e.y + e.height <= atlas.image.height);
    // A sprite of 100 by 100 pixels needs more than 500 that are drawn, which catches one that is
    // in the atlas but blank.
    CHECK(DrawnShare(atlas, e) > 0.05);
  }
}

TEST_CASE("no two sprites share pixels") {
  const SpriteAtlas atlas = art_test::BuiltSpriteAtlas();
  // The map is copied into a vector so that pairs can be taken by index; starting j at i + 1
  // compares each pair once and no sprite with itself.
  std::vector<std::pair<std::string, AtlasEntry>> all(atlas.entries.begin(), atlas.entries.end());
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const AtlasEntry& a = all[i].second;
      const AtlasEntry& b = all[j].second;
      // Two rectangles are apart when one ends at or before the start of the other on either axis.
      // Touching is allowed: one at x = 0 with width 10 and one at x = 10 share no pixel.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      CHECK_MESSAGE(apart, all[i].first, " overlaps ", all[j].first);
    }
  }
}

TEST_CASE("nine-slice borders leave a middle to stretch") {
  const SpriteAtlas atlas = art_test::BuiltSpriteAtlas();
  int sliced = 0;
  for (const auto& [name, e] : atlas.entries) {
    if (!e.border.Any()) continue;
    CAPTURE(name);
    ++sliced;
    // The strict comparison leaves at least one column to stretch: borders of 4 and 4 need a width
    // of 9.
    CHECK(e.border.left + e.border.right < e.width);
    // Sprites that stretch only sideways have no top or bottom border.
    const bool sideways_only = e.border.top == 0 && e.border.bottom == 0;
    // The extra parentheses are needed, because doctest cannot take apart an expression with || at
    // its top level.
    CHECK((sideways_only || e.border.top + e.border.bottom < e.height));
  }
  for (const char* name : {"panel", "panel_inner", "dialogue_box", "name_plate", "frame_slot", "frame_portrait",
                           "bar_back", "bar_fill", "lock_cover", "button_green"}) {
    CAPTURE(name);
    CHECK(atlas.entries.at(name).border.Any());
  }
  CHECK(sliced >= 10);
}

TEST_CASE("the white sprites are pure white so a tint passes through unchanged") {
  const SpriteAtlas atlas = art_test::BuiltSpriteAtlas();
  for (const char* name : {"white", "bar_fill"}) {
    CAPTURE(name);
    const AtlasEntry& e = atlas.entries.at(name);
    for (int y = e.y; y < e.y + e.height; ++y) {
      for (int x = e.x; x < e.x + e.width; ++x) {
        const std::uint8_t* p = atlas.image.At(x, y);
        // The colour of a fully transparent pixel does not show, so it need not be white. Partly
        // transparent pixels are still checked, as a tint would show their colour.
        if (p[3] == 0) continue;
        // A tint multiplies the colour, so anything below 255 would darken it.
        REQUIRE(p[0] == 255);
        REQUIRE(p[1] == 255);
        REQUIRE(p[2] == 255);
      }
    }
  }
  const AtlasEntry& white = atlas.entries.at("white");
  // The loop above skips transparent pixels and would accept a sprite that has nothing else, so
  // the middle must be opaque.
  CHECK(atlas.image.At(white.x + white.width / 2, white.y + white.height / 2)[3] == 255);
}

TEST_CASE("every character's portrait is its own picture and its locked portrait is its dark outline") {
  const SpriteAtlas atlas = art_test::BuiltSpriteAtlas();
  const std::vector<std::string> portraits = {"story_player_1_1", "story_chara_1_1", "story_chara_2_1",
                                              "story_boss_1_1",   "story_chara_3_1", "story_chara_4_1",
                                              "story_chara_5_1",  "story_chara_6_1", "story_chara_7_1"};
  // Gives the mean difference per channel, from 0 to 255, alpha included. It walks b with the size
  // of a, so the callers must make sure first that both have the same size.
  auto difference = [&](const AtlasEntry& a, const AtlasEntry& b) {
    double sum = 0.0;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        for (int c = 0; c < 4; ++c) sum += std::abs(atlas.image.At(a.x + x, a.y + y)[c] - atlas.image.At(b.x + x, b.y + y)[c]);
      }
    }
    return sum / (a.width * a.height * 4.0);
  };
  for (std::size_t i = 0; i < portraits.size(); ++i) {
    for (std::size_t j = i + 1; j < portraits.size(); ++j) {
      CAPTURE(portraits[i]);
      CAPTURE(portraits[j]);
      const AtlasEntry& a = atlas.entries.at(portraits[i]);
      const AtlasEntry& b = atlas.entries.at(portraits[j]);
      REQUIRE(a.width == b.width);
      REQUIRE(a.height == b.height);
      // A small detail is not enough to tell two portraits apart: if one pixel in 100 differed by
      // the full 255 in each channel, the mean would be 2.55 and the check would fail.
      CHECK(difference(a, b) > 8.0);
    }
  }
  // Characters 2 to 7 are the ones with a locked portrait in the list of names above.
  for (int i = 2; i <= 7; ++i) {
    const std::string open = "story_chara_" + std::to_string(i) + "_1";
    const std::string locked = "story_chara_" + std::to_string(i) + "_lock";
    CAPTURE(locked);
    const AtlasEntry& a = atlas.entries.at(open);
    const AtlasEntry& b = atlas.entries.at(locked);
    REQUIRE(a.width == b.width);
    REQUIRE(a.height == b.height);
    long same_shape = 0;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        // The alphas must be equal and not just both above zero, so the soft edge pixels have to
        // match as well.
        same_shape += atlas.image.At(a.x + x, a.y + y)[3] == atlas.image.At(b.x + x, b.y + y)[3] ? 1 : 0;
      }
    }
    CHECK(same_shape == static_cast<long>(a.width) * a.height);
    // Two limits apply: dark in itself, below 70 of 255, and clearly darker than the open
    // portrait. If the open one has a mean of 90, the locked one must stay below 63.
    CHECK(MeanLuminance(atlas, b) < 70.0);
    CHECK(MeanLuminance(atlas, b) < 0.7 * MeanLuminance(atlas, a));
  }
}
