/*
 * Draws a cartoon bust from a character description, and can recolour a finished picture into a
 * dark silhouette. Shapes are given in a 100-unit square with y growing downwards, and small
 * helpers scale them to pixels just before they reach the canvas. The drawing steps share that one
 * canvas and paint over each other from back to front, so their order decides what is visible. The
 * silhouette step works on pixels alone and needs nothing but the finished sprite.
 */
#include "tools/art/sprites/portrait.h"

#include <cmath>

#include "tools/art/sprites/draw.h"
#include "tools/art/sprites/style.h"

namespace tools::art {
namespace {

using namespace style;
using Hair = Character::Hair;
using Hat = Character::Hat;

// Portraits are designed on a 100-unit square and scaled to the sprite's size.
class Portrait {
 public:
  // One unit is a hundredth of the side, so a size of 176 makes it 1.76 pixels and a shape at x =
  // 50 lands at 88.
  Portrait(const Character& who, int size) : who_(who), canvas_(size, size), unit_(size / 100.f) {}

  // Hair that falls behind the shoulders has to go down first, because body, neck and head must
  // cover it. The fringe and the hat come after the face so that they can overlap the forehead and
  // brows.
  Sprite Draw() {
    if (who_.hair_style == Hair::kLong || who_.hair_style == Hair::kWavy) BackHair();
    Body();
    Neck();
    Head();
    Face();
    FrontHair();
    Headwear();
    return Finish(who_.name, canvas_);
  }

 private:
  Path U(const Path& p) const { return p.Transformed(Affine::Scale(unit_, unit_)); }
  float W(float units) const { return units * unit_; }
  // The helpers share their names with free functions, so the call is qualified to reach the outer
  // one. Shape and line width are both scaled here; callers pass plain design units and must not
  // scale them beforehand.
  void Sticker(const Path& p, const Paint& fill, float line = 1.8f) { tools::art::Sticker(canvas_, U(p), fill, W(line)); }
  void Fill(const Path& p, const Paint& fill, float opacity = 1.f) { canvas_.Fill(U(p), fill, opacity); }
  void Stroke(const Path& p, float width, const Paint& paint, float opacity = 1.f) {
    canvas_.Stroke(U(p), W(width), paint, opacity);
  }
  // Shape and region go through the same scaling, so a detail may be drawn larger than its shape
  // and be trimmed to it.
  void Within(const Path& shape, const Path& region, const Paint& paint, float opacity = 1.f) {
    tools::art::Within(canvas_, U(shape), U(region), paint, opacity);
  }
  // Gradient ends are positions on the canvas, not on the shape, so they need the same scaling as
  // the paths. Left unscaled, a gradient from 14 to 90 would end about halfway down a 176-pixel
  // portrait.
  Paint V(float y0, float y1, Rgba top, Rgba bottom) const { return Vertical(W(y0), W(y1), top, bottom); }

  // Shared by the head itself and the shine on a bald scalp, which keeps that shine inside the
  // head if the outline is edited.
  Path HeadShape() const {
    return Path()
        .MoveTo({50, 19})
        .CubicTo({66, 19}, {74, 30}, {74, 46})
        .CubicTo({74, 62}, {64, 75}, {50, 75})
        .CubicTo({36, 75}, {26, 62}, {26, 46})
        .CubicTo({26, 30}, {34, 19}, {50, 19})
        .Close();
  }

  // The lower edge sits at 101, just past the square, so the shoulders run off the bottom of the
  // picture.
  Path TorsoShape() const {
    return Path()
        .MoveTo({6, 101})
        .CubicTo({8, 86}, {20, 79}, {40, 76})
        .LineTo({60, 76})
        .CubicTo({80, 79}, {92, 86}, {94, 101})
        .Close();
  }

