/*
 * Draws the item icons, six foods and two materials, on canvases of one size. Each builder paints
 * from back to front: parts that should look tucked behind come first, then the body, then
 * highlights and details. Bodies get the shared outline width, while smaller parts get a thinner
 * line. Round foods use a radial paint whose centre sits up and to the left, in keeping with their
 * highlights.
 */
#include <cmath>

#include "tools/art/sprites/catalogue.h"
#include "tools/art/sprites/draw.h"
#include "tools/art/sprites/style.h"

namespace tools::art {
namespace {

using namespace style;
// The coordinates in the builders are written for this size and do not scale with it, so a new
// value only changes the room around the drawings.
constexpr int kSize = 112;
constexpr float kLine = 4.f;

Sprite Tomato() {
  Canvas c(kSize, kSize);
  const Path body = Path()
                        .MoveTo({56, 34})
                        .CubicTo({84, 28}, {100, 46}, {98, 66})
                        .CubicTo({96, 90}, {76, 100}, {56, 100})
                        .CubicTo({36, 100}, {16, 90}, {14, 66})
                        .CubicTo({12, 46}, {28, 28}, {56, 34})
                        .Close();
  Sticker(c, body, Paint::Radial({46, 52}, 60, {{0.f, Hex(0xff6b4f)}, {1.f, Hex(0xc41f1a)}}), kLine);
  Shine(c, body, {38, 52}, 10, 14, 0.45f);
  // The leaves are a five-pointed star, turned a little so that they look less regular. They cover
  // the top of the body, and the stem follows to cover their middle.
  Sticker(c, Star({56, 36}, 22, 8, 5, 0.3f), Vertical(20, 50, Hex(0x7ee05a), kGreenDark), 3);
  Sticker(c, Capsule({56, 34}, {60, 16}, 3.5f), kGreenDark, 3);
  return Finish("icon_food_1", c);
}

Sprite Corn() {
  Canvas c(kSize, kSize);
  // The cob and its kernels are laid out upright and share this tilt of 0.6 radians about the
  // canvas centre.
  const Affine tilt = Affine::RotateAbout(0.6f, 56, 56);
  const Path cob = Ellipse({56, 50}, 20, 40).Transformed(tilt);
  Sticker(c, cob, Paint::Linear({36, 40}, {76, 60}, {{0.f, Hex(0xffe867)}, {1.f, Hex(0xf2a81d)}}), kLine);
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 4; ++col) {
      // Odd rows move 2 pixels to the right so that the kernels do not line up in straight
      // columns. Row 3, column 2 lies at (63, 43.5) before the tilt.
      const Vec2 p = tilt.Apply({42.f + col * 9.5f + (row % 2) * 2.f, 18.f + row * 8.5f});
      // The grid is a rectangle and the cob an ellipse, so kernels near the corners reach past the
      // edge; Within cuts them off there.
      Within(c, cob, Circle(p, 3.2f), Hex(0xfff6b0), 0.85f);
    }
  }
  const Path husk_left = Path()
                             .MoveTo({30, 102})
                             .CubicTo({18, 84}, {22, 62}, {36, 52})
                             .CubicTo({40, 70}, {50, 84}, {62, 92})
                             .CubicTo({50, 98}, {40, 102}, {30, 102})
                             .Close();
  const Path husk_right = Path()
                              .MoveTo({34, 104})
                              .CubicTo({54, 104}, {74, 96}, {86, 78})
                              .CubicTo({70, 80}, {56, 84}, {46, 84})
                              .CubicTo({40, 92}, {36, 98}, {34, 104})
                              .Close();
  // The husks come after the kernels to wrap the lower end of the cob, the right one in front of
  // the left.
  Sticker(c, husk_left, Vertical(52, 102, Hex(0x8ee35f), kGreenDark), 3.5f);
  Sticker(c, husk_right, Vertical(78, 104, Hex(0x9dea6e), kGreen), 3.5f);
  return Finish("icon_food_2", c);
}

Sprite ChickenMeat() {
  Canvas c(kSize, kSize);
  // The shaft and both knobs share one path and one outline. The bone is drawn first, so the meat
  // hides the shaft's upper end.
  const Path bone = Path()
                        .AddPath(Capsule({36, 76}, {22, 90}, 6))
                        .AddCircle({17, 86}, 8)
                        .AddCircle({26, 96}, 8);
  Sticker(c, bone, Vertical(78, 104, kWhite, Hex(0xe6dccb)), 3.5f);
  const Path meat = Path()
                        .MoveTo({38, 82})
                        .CubicTo({26, 64}, {34, 24}, {66, 18})
                        .CubicTo({92, 14}, {104, 40}, {94, 60})
                        .CubicTo({84, 78}, {58, 88}, {38, 82})
                        .Close();
  Sticker(c, meat, Paint::Radial({60, 38}, 60, {{0.f, Hex(0xf6b454)}, {0.6f, Hex(0xd9792b)}, {1.f, Hex(0xa9501c)}}),
          kLine);
  Shine(c, meat, {62, 34}, 16, 9, 0.45f);
  return Finish("icon_food_3", c);
}

