#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hl {

// One picture of the sprite atlas, in pixels from the atlas's top-left corner. The nine-slice
// border keeps its corners unscaled; all zero means a plain picture.
struct AtlasSprite {
  int x = 0, y = 0, width = 0, height = 0;
  int borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
  bool opaque = false;  // nothing under the picture shows through it
  bool sliced() const { return borderLeft > 0 || borderTop > 0 || borderRight > 0 || borderBottom > 0; }
};

struct SpriteAtlas {
  int width = 0, height = 0;
  std::map<std::string, AtlasSprite, std::less<>> sprites;

  const AtlasSprite* Find(std::string_view name) const {
    const auto found = sprites.find(name);
    return found == sprites.end() ? nullptr : &found->second;
  }
};

// One character of the glyph atlas. Lengths are pixels at the atlas's em size; the offsets
// place the picture's top-left corner relative to the pen on the baseline, y down.
struct AtlasGlyph {
  int x = 0, y = 0, width = 0, height = 0;
  float xOffset = 0.f, yOffset = 0.f;
  float advance = 0.f;
};

struct GlyphAtlas {
  int width = 0, height = 0;
  float em = 32.f;
  float ascent = 0.f, descent = 0.f, lineHeight = 0.f;
  std::unordered_map<char32_t, AtlasGlyph> glyphs;
  std::unordered_map<std::uint64_t, float> kerning;

  const AtlasGlyph* Find(char32_t code) const {
    const auto found = glyphs.find(code);
    return found == glyphs.end() ? nullptr : &found->second;
  }
  float Kerning(char32_t first, char32_t second) const {
    if (kerning.empty()) return 0.f;
    const auto found = kerning.find(KerningKey(first, second));
    return found == kerning.end() ? 0.f : found->second;
  }
  static std::uint64_t KerningKey(char32_t first, char32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | static_cast<std::uint64_t>(second);
  }
};

// The atlases the asset tools write ("UI/sprites.json", "UI/glyphs.json"). On failure
// `error` says what is wrong.
std::optional<SpriteAtlas> ParseSpriteAtlas(std::string_view json, std::string& error);
std::optional<GlyphAtlas> ParseGlyphAtlas(std::string_view json, std::string& error);

// The atlases every interface element draws from, read from the assets folder on first use.
// A missing or damaged atlas is one log line and an empty atlas: every sprite or character
// then shows as a placeholder.
class UiAtlases {
 public:
  // The folder holding "UI/"; forgets the atlases read so far.
  static void SetAssetsRoot(std::string folder);
  static const SpriteAtlas& Sprites();
  static const GlyphAtlas& Glyphs();
  // Replace the atlases (tests, tools); geometry built from the old ones is rebuilt.
  static void Use(SpriteAtlas atlas);
  static void Use(GlyphAtlas atlas);
  // Grows whenever either atlas changes.
  static std::uint64_t generation();
};

}  // namespace hl