  // Covers only the mass behind the head; FrontHair adds the fringe on top. Both variants start
  // and end at {50, 14}, and the wavy one differs by the bulges in its sides.
  void BackHair() {
    const Rgba dark = Shade(who_.hair, 0.2f);
    Path back;
    if (who_.hair_style == Hair::kWavy) {
      back.MoveTo({50, 14}).CubicTo({76, 14}, {84, 34}, {82, 54});
      back.CubicTo({88, 62}, {80, 70}, {86, 78}).CubicTo({90, 86}, {80, 92}, {74, 90});
      back.LineTo({26, 90}).CubicTo({20, 92}, {10, 86}, {14, 78});
      back.CubicTo({20, 70}, {12, 62}, {18, 54}).CubicTo({16, 34}, {24, 14}, {50, 14}).Close();
    } else {
      back.MoveTo({50, 14}).CubicTo({76, 14}, {82, 34}, {81, 56});
      back.CubicTo({80, 72}, {84, 84}, {80, 90}).LineTo({20, 90});
      back.CubicTo({16, 84}, {20, 72}, {19, 56}).CubicTo({18, 34}, {24, 14}, {50, 14}).Close();
    }
    Sticker(back, V(14, 90, who_.hair, dark));
  }

  // Lays down the torso in the base colour, then adds the details of one outfit. There is no
  // default case, so a new kind of clothes shows as a plain torso until it gets a case here.
  void Body() {
    const Path torso = TorsoShape();
    const Rgba base = who_.clothes_colour;
    Sticker(torso, V(76, 100, Shade(base, -0.15f), Shade(base, 0.15f)));
    switch (who_.clothes) {
      case Character::Clothes::kVest:
        Within(torso, Poly({{38, 76}, {62, 76}, {56, 101}, {44, 101}}), kWhite);
        Stroke(Poly({{38, 76}, {62, 76}, {56, 101}, {44, 101}}), 1.4f, kInk);
        // The bare neckline goes on last because it has to cover the top of the white panel and of
        // its ink line.
        Within(torso, Poly({{40, 76}, {50, 90}, {60, 76}}), who_.skin);
        Within(torso, Path().AddRoundedRect(4, 94, 92, 8, 2), who_.trim_colour);
        break;
      case Character::Clothes::kStriped:
        Within(torso, Poly({{40, 76}, {60, 76}, {50, 90}}), kWhite);
        // Gives four stripes, at 82, 88, 94 and 100. They span the full width and the torso trims
        // them, the last one to a sliver. The neckerchief follows so that it lies over them.
        for (float y = 82; y < 101; y += 6) Within(torso, Path().AddRoundedRect(0, y, 100, 3, 0), kWhite);
        Sticker(Poly({{36, 77}, {64, 77}, {50, 92}}), who_.trim_colour, 1.4f);
        Sticker(Poly({{46, 88}, {54, 88}, {56, 98}, {50, 95}, {44, 98}}), who_.trim_colour, 1.2f);
        break;
      case Character::Clothes::kCoat:
      case Character::Clothes::kDoctorCoat: {
        // Both coats share the cut and the lapel shapes. The doctor's lapels have a fixed colour,
        // while the other coat derives them from the clothes colour, so changing that colour
        // leaves the doctor's lapels as they are.
        const bool doctor = who_.clothes == Character::Clothes::kDoctorCoat;
        Within(torso, Poly({{40, 76}, {60, 76}, {54, 101}, {46, 101}}), who_.trim_colour);
        Sticker(Poly({{40, 76}, {48, 96}, {34, 101}, {28, 80}}), doctor ? Hex(0xf4f7fa) : Shade(base, 0.1f), 1.3f);
        Sticker(Poly({{60, 76}, {52, 96}, {66, 101}, {72, 80}}), doctor ? Hex(0xf4f7fa) : Shade(base, 0.1f), 1.3f);
        if (doctor) {
          Stroke(Path().MoveTo({38, 78}).CubicTo({30, 92}, {40, 98}, {46, 92}), 1.6f, Hex(0x5b6775));
          Sticker(Circle({46, 92}, 2.4f), Hex(0xc6ced8), 1.f);
          Sticker(RoundRect(66, 84, 10, 10, 2), kWhite, 1.f);
          Fill(Path().AddRoundedRect(70, 85.5f, 2, 7, 0).AddRoundedRect(67.5f, 88, 7, 2, 0), kRed);
        } else {
          for (float y : {84.f, 92.f}) Sticker(Circle({57, y}, 1.8f), kGold, 1.f);
          Stroke(Poly({{28, 80}, {34, 101}}), 1.6f, kGold);
          Stroke(Poly({{72, 80}, {66, 101}}), 1.6f, kGold);
        }
        break;
      }
      case Character::Clothes::kTee:
        Within(torso, Ellipse({50, 76}, 10, 6), who_.skin);
        Stroke(Path().MoveTo({40, 76}).CubicTo({42, 84}, {58, 84}, {60, 76}), 1.5f, kInk);
        Within(torso, Star({70, 90}, 5, 2.2f, 5, 0.f), who_.trim_colour);
        break;
      case Character::Clothes::kDress:
        Within(torso, Path().MoveTo({36, 76}).CubicTo({40, 88}, {60, 88}, {64, 76}).Close(), who_.skin);
        Stroke(Path().MoveTo({36, 77}).CubicTo({40, 89}, {60, 89}, {64, 77}), 1.5f, kInk);
        for (int i = 0; i < 5; ++i) {
          // Runs from -0.44 to 0.44 in steps of 0.22. The beads thus go from x = 40.3 to 59.7, and
          // the outer ones sit at about 81.4 against 84 in the middle, which follows the curve of
          // the neckline.
          const float t = (i - 2) * 0.22f;
          Sticker(Circle({50 + t * 22, 84 - std::fabs(t) * 6}, 1.8f), who_.trim_colour, 0.8f);
        }
        break;
    }
  }