Sprite Pork() {
  Canvas c(kSize, kSize);
  const Path slab = Path()
                        .MoveTo({18, 52})
                        .CubicTo({20, 28}, {58, 18}, {80, 26})
                        .CubicTo({100, 34}, {104, 60}, {92, 76})
                        .CubicTo({80, 94}, {42, 98}, {26, 84})
                        .CubicTo({18, 76}, {16, 64}, {18, 52})
                        .Close();
  Sticker(c, slab, Hex(0xfff0e8), kLine);
  // The lean part follows the slab's outline at a distance, leaving a pale rim of fat. It has no
  // ink line, so the two read as one piece.
  const Path lean = Path()
                        .MoveTo({28, 54})
                        .CubicTo({30, 36}, {58, 30}, {76, 36})
                        .CubicTo({92, 42}, {92, 62}, {84, 72})
                        .CubicTo({74, 84}, {46, 86}, {34, 76})
                        .CubicTo({28, 70}, {27, 62}, {28, 54})
                        .Close();
  c.Fill(lean, Paint::Radial({50, 46}, 50, {{0.f, Hex(0xff9db0)}, {1.f, Hex(0xe0536f)}}));
  // Two pale streaks of marbling; the bone is drawn after them and covers them where they meet.
  c.Stroke(Path().MoveTo({40, 50}).CubicTo({52, 56}, {62, 48}, {74, 56}), 3, Hex(0xffe2e8), 0.9f);
  c.Stroke(Path().MoveTo({44, 68}).CubicTo({54, 62}, {64, 72}, {76, 64}), 3, Hex(0xffe2e8), 0.9f);
  Sticker(c, Circle({62, 58}, 7), Vertical(51, 65, kWhite, Hex(0xe6dccb)), 3);
  // Clipped to the slab and not to the lean part, so the highlight runs across the rim as well.
  Shine(c, slab, {44, 36}, 14, 6, 0.5f);
  return Finish("icon_food_4", c);
}

Sprite Apple() {
  Canvas c(kSize, kSize);
  // The top dips to (56, 38), where the stem is rooted, and the bottom rises slightly between x =
  // 46 and 66 to suggest the apple's base.
  const Path body = Path()
                        .MoveTo({56, 38})
                        .CubicTo({70, 26}, {98, 30}, {98, 60})
                        .CubicTo({98, 86}, {78, 102}, {66, 100})
                        .CubicTo({60, 99}, {52, 99}, {46, 100})
                        .CubicTo({34, 102}, {14, 86}, {14, 60})
                        .CubicTo({14, 30}, {42, 26}, {56, 38})
                        .Close();
  Sticker(c, body, Paint::Radial({44, 52}, 64, {{0.f, Hex(0xff8a6a)}, {0.55f, Hex(0xf0403a)}, {1.f, Hex(0xb3202a)}}),
          kLine);
  Shine(c, body, {36, 54}, 8, 14, 0.5f);
  Sticker(c, Capsule({56, 38}, {52, 18}, 3.5f), kWoodDark, 3);
  const Path leaf = Path().MoveTo({58, 26}).CubicTo({64, 10}, {84, 10}, {88, 16}).CubicTo({80, 28}, {66, 30}, {58, 26}).Close();
  Sticker(c, leaf, Vertical(10, 30, Hex(0x8ee35f), kGreenDark), 3);
  return Finish("icon_food_5", c);
}

Sprite Fish() {
  Canvas c(kSize, kSize);
  // Tail and fin go down before the body, which covers where they join: the tail starts at x = 76,
  // while the body reaches to 84.
  const Path tail = Poly({{76, 56}, {104, 34}, {98, 56}, {104, 78}});
  Sticker(c, tail, Vertical(34, 78, Hex(0x6fd0ff), kSeaDeep), kLine);
  const Path fin = Path().MoveTo({40, 36}).CubicTo({48, 20}, {64, 22}, {68, 36}).Close();
  Sticker(c, fin, Hex(0x4aa8e8), 3.5f);
  const Path body = Path()
                        .MoveTo({10, 58})
                        .CubicTo({20, 30}, {64, 24}, {84, 56})
                        .CubicTo({64, 88}, {20, 86}, {10, 58})
                        .Close();
  Sticker(c, body, Vertical(30, 84, Hex(0x63c4ff), Hex(0x2b7fd0)), kLine);
  // The pale belly is a wide ellipse that reaches below the fish; only its part inside the body is
  // painted.
  Within(c, body, Ellipse({44, 76}, 38, 12), Hex(0xe8f6ff), 0.85f);
  c.Stroke(Path().MoveTo({56, 42}).CubicTo({62, 52}, {62, 62}, {56, 72}), 3, kInk, 0.6f);
  Sticker(c, Circle({28, 54}, 6.5f), kWhite, 2.5f);
  c.Fill(Circle({29, 54}, 3.5f), kInk);
  Shine(c, body, {40, 42}, 14, 5, 0.45f);
  return Finish("icon_food_6", c);
}

