#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/art/atlas/sprite.h"

namespace tools::art {

struct AtlasEntry {
  int x = 0, y = 0, width = 0, height = 0;
  NineSlice border;
  bool opaque = false;  // no pixel lets anything under it show through
};

struct SpriteAtlas {
  Image image;
  std::map<std::string, AtlasEntry> entries;
};

// Packs every sprite with a 2-pixel gutter that repeats its edge pixels, so filtering at a
// sprite's edge never picks up a neighbour; fully transparent pixels next to a drawn one take
// its colour, so the edges do not darken when filtered. Colours are stored in 64 levels per
// channel (white stays white), opacity in 256. False with a reason on a duplicate
// name or when the sprites do not fit the largest atlas.
bool PackSpriteAtlas(const std::vector<SpriteGroup>& groups, SpriteAtlas& atlas, std::string& error);

// {"image", "width", "height", "sprites": {name: {"x", "y", "w", "h", "border": [left, top,
// right, bottom], "opaque": true}}}: rectangles in pixels from the picture's top-left corner, y
// down; "border" only on nine-slice sprites, "opaque" only on pictures without a see-through
// pixel. Names in sorted order.
std::string SpriteAtlasJson(const SpriteAtlas& atlas, const std::string& image_name);
bool ParseSpriteAtlasJson(const std::string& text, SpriteAtlas& atlas, std::string& image_name, std::string& error);

}  // namespace tools::art