  // Reaches from 62 to 79 so that both ends overlap: the torso starts at 76, and the head, drawn
  // next, covers down to 75. Shortening it could open a gap under the chin.
  void Neck() {
    const Path neck = Path().AddRoundedRect(43, 62, 14, 17, 4);
    Sticker(neck, who_.skin, 1.6f);
    Within(neck, Path().AddRoundedRect(40, 62, 20, 9, 0), Shade(who_.skin, 0.2f));
  }

  void Head() {
    // The ears are centred on the widest points of the head and drawn before it, so the head hides
    // their inner halves.
    for (float x : {26.f, 74.f}) Sticker(Ellipse({x, 50}, 5.5f, 7), who_.skin, 1.6f);
    const Path head = HeadShape();
    Sticker(head, V(19, 75, Shade(who_.skin, -0.08f), who_.skin), 1.8f);
    // This ellipse starts at 70 and the chin ends at 75, so clipping leaves just a thin band of
    // shading along the jaw.
    Within(head, Ellipse({50, 80}, 30, 10), Shade(who_.skin, 0.08f), 0.6f);
    if (who_.earring) Sticker(Circle({26, 58}, 2.2f), kGold, 0.9f);
  }

  // Here x is the eye's centre and side is -1 for the left of the picture or 1 for the right; it
  // also serves as a factor that mirrors offsets. A patch replaces the right eye altogether, hence
  // the early return.
  void Eye(float x, float side) {
    if (who_.eyepatch && side > 0) {
      Sticker(Ellipse({x, 49}, 7, 6.5f), Hex(0x1c1c22), 1.2f);
      Stroke(Path().MoveTo({x - 7, 46}).LineTo({27, 38}), 1.4f, Hex(0x1c1c22));
      Stroke(Path().MoveTo({x + 6, 46}).LineTo({73, 40}), 1.4f, Hex(0x1c1c22));
      return;
    }
    Sticker(Ellipse({x, 50}, 5.2f, 6.4f), kWhite, 1.5f);
    // The iris is pushed slightly outwards, to 39.4 and 60.6 for eyes at 40 and 60. The pupil uses
    // the same shift and must stay in step with it.
    Fill(Circle({x + side * 0.6f, 51}, 4.f), V(47, 55, Shade(who_.eyes, -0.2f), Shade(who_.eyes, 0.25f)));
    Fill(Circle({x + side * 0.6f, 51.4f}, 2.f), kInk);
    // The highlight's own offset is not multiplied by side, so it falls to the left in both eyes,
    // as if lit from one direction.
    Fill(Circle({x + side * 0.6f - 1.3f, 49.4f}, 1.3f), kWhite);
    if (who_.lashes) {
      Stroke(Path().MoveTo({x - 5.5f * side, 46}).LineTo({x - 7.5f * side, 44}), 1.2f, kInk);
      Stroke(Path().MoveTo({x - 3.5f * side, 44.5f}).LineTo({x - 4.5f * side, 42.2f}), 1.2f, kInk);
    }
  }