// Draws a log from a to b with the sawn face at b. The shading runs straight down from a's height
// and ignores the slope, so it suits logs that lie nearly level.
void Log(Canvas& c, Vec2 a, Vec2 b, float r) {
  const Vec2 d = b - a;
  const float angle = std::atan2(d.y, d.x);
  Sticker(c, Capsule(a, b, r), Vertical(a.y - r, a.y + r, Hex(0xc98444), Hex(0x87461d)), kLine);
  const Affine end = Affine::Rotate(angle).Then(Affine::Translate(b.x, b.y));
  // The face is narrow along the log and full width across it, as a round cut looks from the side:
  // 8.25 by 15 for r = 15. It is shaped at the origin, then turned to the log's angle and moved to
  // b.
  const Path face = Ellipse({0, 0}, r * 0.55f, r).Transformed(end);
  Sticker(c, face, Hex(0xf3cf8c), 3);
  c.Stroke(Ellipse({0, 0}, r * 0.3f, r * 0.58f).Transformed(end), 2.5f, Hex(0xb77a3a));
}

Sprite Wood() {
  Canvas c(kSize, kSize);
  Log(c, {20, 78}, {84, 82}, 15);
  // Drawn second, so the upper log rests in front of the lower one. The two slope in opposite
  // directions, by 4 pixels each.
  Log(c, {28, 48}, {92, 44}, 15);
  const Path leaf = Path().MoveTo({40, 30}).CubicTo({40, 16}, {54, 12}, {60, 14}).CubicTo({58, 26}, {50, 32}, {40, 30}).Close();
  Sticker(c, leaf, Vertical(12, 32, Hex(0x8ee35f), kGreenDark), 3);
  return Finish("icon_material_1", c);
}

Sprite Ore() {
  Canvas c(kSize, kSize);
  const Path rock = Path()
                        .MoveTo({10, 92})
                        .LineTo({20, 62})
                        .LineTo({40, 52})
                        .LineTo({70, 54})
                        .LineTo({92, 64})
                        .LineTo({102, 92})
                        .Close();
  // The rock goes first, because the crystals have their feet inside its outline and must stand in
  // front of it.
  Sticker(c, rock, Vertical(52, 92, Hex(0xa9b1bd), Hex(0x646e7c)), kLine);
  // Builds a five-cornered shard on the middle of its foot. The shoulders sit at 70% of the height
  // and take 60% of the lean, while the tip takes all of it. The first shard, with foot (36, 74),
  // height 40, width 10 and lean -6, has its tip at (30, 34) and its shoulders at y = 46, x = 22.4
  // and 42.4.
  auto crystal = [&](Vec2 base, float h, float w, float lean, Rgba light, Rgba dark) {
    const Vec2 tip{base.x + lean, base.y - h};
    const Path shard = Poly({{base.x - w, base.y}, {base.x - w + lean * 0.6f, base.y - h * 0.7f}, tip,
                             {base.x + w + lean * 0.6f, base.y - h * 0.7f}, {base.x + w, base.y}});
    Sticker(c, shard, Paint::Linear({base.x - w, 0}, {base.x + w, 0}, {{0.f, light}, {1.f, dark}}), 3.5f);
    // Lightens the left side, from the tip down to the middle of the foot, so that the shard shows
    // two facets.
    Within(c, shard, Poly({{base.x - w, base.y}, {base.x - w + lean * 0.6f, base.y - h * 0.7f}, tip, {base.x, base.y}}),
           kWhite, 0.3f);
  };
  crystal({36, 74}, 40, 10, -6, Hex(0xa0f0ff), Hex(0x2fa0d8));
  crystal({70, 76}, 56, 12, 4, Hex(0xd1b6ff), Hex(0x7a4fd6));
  // The short shard comes last to stand in front of the two taller ones and fill the space between
  // them.
  crystal({54, 80}, 30, 9, 0, Hex(0xa0f0ff), Hex(0x2fa0d8));
  return Finish("icon_material_2", c);
}

}  // namespace

SpriteGroup ItemIconSprites() {
  return {"item icons", {Tomato(), Corn(), ChickenMeat(), Pork(), Apple(), Fish(), Wood(), Ore()}};
}

}  // namespace tools::art
