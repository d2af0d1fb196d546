#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace hl {

// Which atlas picture a quad samples.
enum class UiTexture { Sprites, Glyphs };

// One textured quad. Screen items give corners in pixels from the bottom-left of the screen
// (z is 0); world items give them in world units. Texture coordinates run from 0 to 1 from the
// atlas picture's top-left corner. A solid quad ignores the texture and shows its colour
// (the placeholders for missing sprites and glyphs).
struct UiQuad {
  Vec3 corners[4];  // bottom-left, bottom-right, top-right, top-left
  Vec2 uv[4];
  Color color;
  bool solid = false;
};

enum class UiItemKind { Sprite, Text };

// A run of quads from one element, drawn in list order.
struct UiDrawItem {
  UiItemKind kind = UiItemKind::Sprite;
  UiTexture texture = UiTexture::Sprites;
  bool world = false;
  std::size_t firstQuad = 0;
  std::size_t quadCount = 0;
  std::string path;  // the element's object path, for tests and tools
  // Text only: the glyph atlas is a distance field; the outline widens the edge.
  float fontSize = 0.f;
  bool outline = false;
  Color outlineColor{0.f, 0.f, 0.f, 1.f};
  float outlineWidth = 0.f;  // pixels at the label's size
};

// What the interface shows this frame: the renderer draws it as it stands, tests read it.
struct UiDrawList {
  std::vector<UiQuad> quads;
  std::vector<UiDrawItem> items;
  std::uint64_t version = 0;  // grows each time the list is rebuilt
  // The first item the screen shows. When a screen item is an opaque picture over the whole
  // screen (a loading cover, the prologue), nothing drawn before it can be seen: not the
  // world, not the items before it; `covered` says so and this is that item.
  std::size_t firstShown = 0;
  bool covered = false;
  // Grows only when what the screen shows changed: the items from `firstShown` on (what a
  // cover hides may change without it).
  std::uint64_t shownVersion = 0;
};

// True when the item belongs to the object at `path` or to one under it.
inline bool UiItemUnder(const UiDrawItem& item, std::string_view path) {
  return item.path.size() >= path.size() && item.path.compare(0, path.size(), path) == 0 &&
         (item.path.size() == path.size() || item.path[path.size()] == '/');
}

}  // namespace hl
