/*
 * Draws the pictures for a cleared chapter: a sea chart, a flag and the title word in two
 * languages. The chart is painted from back to front, with paper, sea, waves, islands, route,
 * cross and compass each covering what came before. Its uneven edges and scattered waves come from
 * fixed formulas and not from random numbers, so a rebuild gives the same picture.
 */
#include <cmath>

#include "tools/art/sprites/catalogue.h"
#include "tools/art/sprites/draw.h"
#include "tools/art/sprites/lettering.h"
#include "tools/art/sprites/style.h"

namespace tools::art {
namespace {

using namespace style;

// A closed outline whose edge wobbles, like torn paper or a coastline; the same call draws
// the same edge.
Path Wobbly(Vec2 c, float rx, float ry, float wobble, int points, float phase) {
  std::vector<Vec2> p;
  for (int i = 0; i < points; ++i) {
    const float a = 6.2831853f * i / points;
    // The weights 0.6 and 0.4 add up to 1, so k stays within 1 plus or minus wobble: a radius of
    // 222 with 0.025 varies by at most 5.55 pixels. The factors 5 and 11 must stay whole numbers,
    // or the outline would jump where its end meets its start.
    const float k = 1.f + wobble * (std::sin(a * 5 + phase) * 0.6f + std::sin(a * 11 + phase * 2.3f) * 0.4f);
    p.push_back({c.x + rx * k * std::cos(a), c.y + ry * k * std::sin(a)});
  }
  return Path().AddPolygon(p);
}

void Island(Canvas& c, Vec2 at, float size, float phase) {
  Sticker(c, Wobbly(at, size * 1.15f, size * 0.8f, 0.08f, 48, phase), Hex(0xf7dd9a), 3.5f);
  // The grass is smaller than the sand and set a little higher, which leaves a wider beach below.
  // Its shifted phase keeps the two edges from running parallel.
  c.Fill(Wobbly({at.x, at.y - size * 0.08f}, size * 0.85f, size * 0.55f, 0.12f, 48, phase + 1.f),
         Vertical(at.y - size * 0.6f, at.y + size * 0.5f, Hex(0x86d957), kGreenDark));
  for (float dx : {-0.35f, 0.2f}) {
    const Vec2 t{at.x + dx * size, at.y - size * 0.2f};
    Sticker(c, Circle(t, size * 0.2f), Vertical(t.y - size * 0.2f, t.y + size * 0.2f, Hex(0x5dc43f), Hex(0x2f7a2a)), 2.5f);
  }
}

// The chart that grows onto the screen when the chapter is cleared.
Sprite Map() {
  Canvas c(480, 400);
  const Path paper = Wobbly({240, 200}, 222, 186, 0.025f, 90, 0.7f);
  Sticker(c, paper, Vertical(14, 386, Hex(0xfff1c8), Hex(0xecc985)), 5);
  const Path sea = Wobbly({240, 200}, 190, 156, 0.02f, 80, 2.1f);
  c.Fill(sea, Vertical(44, 356, Hex(0x8fd8ff), Hex(0x4aaae6)));
  c.Stroke(sea, 3, kInk, 0.5f);
  for (int i = 0; i < 9; ++i) {
    // The remainders scatter the waves without a visible grid: i = 5 gives 355 % 300 = 55 and 265
    // % 190 = 75, so the wave starts at (145, 185).
    const float x = 90 + (i * 71) % 300, y = 110 + (i * 53) % 190;
    c.Stroke(Path().MoveTo({x, y}).QuadTo({x + 8, y - 6}, {x + 16, y}).QuadTo({x + 24, y - 6}, {x + 32, y}), 3,
             kWhite, 0.7f);
  }
  Island(c, {150, 250}, 56, 0.3f);
  Island(c, {330, 140}, 64, 1.9f);
  // The voyage so far, from the first island to the next.
  Path route;
  route.MoveTo({170, 230}).CubicTo({210, 150}, {260, 240}, {316, 150});
  for (const Polyline& line : route.Flatten(0.5f)) {
    float walked = 0.f;
    // Starts at 1 because each step is measured from the point before it.
    for (std::size_t i = 1; i < line.points.size(); ++i) {
      walked += Length(line.points[i] - line.points[i - 1]);
      // Sets a dot at the first flattened point more than 16 pixels past the last one. With steps
      // of 5 the dots come every 20, so the spacing depends on how finely Flatten cuts the curve.
      // The route's start gets no dot.
      if (walked > 16.f) {
        walked = 0.f;
        Sticker(c, Circle(line.points[i], 4.5f), kRed, 2);
      }
    }
  }
  const Path x_mark = Path().AddPath(Capsule({310, 128}, {338, 156}, 5.5f)).AddPath(Capsule({338, 128}, {310, 156}, 5.5f));
  Sticker(c, x_mark, kRed, 3);
  // Compass rose.
  const Vec2 rose{400, 300};
  Sticker(c, Circle(rose, 30), Hex(0xfff1c8), 3);
  Sticker(c, Star(rose, 28, 7, 4, 0.f), kWhite, 2.5f);
  // The triangle covers the right half of the star, so the rose is red on the right and white on
  // the left.
  Within(c, Star(rose, 28, 7, 4, 0.f), Poly({{rose.x, rose.y - 40}, {rose.x + 40, rose.y}, {rose.x, rose.y + 40}}), kRed);
  Sticker(c, Circle(rose, 4), kGold, 2);
  return Finish("map", c);
}

// The crew's flag, planted on the cleared island.
Sprite Flag() {
  Canvas c(180, 240);
  Sticker(c, RoundRect(22, 20, 12, 214, 6), Vertical(20, 234, Hex(0xd9a066), kWoodDark), 4);
  Sticker(c, Circle({28, 18}, 10), kGold, 3.5f);
  // The lower edge is the upper curve moved down by 94 and walked backwards, so the cloth keeps
  // its height along the wave.
  const Path cloth = Path()
                         .MoveTo({34, 34})
                         .CubicTo({80, 18}, {120, 50}, {170, 34})
                         .LineTo({170, 128})
                         .CubicTo({120, 144}, {80, 112}, {34, 128})
                         .Close();
  Sticker(c, cloth, Vertical(26, 140, Hex(0xff6a55), kRedDark), 4);
  // A light strip along the top, made from the upper edge and the same curve 16 pixels lower.
  Within(c, cloth, Path().MoveTo({34, 34}).CubicTo({80, 18}, {120, 50}, {170, 34}).LineTo({170, 50})
                       .CubicTo({120, 66}, {80, 34}, {34, 50}).Close(), kWhite, 0.3f);
  Sticker(c, Star({102, 82}, 30, 12, 5, 0.1f), Vertical(52, 112, Hex(0xfff6b0), kGold), 3.5f);
  return Finish("clear_flag", c);
}

Sprite ClearTitle(const ArtFonts& fonts, bool japanese) {
  Canvas c(540, 180);
  const std::u32string word = japanese ? U"クリア！" : U"CLEAR!";
  float em = 120.f;
  // Scales the letters to make the word about 420 wide in either language: if it measures 560 at
  // 120, em becomes 90. The width is then measured anew for centring.
  em *= 420.f / TextWidth(fonts.bold, word, em, 4);
  const float w = TextWidth(fonts.bold, word, em, 4);
  for (Vec2 p : {Vec2{40, 50}, Vec2{500, 44}, Vec2{70, 150}, Vec2{476, 140}}) {
    Sticker(c, Star(p, 24, 10, 5, 0.2f), Vertical(p.y - 24, p.y + 24, Hex(0xfff6b0), kGold), 3);
  }
  // The last argument must match the one given to TextWidth, or the word would not sit centred on
  // x = 270, the middle of the canvas.
  const Path text = TextOutline(fonts.bold, word, em, {270 - w * 0.5f, japanese ? 128.f : 136.f}, 4);
  TitleText(c, text,
            Paint::Linear({0, 30}, {0, 140}, {{0.f, Hex(0xfff3a0)}, {0.5f, Hex(0xffa030)}, {1.f, Hex(0xe83a2a)}}), 7, 5,
            8);
  return Finish(japanese ? "clear_title_jp" : "clear_title_en", c);
}

}  // namespace

SpriteGroup ChapterClearSprites(const ArtFonts& fonts) {
  return {"chapter clear", {Map(), Flag(), ClearTitle(fonts, false), ClearTitle(fonts, true)}};
}

}  // namespace tools::art
