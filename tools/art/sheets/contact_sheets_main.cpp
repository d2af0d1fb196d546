// Pictures of the two interface atlases for people to look at: every sprite with its name, and
// every baked character at the sizes the interface uses.
// Usage: hl_art_contact_sheets <UI assets dir> <output dir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/art/image/file_bytes.h"
#include "tools/art/sheets/sheet_picture.h"
#include "tools/glyphs/glyph_atlas_json.h"
#include "tools/glyphs/utf8.h"

namespace fs = std::filesystem;
using namespace tools::art;

namespace {

bool LoadPng(const fs::path& path, Image& image) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  // Decoding is tried after a successful read, so `error` is still empty in the message when the
  // read itself failed.
  if (!ReadFileBytes(path.string(), bytes) || !DecodePng(bytes, image, error)) {
    std::fprintf(stderr, "contact sheets: cannot read %s %s\n", path.string().c_str(), error.c_str());
    return false;
  }
  return true;
}

bool LoadText(const fs::path& path, std::string& text) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(path.string(), bytes)) {
    std::fprintf(stderr, "contact sheets: cannot read %s\n", path.string().c_str());
    return false;
  }
  text.assign(bytes.begin(), bytes.end());
  return true;
}

bool Save(const SheetPicture& sheet, const fs::path& path) {
  const std::vector<std::uint8_t> png = EncodePng(sheet.Picture());
  // An empty encoding counts as a failure and stops before anything is written.
  if (png.empty() || !WriteFileBytes(path.string(), png)) {
    std::fprintf(stderr, "contact sheets: cannot write %s\n", path.string().c_str());
    return false;
  }
  std::printf("contact sheets: %s\n", path.string().c_str());
  return true;
}

const Rgba kPage = Hex(0xf7f4ee);
const Rgba kText = Hex(0x2b2b33);

