#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_atlas.h"

namespace hl {

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

enum class UiHAlign { Left, Center, Right };
enum class UiVAlign { Top, Middle, Bottom };

struct UiTextStyle {
  float fontSize = 24.f;
  float lineSpacing = 0.f;  // extra pixels between lines
  UiHAlign hAlign = UiHAlign::Center;
  UiVAlign vAlign = UiVAlign::Middle;
  bool wrap = true;  // break lines at the box's width
  bool clip = false;  // drop what falls outside the box
};

// A character placed in a box whose top-left corner is (0, 0), y up (so inside the box y is
// negative). `box` is the picture's rectangle; a missing glyph has `missing` set and its box
// is where the placeholder goes.
struct PlacedGlyph {
  char32_t code = 0;
  Vec2 min{0.f}, max{0.f};
  const AtlasGlyph* glyph = nullptr;
  bool missing = false;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  int lines = 0;
  Vec2 printedSize{0.f};  // width of the widest line, height of all lines
  std::vector<char32_t> missing;  // characters without a glyph, each once
};

// Lays the text out in a box of `boxSize` by the glyph atlas's metrics. Lines break at "\n",
// and when wrapping, at spaces or between East Asian characters (a word longer than the line
// breaks where it must).
TextLayout LayoutText(const GlyphAtlas& atlas, std::u32string_view text, const UiTextStyle& style, Vec2 boxSize);

}  // namespace hl
