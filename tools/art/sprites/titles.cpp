/*
 * Paints the title sprites: an English and a Japanese logo, a picture card, and the card's words
 * in both languages. Each builder makes its own fixed-size Canvas, paints it from back to front,
 * since later calls cover earlier ones, and hands it to Finish with the sprite's name. Text is
 * turned into outlines first, so lettering is painted as ordinary paths. TitleSprites runs the
 * builders and returns the results as one group.
 */
#include <algorithm>
#include <cmath>

#include "tools/art/sprites/catalogue.h"
#include "tools/art/sprites/draw.h"
#include "tools/art/sprites/lettering.h"
#include "tools/art/sprites/style.h"

namespace tools::art {
namespace {

using namespace style;

// Letters that bob along a gentle wave, centred on `centre_x`, fitted into `width`.
Path WavyLine(const Font& font, const std::u32string& text, float width, float centre_x, float baseline,
              float amplitude, float tracking) {
  // The text is measured at a trial em of 100, then the em is scaled by the ratio to the wanted
  // width: without tracking, text 400 wide at em 100 gets em 125 for a width of 500.
  float em = 100.f;
  em *= width / TextWidth(font, text, em, tracking);
  // Measured again at the final em, because the tracking is not scaled along with it and half of
  // `width` could leave the line off centre.
  float x = centre_x - TextWidth(font, text, em, tracking) * 0.5f;
  Path out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::u32string one(1, text[i]);
    // The phase grows by 0.9 radians per letter, so one full wave spans about seven letters. Each
    // letter moves up or down as a whole and is not turned.
    const float y = baseline + amplitude * std::sin(static_cast<float>(i) * 0.9f);
    out.AddPath(TextOutline(font, one, em, {x, y}));
    x += TextWidth(font, one, em) + tracking;
  }
  return out;
}

// `top` and `bottom` are canvas heights, not fractions, so callers pass roughly the span of their
// lettering; otherwise only part of the ramp would show on the letters.
Paint GoldLetters(float top, float bottom) {
  return Paint::Linear({0, top}, {0, bottom}, {{0.f, Hex(0xfffbd0)}, {0.45f, Hex(0xffd84a)}, {1.f, Hex(0xf08a14)}});
}

// The sea is one closed shape, inset 16 from both sides, so a single ink line runs round the
// crests and the sagging bottom edge.
void Waves(Canvas& c, float y, float width) {
  Path sea;
  sea.MoveTo({16, y + 30});
  sea.LineTo({16, y});
  const int crests = 7;
  const float step = (width - 32) / crests;
  for (int i = 0; i < crests; ++i) {
    const float x = 16 + i * step;
    // Both control points sit 14 above the ends, so the curve peaks at three quarters of that,
    // 10.5 above y. Each crest ends where the next begins, which leaves a sharp trough between
    // them.
    sea.CubicTo({x + step * 0.3f, y - 14}, {x + step * 0.7f, y - 14}, {x + step, y});
  }
  sea.LineTo({width - 16, y + 30});
  sea.CubicTo({width * 0.6f, y + 40}, {width * 0.4f, y + 40}, {16, y + 30});
  sea.Close();
  Sticker(c, sea, Vertical(y - 14, y + 40, Hex(0x5fd0ff), kSeaDeep), 5);
  for (int i = 0; i < crests; ++i) {
    const float x = 16 + i * step;
    c.Stroke(Path().MoveTo({x + step * 0.25f, y - 4}).CubicTo({x + step * 0.4f, y - 10}, {x + step * 0.6f, y - 10},
                                                              {x + step * 0.75f, y - 4}),
             4, kWhite, 0.85f);
  }
}

// The lighthouse's beam fanning out behind the name.
void Beams(Canvas& c, Vec2 from, float reach) {
  // Seven wedges, each 0.2 radians wide, start 0.42 apart, leaving gaps of 0.22. They sweep from
  // -2.7 to 0.02 radians; y grows downwards, so negative angles point up.
  for (int i = 0; i < 7; ++i) {
    const float a = -2.7f + i * 0.42f;
    const float b = a + 0.2f;
    c.Fill(Poly({from, {from.x + reach * std::cos(a), from.y + reach * std::sin(a)},
                 {from.x + reach * std::cos(b), from.y + reach * std::sin(b)}}),
           Hex(0xfff6b0, 0.55f));
  }
}

Sprite EnglishLogo(const ArtFonts& fonts) {
  Canvas c(560, 230);
  Beams(c, {280, 200}, 260);
  Waves(c, 172, 560);
  const Path name = WavyLine(fonts.bold, U"Harborlight", 500, 280, 150, 7, 2);
  TitleText(c, name, GoldLetters(50, 160), 7, 5, 8);
  // A faint sheen over the upper part of the letters, added after them so that it lies on the
  // gold. Its lower edge slants from y 110 on the left to 96 on the right.
  Within(c, name, Poly({{0, 0}, {560, 0}, {560, 96}, {0, 110}}), kWhite, 0.25f);
  return Finish("title_title_en", c);
}

Sprite JapaneseLogo(const ArtFonts& fonts) {
  Canvas c(560, 230);
  Beams(c, {280, 200}, 260);
  Waves(c, 176, 560);
  const Path name = WavyLine(fonts.bold, U"ハーバーライト", 500, 280, 132, 6, 0);
  TitleText(c, name, GoldLetters(40, 140), 7, 5, 8);
  const std::u32string sub = U"HARBORLIGHT";
  const float em = 30.f;
  const float w = TextWidth(fonts.bold, sub, em, 6);
  // 280 is the middle of the 560 canvas. The tracking of 6 must match the one given to TextWidth
  // above, or the line would not be centred.
  const Path subtitle = TextOutline(fonts.bold, sub, em, {280 - w * 0.5f, 205}, 6);
  TitleText(c, subtitle, kWhite, 4, 0, 0);
  return Finish("title_title_jp", c);
}

// The card of the notice that closes the chapter: the ship sailing off towards the next one.
// Its words are separate sprites, one per language, laid over the sky on the right.
Sprite ComingSoonCard() {
  Canvas c(460, 300);
  const Path card = RoundRect(6, 6, 448, 288, 36);
  Sticker(c, card, Vertical(6, 294, Hex(0xd08443), kWoodDark), 5);
  const Path field = RoundRect(22, 22, 416, 256, 24);
  c.Stroke(field, 5, kInk, 0.8f);
  c.Fill(field, Vertical(22, 278, Hex(0xbfeaff), Hex(0x4fb4ec)));
  // The ellipse is wider than the field and dips below it, so only its upper arc, topping out at y
  // 218, shows as a curved sea.
  Within(c, field, Ellipse({230, 290}, 270, 72), kSeaDeep, 0.8f);
  Within(c, field, Circle({370, 64}, 30), Hex(0xfff3a0));
  // The ship is layered as hull, mast, two sails and pennant. Its shapes stay at or left of x 170,
  // which keeps the right side free for the words.
  const Path hull = Path().MoveTo({70, 196}).LineTo({170, 196}).CubicTo({160, 222}, {90, 222}, {70, 196}).Close();
  Sticker(c, hull, Vertical(196, 220, kWood, kWoodDark), 4);
  Sticker(c, RoundRect(116, 120, 6, 78, 3), kWoodDark, 3);
  Sticker(c, Path().MoveTo({124, 126}).CubicTo({150, 140}, {154, 170}, {124, 186}).Close(), kWhite, 3.5f);
  Sticker(c, Path().MoveTo({114, 134}).CubicTo({94, 150}, {92, 172}, {114, 184}).Close(), Hex(0xf2f2f2), 3.5f);
  Sticker(c, Poly({{122, 110}, {142, 116}, {122, 122}}), kRed, 2.5f);
  return Finish("coming_soon", c);
}

Sprite ComingSoonWords(const ArtFonts& fonts, bool japanese) {
  constexpr float kWidth = 260.f, kHeight = 130.f, kCentre = kWidth / 2;
  Canvas c(static_cast<int>(kWidth), static_cast<int>(kHeight));
  const std::u32string head = japanese ? U"近日公開" : U"Coming Soon";
  const std::u32string foot = japanese ? U"つづく…" : U"To be continued...";
  float head_em = 64.f;
  // Shrinks the heading only when it is wider than 236, the canvas less 24. Text 295 wide at em 64
  // gets 64 * 236 / 295 = 51.2, while shorter text stays at 64.
  head_em = std::min(head_em, head_em * (kWidth - 24) / TextWidth(fonts.bold, head, head_em));
  const float hw = TextWidth(fonts.bold, head, head_em);
  // The gradient covers one em above the baseline at y 70, so it follows the heading when that has
  // been shrunk.
  TitleText(c, TextOutline(fonts.bold, head, head_em, {kCentre - hw * 0.5f, 70.f}), GoldLetters(70 - head_em, 70),
            5, 3.5f, 5);
  float foot_em = 28.f;
  foot_em = std::min(foot_em, foot_em * (kWidth - 24) / TextWidth(fonts.bold, foot, foot_em));
  const float fw = TextWidth(fonts.bold, foot, foot_em);
  TitleText(c, TextOutline(fonts.bold, foot, foot_em, {kCentre - fw * 0.5f, 116}), kWhite, 3.5f, 0, 0);
  return Finish(japanese ? "coming_soon_jp" : "coming_soon_en", c);
}

}  // namespace

SpriteGroup TitleSprites(const ArtFonts& fonts) {
  return {"titles",
          {EnglishLogo(fonts), JapaneseLogo(fonts), ComingSoonCard(), ComingSoonWords(fonts, false),
           ComingSoonWords(fonts, true)}};
}

}  // namespace tools::art
