/*
 * Turns a line of text into one outline, measures it, and paints an outline as layered title
 * lettering. The two layout functions advance by the same kerning and tracking rule, so a change
 * to one must be made in both.
 */
#include "tools/art/sprites/lettering.h"

#include "tools/art/sprites/style.h"

namespace tools::art {

Path TextOutline(const Font& font, const std::u32string& text, float em, Vec2 pen, float tracking) {
  const float scale = font.ScaleForEm(em);
  Path out;
  int previous = 0;
  for (char32_t c : text) {
    const int glyph = font.GlyphIndex(c);
    // Zero stands for no left neighbour, so the first glyph gets no kerning.
    if (previous != 0) pen.x += font.Kerning(previous, glyph) * scale;
    out.AddPath(font.Outline(glyph, scale, pen));
    pen.x += font.Advance(glyph) * scale + tracking;
    previous = glyph;
  }
  return out;
}

float TextWidth(const Font& font, const std::u32string& text, float em, float tracking) {
  const float scale = font.ScaleForEm(em);
  float width = 0.f;
  int previous = 0;
  for (char32_t c : text) {
    const int glyph = font.GlyphIndex(c);
    if (previous != 0) width += font.Kerning(previous, glyph) * scale;
    width += font.Advance(glyph) * scale + tracking;
    previous = glyph;
  }
  // Only gaps between glyphs count: three glyphs keep two trackings.
  return width - tracking;
}

void TitleText(Canvas& canvas, const Path& text, const Paint& fill, float ink, float rim, float shadow) {
  const Mask body = canvas.Fills(text);
  if (shadow > 0.f) {
    const Path dropped = text.Transformed(Affine::Translate(0.f, shadow));
    canvas.Draw(Union(canvas.Fills(dropped), canvas.Strokes(dropped, 2.f * (ink + rim))), style::kInk, 0.45f);
  }
  // Half of a stroke falls inside the outline, hence the doubling.
  canvas.Draw(Union(body, canvas.Strokes(text, 2.f * (ink + rim))), style::kInk);
  if (rim > 0.f) canvas.Draw(Union(body, canvas.Strokes(text, 2.f * rim)), style::kWhite);
  canvas.Draw(body, fill);
}

}  // namespace tools::art
