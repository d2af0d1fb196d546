/*
 * Turns the JSON descriptions of the sprite and glyph atlases into lookup tables and keeps one of
 * each for the whole process. The first call to Sprites or Glyphs reads and parses its file under
 * the assets root, and later calls return the kept table until SetAssetsRoot drops both or Use
 * puts another in its place. A file that can't be read or parsed is logged and leaves an empty
 * atlas, which is kept as well, so a failed load is not tried again on each call. The two parsers
 * work on text alone and touch no shared state.
 */
#include "engine/ui/ui_atlas.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/content/json_text.h"
#include "engine/log/debug.h"

namespace hl {
namespace {

using Json = nlohmann::json;

bool ParseObject(std::string_view text, Json& out, std::string& error) {
  // The last argument turns exceptions off: bad text gives a discarded value instead of a throw.
  out = Json::parse(text.begin(), text.end(), nullptr, false);
  if (out.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!out.is_object()) {
    error = "not a JSON object";
    return false;
  }
  return true;
}

// A missing optional key succeeds and leaves `out` as it was, so the caller's default stands. A
// value of the wrong type or size fails even when the key is optional. Fractions are cut towards
// zero: 12.9 reads as 12.
bool ReadInt(const Json& object, const char* key, int& out, bool required = true) {
  const auto found = object.find(key);
  if (found == object.end()) return !required;
  if (!found->is_number()) return false;
  const double value = found->get<double>();
  // The bound keeps the cast below within the range of int; converting a larger double would be
  // undefined.
  if (!(value >= -1e7 && value <= 1e7)) return false;
  out = static_cast<int>(value);
  return true;
}

// Follows the same rules as ReadInt, but keeps fractions.
bool ReadFloat(const Json& object, const char* key, float& out, bool required = true) {
  const auto found = object.find(key);
  if (found == object.end()) return !required;
  if (!found->is_number()) return false;
  const double value = found->get<double>();
  if (!(value >= -1e7 && value <= 1e7)) return false;
  out = static_cast<float>(value);
  return true;
}

struct Store {
  std::string root = "assets";
  // Empty means not loaded yet, which differs from a loaded atlas with no entries.
  std::optional<SpriteAtlas> sprites;
  std::optional<GlyphAtlas> glyphs;
  std::uint64_t generation = 1;
};

Store& TheStore() {
  static Store store;
  return store;
}

template <class Atlas, class Parser>
Atlas LoadAtlas(const std::string& file, Parser parse) {
  std::string text;
  std::string why;
  // Bounded like any content file: a device or a huge file under the assets folder is refused.
  if (!detail::ReadTextFile(file, text, &why)) {
    Debug::LogError("Interface atlas " + file + " " + why + "; its pictures show as placeholders");
    return Atlas{};
  }
  std::string error;
  std::optional<Atlas> atlas = parse(text, error);
  if (!atlas) {
    Debug::LogError("Interface atlas " + file + " is damaged (" + error + "); its pictures show as placeholders");
    return Atlas{};
  }
  // Dereferencing the optional gives an lvalue, so without the move the whole table would be
  // copied.
  return std::move(*atlas);
}

}  // namespace

// All or nothing: one bad entry refuses the whole atlas, with the reason in `error`.
std::optional<SpriteAtlas> ParseSpriteAtlas(std::string_view text, std::string& error) {
  Json json;
  if (!ParseObject(text, json, error)) return std::nullopt;
  SpriteAtlas atlas;
  if (!ReadInt(json, "width", atlas.width) || !ReadInt(json, "height", atlas.height) || atlas.width <= 0 ||
      atlas.height <= 0) {
    error = "no picture size";
    return std::nullopt;
  }
  const auto sprites = json.find("sprites");
  if (sprites == json.end() || !sprites->is_object()) {
    error = "no sprite table";
    return std::nullopt;
  }
  for (const auto& [name, entry] : sprites->items()) {
    AtlasSprite sprite;
    if (!entry.is_object() || !ReadInt(entry, "x", sprite.x) || !ReadInt(entry, "y", sprite.y) ||
        !ReadInt(entry, "w", sprite.width) || !ReadInt(entry, "h", sprite.height) || sprite.width < 0 ||
        sprite.height < 0) {
      error = "sprite " + name + " has no usable rectangle";
      return std::nullopt;
    }
    if (const auto border = entry.find("border"); border != entry.end()) {
      if (!border->is_array() || border->size() != 4) {
        error = "sprite " + name + " has a border that is not four numbers";
        return std::nullopt;
      }
      int sides[4] = {};
      for (int i = 0; i < 4; ++i) {
        const Json& side = (*border)[static_cast<std::size_t>(i)];
        // The type is tested first because get<double> throws on a value that is not a number.
        if (!side.is_number() || side.get<double>() < 0 || side.get<double>() > 1e6) {
          error = "sprite " + name + " has a border that is not four numbers";
          return std::nullopt;
        }
        sides[i] = static_cast<int>(side.get<double>());
      }
      // The file lists the sides as left, top, right, bottom: [4, 8, 5, 6] gives a top of 8 and a
      // bottom of 6.
      sprite.borderLeft = sides[0];
      sprite.borderTop = sides[1];
      sprite.borderRight = sides[2];
      sprite.borderBottom = sides[3];
    }
    // A value that is not a boolean counts as false rather than refusing the file.
    if (const auto opaque = entry.find("opaque"); opaque != entry.end()) sprite.opaque = opaque->is_boolean() && opaque->get<bool>();
    atlas.sprites.emplace(name, sprite);
  }
  return atlas;
}

std::optional<GlyphAtlas> ParseGlyphAtlas(std::string_view text, std::string& error) {
  Json json;
  if (!ParseObject(text, json, error)) return std::nullopt;
  GlyphAtlas atlas;
  if (!ReadInt(json, "width", atlas.width) || !ReadInt(json, "height", atlas.height) || atlas.width <= 0 ||
      atlas.height <= 0) {
    error = "no picture size";
    return std::nullopt;
  }
  if (!ReadFloat(json, "em", atlas.em) || !(atlas.em > 0.f) || !ReadFloat(json, "ascent", atlas.ascent) ||
      !ReadFloat(json, "descent", atlas.descent)) {
    error = "no font metrics";
    return std::nullopt;
  }
  float gap = 0.f;
  ReadFloat(json, "line_gap", gap, false);
  // Descent is subtracted, so it is expected to be negative below the baseline: ascent 0.9,
  // descent -0.2 and gap 0.1 give 1.2. A usable "line_height" then replaces this sum; a missing or
  // malformed one leaves it.
  atlas.lineHeight = atlas.ascent - atlas.descent + gap;
  ReadFloat(json, "line_height", atlas.lineHeight, false);
  if (!(atlas.lineHeight > 0.f)) {
    error = "no line height";
    return std::nullopt;
  }
  const auto glyphs = json.find("glyphs");
  if (glyphs == json.end() || !glyphs->is_array()) {
    error = "no glyph list";
    return std::nullopt;
  }
  for (const Json& entry : *glyphs) {
    AtlasGlyph glyph;
    int code = 0;
    // 0x10FFFF is the last Unicode code point.
    if (!entry.is_object() || !ReadInt(entry, "code", code) || code < 0 || code > 0x10FFFF ||
        !ReadInt(entry, "x", glyph.x) || !ReadInt(entry, "y", glyph.y) || !ReadInt(entry, "w", glyph.width) ||
        !ReadInt(entry, "h", glyph.height) || !ReadFloat(entry, "x_offset", glyph.xOffset) ||
        !ReadFloat(entry, "y_offset", glyph.yOffset) || !ReadFloat(entry, "advance", glyph.advance)) {
      error = "a glyph entry is incomplete";
      return std::nullopt;
    }
    atlas.glyphs[static_cast<char32_t>(code)] = glyph;
  }
  // Kerning is optional and read leniently: a malformed pair is skipped, while a malformed glyph
  // refuses the atlas.
  if (const auto kerning = json.find("kerning"); kerning != json.end() && kerning->is_array()) {
    for (const Json& pair : *kerning) {
      if (!pair.is_array() || pair.size() != 3 || !pair[0].is_number_integer() || !pair[1].is_number_integer() ||
          !pair[2].is_number())
        continue;
      atlas.kerning[GlyphAtlas::KerningKey(static_cast<char32_t>(pair[0].get<std::uint32_t>()),
                                           static_cast<char32_t>(pair[1].get<std::uint32_t>()))] =
          pair[2].get<float>();
    }
  }
  return atlas;
}

// Also drops atlases given through Use. References returned earlier by Sprites or Glyphs dangle
// after this call, so fetch them again.
void UiAtlases::SetAssetsRoot(std::string folder) {
  Store& store = TheStore();
  store.root = std::move(folder);
  store.sprites.reset();
  store.glyphs.reset();
  ++store.generation;
}

const SpriteAtlas& UiAtlases::Sprites() {
  Store& store = TheStore();
  if (!store.sprites) store.sprites = LoadAtlas<SpriteAtlas>(store.root + "/UI/sprites.json", ParseSpriteAtlas);
  return *store.sprites;
}

const GlyphAtlas& UiAtlases::Glyphs() {
  Store& store = TheStore();
  if (!store.glyphs) store.glyphs = LoadAtlas<GlyphAtlas>(store.root + "/UI/glyphs.json", ParseGlyphAtlas);
  return *store.glyphs;
}

// Fills the slot that Sprites checks, so no file is read until SetAssetsRoot empties it.
void UiAtlases::Use(SpriteAtlas atlas) {
  TheStore().sprites = std::move(atlas);
  ++TheStore().generation;
}

void UiAtlases::Use(GlyphAtlas atlas) {
  TheStore().glyphs = std::move(atlas);
  ++TheStore().generation;
}

// Changes when an atlas is replaced or dropped, but not when one is first loaded from its file, so
// data derived from an atlas can be checked against it.
std::uint64_t UiAtlases::generation() { return TheStore().generation; }

}  // namespace hl
