/*
 * Lays the pictures of several sprite groups out in one RGBA atlas and carries the sprite table to
 * and from JSON. Packing checks and sorts the sprites, finds a width that holds them, copies each
 * colour-bled picture in with its gutter and finally reduces the colour channels. The parser
 * rebuilds the entries and the atlas size, but no pixels. Packing and parsing touch the caller's
 * atlas only once nothing can fail any more.
 */
#include "tools/art/atlas/sprite_atlas.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tools/art/atlas/rect_pack.h"

namespace tools::art {
namespace {

constexpr int kGutter = 2;
// Colour channels keep 64 levels: no banding shows on the art's short gradients, and the
// atlas packs about a fifth smaller. Opacity keeps all 256 levels for clean edges.
constexpr int kColourLevels = 63;
constexpr int kLargestAtlas = 4096;

// Transparent pixels within two pixels of a drawn one take the average colour of their
// coloured neighbours.
Image BleedColour(const Image& in) {
  Image out = in;
  std::vector<bool> coloured(static_cast<std::size_t>(in.width) * in.height);
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) coloured[static_cast<std::size_t>(y) * in.width + x] = in.At(x, y)[3] != 0;
  }
  // Each pass spreads colour by one pixel. Reading from snapshots keeps pixels filled in this pass
  // from feeding their neighbours, which would drag colour further right and down than left and
  // up.
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<bool> before = coloured;
    const Image src = out;
    for (int y = 0; y < src.height; ++y) {
      for (int x = 0; x < src.width; ++x) {
        if (before[static_cast<std::size_t>(y) * src.width + x]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= src.width || ny >= src.height) continue;
            if (!before[static_cast<std::size_t>(ny) * src.width + nx]) continue;
            const std::uint8_t* p = src.At(nx, ny);
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            ++n;
          }
        }
        if (n == 0) continue;
        // Only the three colour bytes change, so the pixel stays fully transparent. Adding half of
        // n rounds to nearest: three neighbours with reds summing to 200 give 201 / 3 = 67.
        std::uint8_t* d = out.At(x, y);
        for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        coloured[static_cast<std::size_t>(y) * src.width + x] = true;
      }
    }
  }
  return out;
}

}  // namespace

bool PackSpriteAtlas(const std::vector<SpriteGroup>& groups, SpriteAtlas& atlas, std::string& error) {
  std::vector<const Sprite*> sprites;
  for (const SpriteGroup& group : groups) {
    for (const Sprite& sprite : group.sprites) {
      if (sprite.image.width <= 0 || sprite.image.height <= 0 || sprite.image.channels != 4) {
        error = "sprite \"" + sprite.name + "\" has no RGBA picture";
        return false;
      }
      sprites.push_back(&sprite);
    }
  }
  // Sorting by name puts duplicates side by side for the check below, and the packer gets the same
  // order however the groups are arranged.
  std::sort(sprites.begin(), sprites.end(), [](const Sprite* a, const Sprite* b) { return a->name < b->name; });
  for (std::size_t i = 1; i < sprites.size(); ++i) {
    if (sprites[i]->name == sprites[i - 1]->name) {
      error = "sprite \"" + sprites[i]->name + "\" is drawn twice";
      return false;
    }
  }

  std::vector<PackedRect> rects;
  long area = 0;
  for (const Sprite* s : sprites) {
    rects.push_back({s->image.width + 2 * kGutter, s->image.height + 2 * kGutter, 0, 0});
    area += static_cast<long>(rects.back().width) * rects.back().height;
  }
  // Starts at the smallest power of two from 256 whose square covers the total area, gutters
  // included: 100000 pixels exceed 256 squared (65536) and begin at 512. Rectangles can leave
  // gaps, so the packing loop may double it again.
  int width = 256;
  while (static_cast<long>(width) * width < area) width *= 2;
  while (!PackRects(rects, width, kLargestAtlas)) {
    if (width >= kLargestAtlas) {
      error = "the sprites do not fit a " + std::to_string(kLargestAtlas) + " pixel atlas";
      return false;
    }
    width *= 2;
  }
  int height = 4;
  for (const PackedRect& r : rects) height = std::max(height, r.y + r.height);
  // Rounds up to a multiple of four: 301 becomes 304.
  height = (height + 3) / 4 * 4;

  atlas = SpriteAtlas{};
  atlas.image = Image(width, height, 4);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Image picture = BleedColour(sprites[i]->image);
    const int ox = rects[i].x + kGutter, oy = rects[i].y + kGutter;
    // Clamping the source position repeats the border pixels: columns -2 and -1 both read column
    // 0. The entry's x and y point at the picture itself, inside the gutter.
    for (int y = -kGutter; y < picture.height + kGutter; ++y) {
      for (int x = -kGutter; x < picture.width + kGutter; ++x) {
        const std::uint8_t* s = picture.At(std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1));
        std::copy(s, s + 4, atlas.image.At(ox + x, oy + y));
      }
    }
    bool opaque = picture.width > 0 && picture.height > 0;
    for (std::size_t p = 3; p < picture.pixels.size() && opaque; p += 4) opaque = picture.pixels[p] == 255;
    atlas.entries[sprites[i]->name] = {ox, oy, picture.width, picture.height, sprites[i]->border, opaque};
  }
  for (std::size_t i = 0; i < atlas.image.pixels.size(); ++i) {
    if (i % 4 == 3) continue;
    // Rounds to the nearest of levels 0 to 63 and spreads that back over 0 to 255: 200 becomes
    // level 49 and is stored as 198, while 0 and 255 come back exactly. Gutters are already
    // filled, so they change in step with the edges they repeat.
    const int level = (atlas.image.pixels[i] * kColourLevels + 127) / 255;
    atlas.image.pixels[i] = static_cast<std::uint8_t>((level * 255 + kColourLevels / 2) / kColourLevels);
  }
  return true;
}