  void Face() {
    const Rgba blush = Hex(0xff7f7f);
    Fill(Ellipse({35, 60}, 5, 3), blush, 0.35f);
    Fill(Ellipse({65, 60}, 5, 3), blush, 0.35f);
    Eye(40, -1);
    Eye(60, 1);
    const Rgba brow = Shade(who_.hair, 0.35f);
    for (float side : {-1.f, 1.f}) {
      // Uses the same test as Eye, so the brow disappears on the side that has the patch.
      if (who_.eyepatch && side > 0) continue;
      const float x = 50 + side * 10;
      // Larger y is lower. An angry brow drops from 39 at its outer end to 42.5 near the nose,
      // while a calm one is almost level, at 40.5 and 41.
      const float inner = who_.angry ? 42.5f : 41.f;
      const float outer = who_.angry ? 39.f : 40.5f;
      Stroke(Path().MoveTo({x - side * 5, inner}).QuadTo({x, 39}, {x + side * 5, outer}), 2.f, brow);
    }
    Stroke(Path().MoveTo({49, 55}).QuadTo({51, 58}, {48.5f, 58.5f}), 1.3f, Shade(who_.skin, 0.45f));
    if (who_.freckles) {
      for (Vec2 p : {Vec2{33, 57}, Vec2{36, 59}, Vec2{32, 60}, Vec2{64, 57}, Vec2{67, 59}, Vec2{68, 56}}) {
        Fill(Circle(p, 0.8f), Shade(who_.skin, 0.35f));
      }
    }
    // The beard has to precede the mouth, which would otherwise be painted over, and the moustache
    // has to follow so that it rests on the upper lip.
    if (who_.beard) {
      const Path beard = Path()
                             .MoveTo({27, 52})
                             .CubicTo({28, 70}, {38, 84}, {50, 84})
                             .CubicTo({62, 84}, {72, 70}, {73, 52})
                             .CubicTo({68, 62}, {60, 64}, {50, 64})
                             .CubicTo({40, 64}, {32, 62}, {27, 52})
                             .Close();
      Sticker(beard, V(52, 84, who_.hair, Shade(who_.hair, 0.25f)), 1.5f);
    }
    Mouth();
    if (who_.moustache) {
      const Path tache = Path()
                             .MoveTo({50, 62})
                             .CubicTo({44, 59}, {38, 60}, {35, 65})
                             .CubicTo({40, 63}, {45, 64}, {50, 65})
                             .CubicTo({55, 64}, {60, 63}, {65, 65})
                             .CubicTo({62, 60}, {56, 59}, {50, 62})
                             .Close();
      Sticker(tache, Shade(who_.hair, 0.1f), 1.1f);
    }
  }