// Works in two passes, since the sheet's height has to be known before it is created: first every
// sprite's drawn size and the row heights, then the drawing itself.
SheetPicture SpriteSheet(const SpriteAtlas& atlas, const Image& picture, const tools::glyphs::GlyphAtlas& glyphs) {
  constexpr int kColumns = 9, kCell = 220, kMargin = 24, kLabel = 40, kHeader = 70;
  // Each row is as tall as its tallest sprite, shrunk to the cell when larger.
  struct Placed {
    std::string name;
    // Points into the atlas's own entries, so the atlas must stay unchanged while `placed` is in
    // use.
    const AtlasEntry* entry;
    float w, h;
  };
  std::vector<Placed> placed;
  for (const auto& [name, entry] : atlas.entries) {
    float w = static_cast<float>(entry.width), h = static_cast<float>(entry.height);
    if (entry.border.Any()) {
      // Stretched by different factors, so the picture shows how the borders hold up when the
      // middle grows.
      w *= 1.6f;
      h *= 1.25f;
    }
    // Shrinks but does not enlarge, keeping the proportions and 8 pixels free on each side. A 408
    // x 102 sprite gets a factor of 0.5 and is drawn at 204 x 51.
    const float fit = std::min({1.f, (kCell - 16) / w, (kCell - 16) / h});
    placed.push_back({name, &entry, std::round(w * fit), std::round(h * fit)});
  }
  std::vector<int> row_heights;
  for (std::size_t i = 0; i < placed.size(); i += kColumns) {
    float tallest = 0.f;
    for (std::size_t j = i; j < std::min(placed.size(), i + kColumns); ++j) tallest = std::max(tallest, placed[j].h);
    // The 16 pixels are the same padding as in `fit`. The drawing loop takes kLabel off again to
    // get the height of the box.
    row_heights.push_back(static_cast<int>(tallest) + 16 + kLabel);
  }
  int height = kHeader + kMargin;
  for (int h : row_heights) height += h;
  SheetPicture sheet(kColumns * kCell + 2 * kMargin, height, kPage);
  char title[160];
  std::snprintf(title, sizeof title, "Harborlight interface sprites: %zu sprites in a %dx%d atlas (nine-slice sprites shown stretched)",
                atlas.entries.size(), picture.width, picture.height);
  sheet.Text(glyphs, title, kMargin, 46, 26, kText);
  int y = kHeader;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const std::size_t row = i / kColumns;
    // At the first column of each later row, y moves down by the height of the row just finished.
    if (i % kColumns == 0 && i > 0) y += row_heights[row - 1];
    const int x = kMargin + static_cast<int>(i % kColumns) * kCell;
    const Placed& p = placed[i];
    const int box_h = row_heights[row] - kLabel;
    sheet.Checkerboard(x + 4, y + 4, kCell - 8, box_h - 8);
    const float dx = x + (kCell - p.w) * 0.5f, dy = y + (box_h - p.h) * 0.5f;
    const AtlasEntry& e = *p.entry;
    // Shrinking can leave less room than the borders need, and such a sprite is drawn scaled as a
    // whole instead.
    if (e.border.Any() && p.w >= e.border.left + e.border.right && p.h >= e.border.top + e.border.bottom) {
      sheet.BlitNineSlice(picture, e, dx, dy, p.w, p.h);
    } else {
      sheet.Blit(picture, e.x, e.y, e.width, e.height, dx, dy, p.w, p.h);
    }
    char size[48];
    std::snprintf(size, sizeof size, "%dx%d%s", e.width, e.height, e.border.Any() ? " 9-slice" : "");
    // Long names get a smaller size: one measuring 416 pixels at size 17 is set at 8.5 to fit 208.
    // The lower limit of 1 avoids dividing by zero for a name without width.
    const float name_size = std::min(17.f, 17.f * (kCell - 12) / std::max(1.f, sheet.TextWidth(glyphs, p.name, 17)));
    sheet.Text(glyphs, p.name, x + (kCell - sheet.TextWidth(glyphs, p.name, name_size)) * 0.5f, y + box_h + 14,
               name_size, kText);
    sheet.Text(glyphs, size, x + (kCell - sheet.TextWidth(glyphs, size, 13)) * 0.5f, y + box_h + 32, 13,
               Hex(0x7a7f8a));
  }
  return sheet;
}