std::string SpriteAtlasJson(const SpriteAtlas& atlas, const std::string& image_name) {
  std::string out = "{\n  \"image\": \"" + image_name + "\",\n";
  out += "  \"width\": " + std::to_string(atlas.image.width) + ",\n";
  out += "  \"height\": " + std::to_string(atlas.image.height) + ",\n";
  out += "  \"sprites\": {\n";
  std::size_t i = 0;
  for (const auto& [name, e] : atlas.entries) {
    out += "    \"" + name + "\": {\"x\": " + std::to_string(e.x) + ", \"y\": " + std::to_string(e.y) +
           ", \"w\": " + std::to_string(e.width) + ", \"h\": " + std::to_string(e.height);
    if (e.border.Any()) {
      out += ", \"border\": [" + std::to_string(e.border.left) + ", " + std::to_string(e.border.top) + ", " +
             std::to_string(e.border.right) + ", " + std::to_string(e.border.bottom) + "]";
    }
    if (e.opaque) out += ", \"opaque\": true";
    // The count goes up before the comparison, so the last entry closes without a comma, which
    // JSON would reject.
    out += ++i < atlas.entries.size() ? "},\n" : "}\n";
  }
  out += "  }\n}\n";
  return out;
}

bool ParseSpriteAtlasJson(const std::string& text, SpriteAtlas& atlas, std::string& image_name, std::string& error) {
  // With exceptions turned off, broken text yields a discarded value. The contains tests come
  // before the lookups because indexing a const object with a missing key is undefined.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object() ||
      !doc.contains("image") || !doc["image"].is_string() || !doc.contains("width") ||
      !doc["width"].is_number_integer() || !doc.contains("height") || !doc["height"].is_number_integer()) {
    error = "the sprite table is not an object with \"image\", \"width\", \"height\" and \"sprites\"";
    return false;
  }
  SpriteAtlas result;
  // Only the size is set; the pixel vector stays empty, so At must not be used on this image until
  // a picture is loaded.
  result.image.width = doc["width"].get<int>();
  result.image.height = doc["height"].get<int>();
  for (const auto& [name, e] : doc["sprites"].items()) {
    AtlasEntry entry;
    const char* keys[4] = {"x", "y", "w", "h"};
    int* fields[4] = {&entry.x, &entry.y, &entry.width, &entry.height};
    for (int k = 0; k < 4; ++k) {
      if (!e.is_object() || !e.contains(keys[k]) || !e[keys[k]].is_number_integer()) {
        error = "sprite \"" + name + "\" lacks the whole number \"" + keys[k] + "\"";
        return false;
      }
      *fields[k] = e[keys[k]].get<int>();
    }
    if (e.contains("border")) {
      const nlohmann::json& b = e["border"];
      if (!b.is_array() || b.size() != 4 || !b[0].is_number_integer() || !b[1].is_number_integer() ||
          !b[2].is_number_integer() || !b[3].is_number_integer()) {
        error = "sprite \"" + name + "\" has a border that is not [left, top, right, bottom]";
        return false;
      }
      entry.border = {b[0].get<int>(), b[1].get<int>(), b[2].get<int>(), b[3].get<int>()};
    }
    // A missing or non-boolean flag reads as false, which matches the writer emitting it only when
    // true.
    entry.opaque = e.contains("opaque") && e["opaque"].is_boolean() && e["opaque"].get<bool>();
    result.entries[name] = entry;
  }
  image_name = doc["image"].get<std::string>();
  atlas = std::move(result);
  return true;
}

}  // namespace tools::art