  // Open mouths are filled shapes with a clipped detail inside; closed ones are a single curved
  // line.
  void Mouth() {
    switch (who_.mouth) {
      case Character::Mouth::kGrin: {
        const Path grin = Path().MoveTo({41, 64}).QuadTo({50, 66}, {59, 64}).QuadTo({57, 72}, {50, 72}).QuadTo({43, 72}, {41, 64}).Close();
        Sticker(grin, Hex(0x8a2b2b), 1.3f);
        // The strip of teeth ends at 66.6 while the mouth goes on to 72, so the dark fill stays
        // visible below it.
        Within(grin, Path().AddRoundedRect(40, 63, 20, 3.6f, 0), kWhite);
        break;
      }
      case Character::Mouth::kSmile:
        Stroke(Path().MoveTo({44, 65}).QuadTo({50, 69.5f}, {56, 65}), 1.6f, kInk);
        break;
      case Character::Mouth::kSmirk:
        Stroke(Path().MoveTo({43, 67}).QuadTo({52, 69}, {58, 63.5f}), 1.7f, kInk);
        break;
      case Character::Mouth::kOpenSmile: {
        const Path open = Path().MoveTo({44, 64.5f}).QuadTo({50, 66}, {56, 64.5f}).QuadTo({54, 71}, {50, 71}).QuadTo({46, 71}, {44, 64.5f}).Close();
        Sticker(open, Hex(0xb3414a), 1.2f);
        Within(open, Ellipse({50, 71}, 4, 2.5f), Hex(0xff8c8c));
        break;
      }
    }
  }

  void FrontHair() {
    const Rgba h = who_.hair;
    // One gradient in fixed coordinates serves all the haired styles, so their shading lines up
    // whatever the shape of the fringe.
    const Paint paint = V(14, 50, Shade(h, -0.15f), Shade(h, 0.12f));
    switch (who_.hair_style) {
      case Hair::kSpiky: {
        std::vector<Vec2> p{{25, 50}, {22, 36}};
        const int spikes = 7;
        for (int i = 0; i <= spikes * 2; ++i) {
          // With y pointing down, angles from 3.3 to 6.12 radians sweep over the top of the head
          // from left to right. Even steps are tips at radius 38 and odd ones notches at 27. The
          // 15 points therefore hold eight tips, the first near {12.5, 36.5} and the last near
          // {87.5, 36.3}.
          const float a = 3.3f + (6.12f - 3.3f) * i / (spikes * 2);
          const float r = i % 2 == 0 ? 38.f : 27.f;
          p.push_back({50 + r * std::cos(a), 42 + r * std::sin(a) * 0.92f});
        }
        // These points run back from right to left and form the jagged fringe. Their order
        // matters: they continue from the last tip and finish beside the starting point, so the
        // outline does not cross itself.
        for (Vec2 q : {Vec2{78, 36}, Vec2{75, 50}, Vec2{71, 40}, Vec2{65, 35}, Vec2{61, 41}, Vec2{55, 33},
                       Vec2{49, 40}, Vec2{43, 33}, Vec2{38, 41}, Vec2{32, 36}, Vec2{29, 44}}) {
          p.push_back(q);
        }
        Sticker(Path().AddPolygon(p), paint);
        break;
      }
      case Hair::kShort: {
        const Path cap = Path()
                             .MoveTo({25, 46})
                             .CubicTo({24, 24}, {36, 16}, {50, 16})
                             .CubicTo({64, 16}, {76, 24}, {75, 46})
                             .LineTo({71, 38})
                             .CubicTo({62, 32}, {40, 31}, {29, 38})
                             .Close();
        Sticker(cap, paint);
        break;
      }
      case Hair::kLong:
      // Long and wavy hair share this fringe and differ only in what BackHair drew.
      case Hair::kWavy: {
        const Path bangs = Path()
                               .MoveTo({22, 58})
                               .CubicTo({18, 30}, {32, 14}, {52, 15})
                               .CubicTo({70, 16}, {82, 30}, {78, 58})
                               .CubicTo({74, 46}, {72, 40}, {68, 34})
                               .CubicTo({60, 42}, {48, 42}, {42, 34})
                               .CubicTo({38, 42}, {32, 44}, {26, 56})
                               .Close();
        Sticker(bangs, paint);
        Within(bangs, Ellipse({40, 22}, 10, 3), kWhite, 0.3f);
        break;
      }
      case Hair::kSlick: {
        const Path slick = Path()
                               .MoveTo({25, 46})
                               .CubicTo({22, 24}, {36, 14}, {52, 14})
                               .CubicTo({68, 14}, {78, 24}, {75, 46})
                               .CubicTo({72, 36}, {66, 30}, {58, 28})
                               .CubicTo({48, 30}, {36, 32}, {29, 40})
                               .Close();
        Sticker(slick, paint);
        Stroke(Path().MoveTo({36, 22}).QuadTo({50, 18}, {66, 22}), 1.6f, kWhite, 0.45f);
        break;
      }
      case Hair::kSwept: {
        const Path swept = Path()
                               .MoveTo({25, 48})
                               .CubicTo({22, 24}, {38, 14}, {54, 15})
                               .CubicTo({72, 16}, {80, 30}, {76, 48})
                               .CubicTo({72, 40}, {68, 36}, {64, 34})
                               .CubicTo({58, 42}, {46, 44}, {34, 46})
                               .CubicTo({40, 40}, {42, 36}, {40, 32})
                               .CubicTo({34, 36}, {30, 40}, {25, 48})
                               .Close();
        Sticker(swept, paint);
        break;
      }
      case Hair::kBald:
        Within(HeadShape(), Ellipse({42, 24}, 9, 4), kWhite, 0.35f);
        break;
    }
  }

