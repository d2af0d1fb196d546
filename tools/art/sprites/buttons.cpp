/*
 * Draws the buttons of the interface, each on its own canvas, and gathers them into one group. A
 * builder lays down the base first, then the symbol or word on top, and hands the canvas to Finish
 * with the name the sprite is stored under. Coordinates are canvas pixels with y growing
 * downwards, so moving a base means moving the symbol's numbers too.
 */
#include <cmath>

#include "tools/art/sprites/catalogue.h"
#include "tools/art/sprites/draw.h"
#include "tools/art/sprites/lettering.h"
#include "tools/art/sprites/style.h"
#include "tools/art/sprites/widgets.h"

namespace tools::art {
namespace {

using namespace style;

Sprite StretchButton(const std::string& name, Rgba base) {
  Canvas c(96, 96);
  PushButton(c, 4, 4, 88, 88, 26, base, 4);
  // These borders mark what a nine-slice stretch keeps at its size, so the rounded corners must
  // stay inside them.
  return Finish(name, c, {36, 34, 36, 40});
}

// The settings switch: the knob sits right and the track is green when on.
Sprite Switch(const ArtFonts& fonts, bool on) {
  Canvas c(128, 64);
  const Path track = RoundRect(4, 6, 120, 52, 26);
  Sticker(c, track, Vertical(6, 58, on ? Shade(kGreen, 0.25f) : Shade(kGrey, 0.3f), on ? Shade(kGreen, -0.2f) : kGrey), 4);
  // A dark band along the top edge makes the track look sunken; Within keeps it inside the rounded
  // ends.
  Within(c, track, RoundRect(4, 6, 120, 14, 8), kInk, 0.18f);
  const std::u32string word = on ? U"ON" : U"OFF";
  const float em = 24.f;
  const float width = TextWidth(fonts.bold, word, em);
  // The word sits on the side the knob leaves free. When on, the knob covers x from 74 to 118 and
  // the word centres on 47; when off, it covers 10 to 54 and the word centres on 81.
  const float centre = on ? 47.f : 81.f;
  c.Fill(TextOutline(fonts.bold, word, em, {centre - width * 0.5f, 41.f}), kWhite);
  const Vec2 knob{on ? 96.f : 32.f, 31.f};
  // The gradient runs over the knob's own height, 31 - 22 = 9 to 31 + 22 = 53.
  Sticker(c, Circle(knob, 22), Vertical(9, 53, kWhite, Hex(0xdfe6ee)), 4);
  Shine(c, Circle(knob, 22), {knob.x - 4, knob.y - 10}, 12, 6, 0.7f);
  return Finish(on ? "btn_on" : "btn_off", c);
}

Sprite HelpButton(const ArtFonts& fonts) {
  Canvas c(96, 96);
  RoundButton(c, {48, 48}, 42, kBlue, 4);
  const float em = 56.f;
  const float width = TextWidth(fonts.bold, U"?", em);
  // The text origin is its left end, so half the measured width is taken off to centre it: a width
  // of 30 starts at x = 33.
  TitleText(c, TextOutline(fonts.bold, U"?", em, {48 - width * 0.5f, 66}), kWhite, 2.5f, 0.f, 0.f);
  return Finish("popup_off", c);
}

Sprite CloseButton() {
  Canvas c(80, 80);
  RoundButton(c, {40, 40}, 35, kRed, 4);
  // Both bars go into one path and one Sticker call; two calls would draw the second bar's ink
  // line across the first.
  const Path cross = Path().AddPath(Capsule({27, 25}, {53, 51}, 6)).AddPath(Capsule({53, 25}, {27, 51}, 6));
  Sticker(c, cross, kWhite, 3);
  return Finish("btn_close", c);
}

Sprite NextButton() {
  Canvas c(96, 96);
  RoundButton(c, {48, 48}, 42, kOrange, 4);
  Sticker(c, RoundRect(20, 40, 34, 14, 6), kWhite, 3);
  // The head starts at x = 46 and the shaft ends at 54, so drawing the head second hides the
  // shaft's end.
  Sticker(c, Poly({{46, 24}, {76, 47}, {46, 70}}), kWhite, 3);
  return Finish("btn_next", c);
}

// The marker that more text follows: a small bouncing triangle under the dialogue.
Sprite MoreTextMarker() {
  Canvas c(40, 34);
  const Path tri = Path().MoveTo({6, 6}).LineTo({34, 6}).LineTo({20, 28}).Close();
  Sticker(c, tri, Vertical(6, 28, kGold, kOrange), 3);
  return Finish("icon_next", c);
}

Sprite PlayButton() {
  Canvas c(160, 160);
  RoundButton(c, {80, 80}, 72, kGreen, 5);
  // The corners average to x = 81.3, close to the button's centre at 80, so the triangle looks
  // centred although the middle of its box is at 90.
  Sticker(c, Poly({{64, 44}, {116, 80}, {64, 116}}), kWhite, 4);
  return Finish("btn_play", c);
}

Sprite SkipButton() {
  Canvas c(96, 96);
  RoundButton(c, {48, 48}, 42, kSeaDeep, 4);
  // The two triangles meet at x = 48 and together span 24 to 72, which centres the pair on the
  // button.
  Sticker(c, Poly({{24, 30}, {48, 48}, {24, 66}}), kWhite, 3);
  Sticker(c, Poly({{48, 30}, {72, 48}, {48, 66}}), kWhite, 3);
  return Finish("btn_skip", c);
}

// Walks round the circle and adds four corners for each tooth: root, tip, tip, root. With 8 teeth
// the step is 45 degrees, the tips lie 10.8 degrees either side of the tooth's middle and the
// roots 19.8, which leaves a gap of 5.4 degrees to the next tooth.
Path Gear(Vec2 centre, float outer, float inner, int teeth) {
  std::vector<Vec2> p;
  const float pi = 3.14159265f;
  for (int i = 0; i < teeth; ++i) {
    const float a = 2.f * pi * i / teeth;
    const float half = pi / teeth;
    for (float t : {-0.55f, -0.3f, 0.3f, 0.55f}) {
      // The inner pair of offsets, at 0.3, takes the outer radius; the pair at 0.55 takes the
      // inner one.
      const float r = std::fabs(t) < 0.4f ? outer : inner;
      p.push_back({centre.x + r * std::cos(a + t * half * 1.6f), centre.y + r * std::sin(a + t * half * 1.6f)});
    }
  }
  return Path().AddPolygon(p);
}

Sprite SettingsButton() {
  Canvas c(96, 96);
  RoundButton(c, {48, 48}, 42, kSlate, 4);
  const Path gear = Gear({48, 46}, 27, 20, 8).AddCircle({48, 46}, 9, true);
  Sticker(c, gear, Vertical(18, 74, kWhite, Hex(0xd5dde6)), 3);
  return Finish("btn_settings", c);
}

// The heads-up buttons of the island: a wooden tile with the bag or the upgrade symbol.
void HudTile(Canvas& c, Rgba base) { PushButton(c, 4, 4, 112, 112, 28, base, 4); }

Sprite BagButton() {
  Canvas c(120, 120);
  HudTile(c, kSea);
  const Path sack = Path()
                        .MoveTo({42, 46})
                        .CubicTo({22, 62}, {24, 98}, {60, 98})
                        .CubicTo({96, 98}, {98, 62}, {78, 46})
                        .Close();
  Sticker(c, sack, Vertical(46, 98, Hex(0xe0a25a), kWood), 4);
  Sticker(c, Poly({{44, 30}, {76, 30}, {68, 46}, {52, 46}}), Hex(0xe0a25a), 4);
  // The band covers y from 42 to 51 and so hides the seam at 46 where the neck meets the sack; it
  // must come after both.
  Sticker(c, RoundRect(44, 42, 32, 9, 4), kRed, 3);
  Shine(c, sack, {48, 64}, 10, 14, 0.35f);
  return Finish("btn_bag", c);
}

Sprite UpgradeButton() {
  Canvas c(120, 120);
  HudTile(c, kOrange);
  // The arrow mirrors about x = 60, the middle of the tile: the shaft runs from 46 to 74 and the
  // head from 28 to 92.
  const Path arrow = Poly({{60, 22}, {92, 58}, {74, 58}, {74, 96}, {46, 96}, {46, 58}, {28, 58}});
  Sticker(c, arrow, Vertical(22, 96, Hex(0x9cf27a), kGreen), 4);
  Shine(c, arrow, {56, 44}, 10, 14, 0.4f);
  return Finish("btn_upgrade", c);
}

}  // namespace

SpriteGroup ButtonSprites(const ArtFonts& fonts) {
  SpriteGroup g{"buttons", {}};
  g.sprites.push_back(Switch(fonts, true));
  g.sprites.push_back(Switch(fonts, false));
  g.sprites.push_back(HelpButton(fonts));
  g.sprites.push_back(CloseButton());
  g.sprites.push_back(NextButton());
  g.sprites.push_back(MoreTextMarker());
  g.sprites.push_back(PlayButton());
  g.sprites.push_back(SkipButton());
  g.sprites.push_back(SettingsButton());
  g.sprites.push_back(BagButton());
  g.sprites.push_back(UpgradeButton());
  g.sprites.push_back(StretchButton("button_green", kGreen));
  g.sprites.push_back(StretchButton("button_orange", kOrange));
  g.sprites.push_back(StretchButton("button_blue", kBlue));
  g.sprites.push_back(StretchButton("button_red", kRed));
  g.sprites.push_back(StretchButton("button_grey", kGrey));
  return g;
}

}  // namespace tools::art