// Wraps the characters into lines first, because the number of lines decides the sheet's height.
SheetPicture GlyphSheet(const tools::glyphs::GlyphAtlas& glyphs) {
  constexpr int kWidth = 1800, kMargin = 24;
  // Every character at the story's size, wrapped, then a sample at each interface size, then
  // the raw distance field.
  std::vector<std::string> lines;
  std::string line;
  float width = 0.f;
  // Serves just to call TextWidth before the real sheet can be created.
  SheetPicture measure(1, 1, kPage);
  for (const tools::glyphs::AtlasGlyph& g : glyphs.glyphs) {
    const std::string one = tools::glyphs::Utf8(g.code);
    const float w = measure.TextWidth(glyphs, one + " ", 30);
    // The line is closed before the character that would pass 1752 pixels, so that character opens
    // the next line. The space after each character counts towards the width.
    if (width + w > kWidth - 2 * kMargin) {
      lines.push_back(line);
      line.clear();
      width = 0.f;
    }
    line += one + " ";
    width += w;
  }
  // The loop stores a line when the next one begins, which leaves the last one to add here.
  if (!line.empty()) lines.push_back(line);
  // Scales the line height from the atlas's em to size 30: a height of 72 at em 60 becomes 36.
  const float line_height = glyphs.LineHeight() * 30.f / glyphs.em;
  // Doubles the field when it still fits between the margins, that is, up to an atlas width of
  // 876.
  const int field_scale = glyphs.image.width * 2 <= kWidth - 2 * kMargin ? 2 : 1;
  // Header, wrapped lines, five samples of 80 pixels each, a gap of 40, the field and the bottom
  // margin. These terms mirror the steps of y below, so a change to one needs the same change to
  // the other.
  const int height = static_cast<int>(80 + lines.size() * line_height + 5 * 80 + 40 + glyphs.image.height * field_scale +
                                      kMargin);
  SheetPicture sheet(kWidth, height, kPage);
  char title[200];
  std::snprintf(title, sizeof title, "Glyph atlas: %zu characters of %s, distance field at em %.0f px (spread %.0f), %dx%d",
                glyphs.glyphs.size(), glyphs.font.c_str(), static_cast<double>(glyphs.em),
                static_cast<double>(glyphs.spread), glyphs.image.width, glyphs.image.height);
  sheet.Text(glyphs, title, kMargin, 46, 26, kText);
  float y = 80 + line_height * 0.8f;
  for (const std::string& l : lines) {
    sheet.Text(glyphs, l, kMargin, y, 30, kText);
    y += line_height;
  }
  const std::string sample = "Harborlight カイル エドワード エリナ 鉱石 LV.12 +250";
  for (float size : {16.f, 22.f, 30.f, 44.f, 60.f}) {
    // Advances before drawing, so that y ends on the last sample and the gap below is counted from
    // there.
    y += 80;
    char label[16];
    std::snprintf(label, sizeof label, "%.0f px", static_cast<double>(size));
    sheet.Text(glyphs, label, kMargin, y, 16, Hex(0x7a7f8a));
    sheet.Text(glyphs, sample, kMargin + 80, y, size, kText);
  }
  y += 40;
  Image field(glyphs.image.width, glyphs.image.height, 4);
  for (int py = 0; py < field.height; ++py) {
    for (int px = 0; px < field.width; ++px) {
      // Copies the stored distance into three equal channels, giving an opaque grey picture in
      // which brighter means further inside.
      const std::uint8_t v = *glyphs.image.At(px, py);
      std::uint8_t* d = field.At(px, py);
      d[0] = d[1] = d[2] = v;
      d[3] = 255;
    }
  }
  sheet.Blit(field, 0, 0, field.width, field.height, kMargin, y, static_cast<float>(field.width * field_scale),
             static_cast<float>(field.height * field_scale));
  return sheet;
}

}  // namespace

// Returns 2 for wrong usage, 1 as soon as a step fails and 0 once both sheets are written. The
// glyph atlas is loaded first because both sheets use it for their text.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <UI assets dir> <output dir>\n", argv[0]);
    return 2;
  }
  const fs::path ui(argv[1]), out(argv[2]);
  std::string text, error, image_name;
  tools::glyphs::GlyphAtlas glyphs;
  if (!LoadText(ui / "glyphs.json", text)) return 1;
  if (!tools::glyphs::ParseGlyphAtlasJson(text, glyphs, image_name, error)) {
    std::fprintf(stderr, "contact sheets: glyphs.json: %s\n", error.c_str());
    return 1;
  }
  // The file name comes from the JSON just parsed. `image_name` and `text` are used again for the
  // sprites, so this picture has to be loaded before the next parse.
  if (!LoadPng(ui / image_name, glyphs.image)) return 1;
  SpriteAtlas sprites;
  if (!LoadText(ui / "sprites.json", text)) return 1;
  if (!ParseSpriteAtlasJson(text, sprites, image_name, error)) {
    std::fprintf(stderr, "contact sheets: sprites.json: %s\n", error.c_str());
    return 1;
  }
  Image picture;
  if (!LoadPng(ui / image_name, picture)) return 1;
  std::error_code ec;
  // With the error code overload a failure does not throw; it shows up when Save cannot write into
  // the directory.
  fs::create_directories(out, ec);
  if (!Save(SpriteSheet(sprites, picture, glyphs), out / "sprites.png")) return 1;
  // If this one fails, the sprite sheet already written stays in place.
  if (!Save(GlyphSheet(glyphs), out / "glyphs.png")) return 1;
  return 0;
}