  // Comes last so that hats cover the hair. The doctor's cap and the goggles use fixed colours and
  // ignore the hat colour.
  void Headwear() {
    const Rgba c = who_.hat_colour;
    switch (who_.hat) {
      case Hat::kNone:
        break;
      case Hat::kHeadband: {
        const Path band = Path().MoveTo({25, 38}).CubicTo({38, 30}, {62, 30}, {75, 38}).LineTo({75, 44}).CubicTo({62, 36}, {38, 36}, {25, 44}).Close();
        Sticker(band, V(30, 44, Shade(c, -0.15f), c), 1.5f);
        Sticker(Poly({{74, 40}, {88, 34}, {86, 42}}), Shade(c, 0.1f), 1.3f);
        Sticker(Poly({{74, 41}, {86, 48}, {80, 52}}), Shade(c, 0.2f), 1.3f);
        // The knot is drawn after the two tails to hide where they meet the band.
        Sticker(Circle({75, 41}, 3), c, 1.2f);
        break;
      }
      case Hat::kSailorCap: {
        const Path top = Path().MoveTo({24, 30}).CubicTo({28, 12}, {72, 12}, {76, 30}).Close();
        // Crown, band and pompom are turned by the same angle about the same point, so the cap
        // tilts as one piece. The pivot is in design units because the turn happens before
        // scaling.
        Sticker(top.Transformed(Affine::RotateAbout(-0.1f, 50, 26)), V(12, 30, kWhite, Hex(0xdfe6ee)));
        Sticker(RoundRect(25, 26, 50, 8, 3).Transformed(Affine::RotateAbout(-0.1f, 50, 26)), c, 1.5f);
        Sticker(Circle({50, 15}, 2.6f).Transformed(Affine::RotateAbout(-0.1f, 50, 26)), kRed, 1.1f);
        break;
      }
      case Hat::kTricorn: {
        const Path hat = Path()
                             .MoveTo({12, 30})
                             .CubicTo({24, 34}, {36, 30}, {50, 34})
                             .CubicTo({64, 30}, {76, 34}, {88, 30})
                             .CubicTo({84, 18}, {72, 8}, {60, 10})
                             .CubicTo({56, 2}, {44, 2}, {40, 10})
                             .CubicTo({28, 8}, {16, 18}, {12, 30})
                             .Close();
        Sticker(hat, V(2, 34, Shade(c, -0.3f), c));
        Stroke(Path().MoveTo({14, 29}).CubicTo({26, 33}, {36, 29}, {50, 33}).CubicTo({64, 29}, {74, 33}, {86, 29}), 1.6f, kGold);
        Sticker(Circle({50, 20}, 5.5f), kWhite, 1.1f);
        Fill(Circle({48, 19.5f}, 1.3f), kInk);
        Fill(Circle({52, 19.5f}, 1.3f), kInk);
        Stroke(Path().MoveTo({43, 27}).LineTo({57, 31}), 1.6f, kWhite);
        Stroke(Path().MoveTo({57, 27}).LineTo({43, 31}), 1.6f, kWhite);
        break;
      }
      case Hat::kDoctorCap: {
        const Path cap = Path().MoveTo({34, 24}).CubicTo({36, 12}, {64, 12}, {66, 24}).CubicTo({56, 21}, {44, 21}, {34, 24}).Close();
        Sticker(cap, V(12, 24, kWhite, Hex(0xe2e8ee)), 1.4f);
        Fill(Path().AddRoundedRect(48.6f, 14, 2.8f, 7.5f, 0.5f).AddRoundedRect(46, 16.4f, 8, 2.8f, 0.5f), kRed);
        break;
      }
      case Hat::kGoggles: {
        Sticker(Path().MoveTo({25, 33}).CubicTo({38, 26}, {62, 26}, {75, 33}).LineTo({75, 37}).CubicTo({62, 30}, {38, 30}, {25, 37}).Close(), Hex(0x5a4030), 1.2f);
        // The lenses share their x positions with the eyes but sit at 29, up on the forehead, and
        // they cover the strap drawn before them.
        for (float x : {40.f, 60.f}) {
          Sticker(Circle({x, 29}, 7), kGold, 1.5f);
          Fill(Circle({x, 29}, 4.6f), V(24, 34, Hex(0xb8f0ff), Hex(0x3aa8d8)));
          Fill(Circle({x - 1.6f, 27.4f}, 1.4f), kWhite, 0.8f);
        }
        break;
      }
      case Hat::kFlower: {
        for (int i = 0; i < 5; ++i) {
          // The step is a fifth of a full turn in radians, which spaces five petals evenly.
          // Neighbours overlap, and the gold centre drawn afterwards covers the middle.
          const float a = i * 1.2566f;
          Sticker(Circle({74 + 5.5f * std::cos(a), 28 + 5.5f * std::sin(a)}, 4.8f), c, 1.2f);
        }
        Sticker(Circle({74, 28}, 3), kGold, 1.f);
        break;
      }
    }
  }

