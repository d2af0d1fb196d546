/*
 * Turns a glyph atlas's metrics into JSON text and back. Writing builds the text by hand, one
 * glyph or kerning pair to a line, with lengths cut to two decimals. Reading goes through
 * nlohmann::json and checks the type of each field before using it. The pixels take no part in
 * either direction: only the picture's name and size are carried. Both directions keep the order
 * of the lists, which the atlas's binary searches depend on.
 */
#include "tools/glyphs/glyph_atlas_json.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "tools/glyphs/utf8.h"

namespace tools::glyphs {
namespace {

// Prints two decimals, then strips what carries no value: 7.50 becomes 7.5, and 32.00 becomes
// "32." and then 32. The decimal point stops the stripping, so 100.00 gives 100 and not 1.
std::string Number(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  std::string text(buffer);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  // A tiny negative such as -0.001 prints as -0.00 and would be left as "-0".
  return text == "-0" ? "0" : text;
}

// Escapes only the quote and the backslash; other bytes, UTF-8 sequences included, pass through as
// they are, so the text must hold no control characters.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

}  // namespace

std::string GlyphAtlasJson(const GlyphAtlas& atlas, const std::string& image_name) {
  std::string out = "{\n";
  out += "  \"font\": " + Quoted(atlas.font) + ",\n";
  out += "  \"image\": " + Quoted(image_name) + ",\n";
  out += "  \"width\": " + std::to_string(atlas.image.width) + ",\n";
  out += "  \"height\": " + std::to_string(atlas.image.height) + ",\n";
  out += "  \"em\": " + Number(atlas.em) + ",\n";
  out += "  \"distance_field\": {\"spread\": " + Number(atlas.spread) + ", \"edge\": 128},\n";
  out += "  \"ascent\": " + Number(atlas.ascent) + ",\n";
  out += "  \"descent\": " + Number(atlas.descent) + ",\n";
  out += "  \"line_gap\": " + Number(atlas.line_gap) + ",\n";
  out += "  \"line_height\": " + Number(atlas.LineHeight()) + ",\n";
  out += "  \"glyphs\": [\n";
  // The last entry gets no comma, as JSON allows none before the closing bracket; the kerning loop
  // does the same.
  for (std::size_t i = 0; i < atlas.glyphs.size(); ++i) {
    const AtlasGlyph& g = atlas.glyphs[i];
    out += "    {\"code\": " + std::to_string(static_cast<unsigned>(g.code)) + ", \"char\": " + Quoted(Utf8(g.code)) +
           ", \"x\": " + std::to_string(g.x) + ", \"y\": " + std::to_string(g.y) + ", \"w\": " +
           std::to_string(g.width) + ", \"h\": " + std::to_string(g.height) + ", \"x_offset\": " +
           std::to_string(g.x_offset) + ", \"y_offset\": " + std::to_string(g.y_offset) +
           ", \"advance\": " + Number(g.advance) + "}" + (i + 1 < atlas.glyphs.size() ? ",\n" : "\n");
  }
  out += "  ],\n  \"kerning\": [\n";
  for (std::size_t i = 0; i < atlas.kerning.size(); ++i) {
    const KerningPair& k = atlas.kerning[i];
    out += "    [" + std::to_string(static_cast<unsigned>(k.first)) + ", " +
           std::to_string(static_cast<unsigned>(k.second)) + ", " + Number(k.adjust) + "]" +
           (i + 1 < atlas.kerning.size() ? ",\n" : "\n");
  }
  out += "  ]\n}\n";
  return out;
}

// Everything is read into a local atlas and handed over at the end, so a failed parse leaves
// `atlas` and `image_name` as they were. The stored line height and edge value are not read;
// LineHeight() computes the former from the other metrics.
bool ParseGlyphAtlasJson(const std::string& text, GlyphAtlas& atlas, std::string& image_name, std::string& error) {
  // The last argument turns exceptions off: malformed text comes back as a discarded value, tested
  // next.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the glyph metrics are not a JSON object";
    return false;
  }
  // Looks up a required number and names the missing key in `error`, so the callers can chain
  // calls with || and stop at the first failure.
  auto number = [&](const nlohmann::json& object, const char* key, float& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
      error = std::string("the glyph metrics lack the number \"") + key + "\"";
      return false;
    }
    out = it->get<float>();
    return true;
  };
  GlyphAtlas result;
  float width = 0.f, height = 0.f;
  if (!number(doc, "em", result.em) || !number(doc, "ascent", result.ascent) ||
      !number(doc, "descent", result.descent) || !number(doc, "line_gap", result.line_gap) ||
      !number(doc, "width", width) || !number(doc, "height", height)) {
    return false;
  }
  const auto field = doc.find("distance_field");
  if (field == doc.end() || !field->is_object() || !number(*field, "spread", result.spread)) return false;
  const auto image = doc.find("image");
  const auto glyphs = doc.find("glyphs");
  const auto kerning = doc.find("kerning");
  if (image == doc.end() || !image->is_string() || glyphs == doc.end() || !glyphs->is_array() ||
      kerning == doc.end() || !kerning->is_array()) {
    error = "the glyph metrics lack \"image\", \"glyphs\" or \"kerning\"";
    return false;
  }
  // Only the size and channel count are filled in; the pixel data has to come from the picture
  // itself.
  result.image.width = static_cast<int>(width);
  result.image.height = static_cast<int>(height);
  result.image.channels = 1;
  for (const nlohmann::json& g : *glyphs) {
    // The integers pass through float, which is exact up to 16777216; the highest Unicode code
    // point, 1114111, fits well below that.
    float code, x, y, w, h, xo, yo;
    AtlasGlyph glyph;
    if (!g.is_object() || !number(g, "code", code) || !number(g, "x", x) || !number(g, "y", y) ||
        !number(g, "w", w) || !number(g, "h", h) || !number(g, "x_offset", xo) || !number(g, "y_offset", yo) ||
        !number(g, "advance", glyph.advance)) {
      return false;
    }
    glyph.code = static_cast<char32_t>(code);
    glyph.x = static_cast<int>(x);
    glyph.y = static_cast<int>(y);
    glyph.width = static_cast<int>(w);
    glyph.height = static_cast<int>(h);
    glyph.x_offset = static_cast<int>(xo);
    glyph.y_offset = static_cast<int>(yo);
    // Entries are appended in file order and not sorted again, so Find() relies on the file being
    // sorted by code.
    result.glyphs.push_back(glyph);
  }
  for (const nlohmann::json& k : *kerning) {
    if (!k.is_array() || k.size() != 3 || !k[0].is_number() || !k[1].is_number() || !k[2].is_number()) {
      error = "a kerning entry is not [first, second, adjust]";
      return false;
    }
    result.kerning.push_back({k[0].get<char32_t>(), k[1].get<char32_t>(), k[2].get<float>()});
  }
  // The font name is optional: without it the field stays empty and the parse still succeeds.
  if (doc.contains("font") && doc["font"].is_string()) result.font = doc["font"].get<std::string>();
  image_name = image->get<std::string>();
  atlas = std::move(result);
  return true;
}

}  // namespace tools::glyphs
