/*
 * Draws the small symbols of the interface: coin, stats, lock, settings and the tutorial's hand
 * and arrow. Closed shapes mostly get their ink line from Sticker. Open lines are stroked twice
 * instead, first wide in ink and then narrower in colour, so that an ink edge remains on both
 * sides. Each builder paints from back to front, and the group keeps the order of the list at the
 * end.
 */
#include <cmath>

#include "tools/art/sprites/catalogue.h"
#include "tools/art/sprites/draw.h"
#include "tools/art/sprites/style.h"

namespace tools::art {
namespace {

using namespace style;

Sprite Coin() {
  Canvas c(64, 64);
  const Path rim = Circle({32, 32}, 28);
  Sticker(c, rim, Vertical(4, 60, Hex(0xffe27a), kGoldDark), 3.5f);
  const Path face = Circle({32, 32}, 20);
  // The stroke comes before the fill, which covers its inner half and leaves a thin dark line
  // around the face.
  c.Stroke(face, 3, Hex(0xc77a0c));
  c.Fill(face, Vertical(12, 52, Hex(0xffd54a), Hex(0xf3a81e)));
  Sticker(c, Star({32, 33}, 12, 5.5f, 5, 0.f), Vertical(20, 45, Hex(0xfff6c2), Hex(0xffd54a)), 2.5f);
  Shine(c, rim, {24, 18}, 12, 6, 0.5f);
  return Finish("icon_coin", c);
}

Sprite HeartIcon() {
  Canvas c(64, 64);
  const Path heart = Heart({32, 34}, 26);
  // The gradient fits the heart's extent: its tip lies at 34 + 0.9 * 26 = 57.4.
  Sticker(c, heart, Vertical(8, 58, Hex(0xff7a7a), Hex(0xd9263a)), 3.5f);
  Shine(c, heart, {20, 22}, 8, 5, 0.6f);
  return Finish("icon_hp", c);
}

Sprite SwordIcon() {
  Canvas c(64, 64);
  // The sword is laid out upright around x = 32, and every part is then turned by 45 degrees about
  // the canvas centre. A new part needs the same turn, or it will stand apart from the rest.
  const Affine turn = Affine::RotateAbout(0.785398f, 32, 32);
  const Path blade = Poly({{28, 40}, {28, 10}, {32, 3}, {36, 10}, {36, 40}}).Transformed(turn);
  // The paint is not turned with the blade, so its two ends are given in final canvas coordinates.
  Sticker(c, blade, Paint::Linear({20, 20}, {44, 44}, {{0.f, kWhite}, {1.f, Hex(0xa9b8c8)}}), 3);
  Sticker(c, RoundRect(18, 39, 28, 7, 3.5f).Transformed(turn), kGold, 3);
  Sticker(c, RoundRect(29, 45, 6, 12, 3).Transformed(turn), kWoodDark, 3);
  // A circle looks the same when turned, so only its centre goes through the transform.
  Sticker(c, Circle(turn.Apply({32, 59}), 4.5f), kGold, 2.5f);
  return Finish("icon_attack", c);
}

Sprite ShieldIcon() {
  Canvas c(64, 64);
  const Path shield = Path()
                          .MoveTo({32, 5})
                          .CubicTo({42, 11}, {50, 12}, {56, 12})
                          .CubicTo({56, 36}, {48, 52}, {32, 60})
                          .CubicTo({16, 52}, {8, 36}, {8, 12})
                          .CubicTo({14, 12}, {22, 11}, {32, 5})
                          .Close();
  Sticker(c, shield, Vertical(5, 60, Hex(0x7cc4ff), kSeaDeep), 3.5f);
  // A smaller shield inside the first, filled with faint white to give the look of a raised rim.
  const Path inner = Path()
                         .MoveTo({32, 12})
                         .CubicTo({38, 16}, {44, 17}, {48, 17})
                         .CubicTo({48, 34}, {42, 45}, {32, 51})
                         .Close();
  c.Fill(inner, kWhite, 0.3f);
  Sticker(c, Star({32, 31}, 9, 4, 5, 0.f), kGold, 2.5f);
  return Finish("icon_defence", c);
}

Sprite Padlock() {
  Canvas c(64, 64);
  // The shackle is an open line: 13 of ink under 6 of grey leaves 3.5 on each side, the same as
  // the body's outline. Its ends at y = 30 disappear under the body, which starts at 27 and is
  // drawn afterwards.
  c.Stroke(Path().MoveTo({20, 30}).LineTo({20, 20}).CubicTo({20, 6}, {44, 6}, {44, 20}).LineTo({44, 30}), 13, kInk);
  c.Stroke(Path().MoveTo({20, 30}).LineTo({20, 20}).CubicTo({20, 6}, {44, 6}, {44, 20}).LineTo({44, 30}), 6,
           Hex(0xc6ced8));
  const Path body = RoundRect(10, 27, 44, 32, 8);
  Sticker(c, body, Vertical(27, 59, kGold, kGoldDark), 3.5f);
  Sticker(c, Path().AddCircle({32, 40}, 5).AddPolygon({{29, 42}, {35, 42}, {34, 51}, {30, 51}}), kInk, 0.5f);
  Shine(c, body, {24, 32}, 10, 4, 0.5f);
  return Finish("icon_lock", c);
}

// The price ring of a lock, lit by the arc that is still to pay; the track shows the rest.
Sprite LockRing(bool lit) {
  constexpr float kSize = 160.f, kOuter = 75.f, kInner = 57.f;
  const Vec2 c{kSize / 2, kSize / 2};
  Canvas canvas(static_cast<int>(kSize), static_cast<int>(kSize));
  // Both versions use the same radii and canvas, so the lit ring lies exactly over the track. The
  // inner circle is the hole.
  const Path ring = Path().AddCircle(c, kOuter).AddCircle(c, kInner, true);
  if (lit) {
    Sticker(canvas, ring, kGold, 3);
    // A bright line along the middle of the band, at radius (75 + 57) / 2 = 66.
    canvas.Stroke(Circle(c, (kOuter + kInner) / 2), 5, Hex(0xfff3a8));
  } else {
    canvas.Fill(ring, Hex(0x1b2330, 0.45f));
    canvas.Stroke(Circle(c, kOuter), 3, kWhite, 0.5f);
    canvas.Stroke(Circle(c, kInner), 3, kWhite, 0.5f);
  }
  return Finish(lit ? "lock_ring" : "lock_ring_track", canvas);
}

Sprite MusicIcon() {
  Canvas c(64, 64);
  // Heads, stems and beam form one path, so the ink line runs around the whole note. Each head is
  // tilted about its own centre, which keeps it in place at the foot of its stem.
  const Path note = Path()
                        .AddPath(Ellipse({18, 48}, 9, 7).Transformed(Affine::RotateAbout(-0.35f, 18, 48)))
                        .AddPath(Ellipse({46, 42}, 9, 7).Transformed(Affine::RotateAbout(-0.35f, 46, 42)))
                        .AddPolygon({{23, 48}, {23, 14}, {55, 6}, {55, 42}, {51, 42}, {51, 16}, {27, 22}, {27, 48}});
  Sticker(c, note, kWhite, 3.5f);
  return Finish("icon_music", c);
}

Sprite SoundIcon() {
  Canvas c(64, 64);
  Sticker(c, Poly({{6, 24}, {18, 24}, {32, 10}, {32, 54}, {18, 40}, {6, 40}}), kWhite, 3.5f);
  for (float r : {12.f, 22.f}) {
    // Starts and ends at 0.7 r from the centre on both axes, and the control point at 1.35 r pulls
    // the middle out to about 1.025 r, close to an arc of radius r. For r = 12 the middle is at x
    // = 44.3.
    const Path wave = Path().MoveTo({32 + r * 0.7f, 32 - r * 0.7f}).QuadTo({32 + r * 1.35f, 32}, {32 + r * 0.7f, 32 + r * 0.7f});
    c.Stroke(wave, 10, kInk);
    c.Stroke(wave, 4, kWhite);
  }
  return Finish("icon_sound", c);
}

Sprite VibrateIcon() {
  Canvas c(64, 64);
  Sticker(c, RoundRect(20, 6, 24, 52, 6), kWhite, 3.5f);
  c.Fill(RoundRect(24, 12, 16, 36, 2), kSea);
  for (float side : {-1.f, 1.f}) {
    // The sign mirrors the zigzag: it starts at x = 12 on the left and 52 on the right, and its
    // corners point 5 pixels away from the phone.
    const float x = 32 + side * 20;
    const Path zig = Path().MoveTo({x, 18}).LineTo({x + side * 5, 25}).LineTo({x, 32}).LineTo({x + side * 5, 39}).LineTo({x, 46});
    c.Stroke(zig, 9, kInk);
    c.Stroke(zig, 3.5f, kWhite);
  }
  return Finish("icon_vibrate", c);
}

// The tutorial's pointing hand; its fingertip is at the top left.
Sprite TutorialHand() {
  Canvas c(128, 128);
  // The tip of the finger peaks at about (38, 10.5). Code that points the hand at something has to
  // offset by that spot, so changing this curve shifts where it points.
  const Path hand = Path()
                        .MoveTo({30, 18})
                        .CubicTo({30, 8}, {46, 8}, {46, 18})
                        .LineTo({46, 50})
                        .CubicTo({50, 42}, {62, 42}, {64, 52})
                        .CubicTo({68, 46}, {80, 46}, {82, 56})
                        .CubicTo({86, 50}, {98, 52}, {98, 62})
                        .LineTo({98, 88})
                        .CubicTo({98, 108}, {86, 120}, {66, 120})
                        .LineTo({56, 120})
                        .CubicTo({44, 120}, {36, 112}, {28, 100})
                        .LineTo({12, 74})
                        .CubicTo({6, 64}, {18, 56}, {26, 64})
                        .LineTo({30, 70})
                        .Close();
  Sticker(c, hand, Vertical(10, 120, kWhite, Hex(0xe4ebf2)), 5);
  for (float x : {64.f, 82.f}) c.Stroke(Path().MoveTo({x, 54}).LineTo({x, 72}), 3.5f, kInk, 0.7f);
  c.Stroke(Path().MoveTo({46, 52}).LineTo({46, 72}), 3.5f, kInk, 0.7f);
  // The cuff comes last because it covers the lower edge of the palm.
  Sticker(c, RoundRect(50, 104, 40, 16, 6), kSea, 4);
  return Finish("tutorial_hand", c);
}

// One repeat of the tutorial's arrow band: it tiles top to bottom and points up.
Sprite TutorialArrow() {
  Canvas c(64, 64);
  // The chevron takes y from 8 to 50 of the 64, so stacked repeats show a gap of 22 between one
  // and the next, less the outline. Changing the canvas height changes that spacing.
  const Path chevron = Poly({{32, 8}, {58, 34}, {58, 50}, {32, 26}, {6, 50}, {6, 34}});
  Sticker(c, chevron, Vertical(8, 50, kWhite, Hex(0xfff0a0)), 4);
  return Finish("tutorial_arrow", c);
}

}  // namespace

SpriteGroup InterfaceIconSprites() {
  return {"interface icons",
          {Coin(), HeartIcon(), SwordIcon(), ShieldIcon(), Padlock(), LockRing(true), LockRing(false), MusicIcon(),
           SoundIcon(), VibrateIcon(), TutorialHand(), TutorialArrow()}};
}

}  // namespace tools::art