  // Held by reference, so the character must outlive this object. DrawPortrait meets this by
  // drawing within the same expression that builds it.
  const Character& who_;
  Canvas canvas_;
  float unit_;
};

}  // namespace

Sprite DrawPortrait(const Character& who, int size) { return Portrait(who, size).Draw(); }

// Replaces just the first three bytes of each pixel and leaves the rest as it was in the portrait,
// so the figure keeps its shape. Brightness is read from the source picture, never from pixels
// already recoloured.
Sprite Silhouette(const std::string& name, const Sprite& portrait) {
  Sprite out{name, portrait.image, {}};
  const Image& in = portrait.image;
  for (int y = 0; y < in.height; ++y) {
    // Goes from 0 in the top row to just under 1 in the last, 175/176 for a height of 176. An
    // image with no rows never gets to the division.
    const float t = static_cast<float>(y) / in.height;
    const Rgba c = Mix(Hex(0x4c5d78), Hex(0x1f2838), t);
    for (int x = 0; x < in.width; ++x) {
      std::uint8_t* p = out.image.At(x, y);
      // The ink lines stay darker than the fill, so eyes, hair and collar still read.
      const float ink = 1.f - (in.At(x, y)[0] + in.At(x, y)[1] + in.At(x, y)[2]) / (3.f * 255.f);
      // The limit is an average channel value below about 76. A grey of 60 gives 0.76 and counts
      // as ink; one of 150 gives 0.41 and takes the plain row colour. Very dark hair or cloth
      // passes the test as well.
      const Rgba shade = ink > 0.7f ? Shade(c, 0.35f) : c;
      p[0] = static_cast<std::uint8_t>(std::lround(shade.r * 255.f));
      p[1] = static_cast<std::uint8_t>(std::lround(shade.g * 255.f));
      p[2] = static_cast<std::uint8_t>(std::lround(shade.b * 255.f));
    }
  }
  return out;
}

}  // namespace tools::art
