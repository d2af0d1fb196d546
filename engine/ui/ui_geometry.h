#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_text.h"

namespace hl {

// A quad in an element's own units, before its placement.
struct UiLocalQuad {
  Vec2 p[4];   // bottom-left, bottom-right, top-right, top-left
  Vec2 uv[4];  // 0..1 from the atlas picture's top-left
  bool solid = false;
};

enum class UiFill { None, Horizontal, Vertical, Radial };

struct UiSpriteShape {
  bool sliced = false;
  UiFill fill = UiFill::None;
  float amount = 1.f;
  int origin = 0;
  bool clockwise = true;
};

// The quads of an atlas picture over the rectangle [min, max]; a null picture is one solid
// placeholder quad.
void AppendSpriteQuads(const SpriteAtlas& atlas, const AtlasSprite* sprite, const UiSpriteShape& shape, Vec2 min,
                       Vec2 max, std::vector<UiLocalQuad>& out);

// The glyph quads of a laid-out text whose box is [min, max]; missing characters become
// hollow boxes of solid quads.
void AppendTextQuads(const GlyphAtlas& atlas, const TextLayout& layout, float fontSize, Vec2 min, Vec2 max,
                     std::vector<UiLocalQuad>& out);

}  // namespace hl
