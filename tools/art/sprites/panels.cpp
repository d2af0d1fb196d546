#include "tools/art/sprites/catalogue.h"
#include "tools/art/sprites/draw.h"
#include "tools/art/sprites/style.h"

namespace tools::art {
namespace {

using namespace style;

// The window frame: a wooden rim with gold rivets around a parchment field.
Sprite Window() {
  Canvas c(128, 128);
  const Path rim = RoundRect(4, 4, 120, 120, 30);
  Sticker(c, rim, Vertical(4, 124, Hex(0xd08443), kWoodDark), 4);
  Within(c, rim, RoundRect(4, 4, 120, 30, 26), kWhite, 0.18f);
  const Path field = RoundRect(17, 17, 94, 94, 18);
  c.Stroke(field, 5, kInk, 0.85f);
  c.Fill(field, Vertical(17, 111, kCream, kParchment));
  Within(c, field, RoundRect(17, 17, 94, 10, 6), kWoodDark, 0.18f);
  for (Vec2 p : {Vec2{11, 11}, Vec2{117, 11}, Vec2{11, 117}, Vec2{117, 117}}) {
    Sticker(c, Circle(p, 4.5f), kGold, 2);
  }
  return Finish("panel", c, {44, 44, 44, 44});
}

// A recessed area inside a window: lists, detail boxes, text fields.
Sprite Inset() {
  Canvas c(64, 64);
  const Path box = RoundRect(2, 2, 60, 60, 16);
  c.Fill(box, Hex(0xeacb91));
  Within(c, box, RoundRect(2, 2, 60, 8, 6), kWoodDark, 0.22f);
  c.Stroke(box, 2.5f, kWoodDark, 0.55f);
  return Finish("panel_inner", c, {22, 22, 22, 22});
}

// The title ribbon over a window; it stretches sideways only.
Sprite Ribbon() {
  Canvas c(160, 72);
  Sticker(c, Poly({{4, 22}, {32, 22}, {32, 66}, {4, 66}, {16, 44}}), kRedDark, 4);
  Sticker(c, Poly({{156, 22}, {128, 22}, {128, 66}, {156, 66}, {144, 44}}), kRedDark, 4);
  const Path band = RoundRect(20, 8, 120, 50, 10);
  Sticker(c, band, Vertical(8, 58, Hex(0xff6a55), kRed), 4);
  Within(c, band, RoundRect(20, 8, 120, 16, 8), kWhite, 0.25f);
  return Finish("panel_ribbon", c, {44, 0, 44, 0});
}

// The story's dialogue box: white paper in a thick sea-blue border.
Sprite DialogueBox() {
  Canvas c(128, 128);
  const Path outer = RoundRect(4, 4, 120, 120, 28);
  Sticker(c, outer, Vertical(4, 124, Hex(0x56c1f5), kSeaDeep), 4);
  const Path paper = RoundRect(14, 14, 100, 100, 18);
  c.Stroke(paper, 4, kInk, 0.6f);
  c.Fill(paper, Vertical(14, 114, kWhite, Hex(0xf1f7fb)));
  return Finish("dialogue_box", c, {40, 40, 40, 40});
}

Sprite NamePlate() {
  Canvas c(96, 68);
  const Path plate = RoundRect(4, 4, 88, 60, 24);
  Sticker(c, plate, Vertical(4, 64, Hex(0xffdb6e), kGoldDark), 4);
  Within(c, plate, RoundRect(4, 4, 88, 20, 14), kWhite, 0.3f);
  return Finish("name_plate", c, {32, 30, 32, 30});
}

// The bag's slot behind each item icon.
Sprite ItemSlot() {
  Canvas c(112, 112);
  const Path slot = RoundRect(4, 4, 104, 104, 24);
  Sticker(c, slot, Vertical(4, 108, kCream, Hex(0xf2d9a4)), 4);
  c.Stroke(RoundRect(11, 11, 90, 90, 18), 3, kWood, 0.5f);
  return Finish("frame_slot", c, {36, 36, 36, 36});
}

// The frame around a portrait in the upgrade window; the picture shows through the middle.
Sprite PortraitFrame() {
  Canvas c(128, 128);
  const Path ring = Path().AddRoundedRect(4, 4, 120, 120, 26).AddRoundedRect(16, 16, 96, 96, 16, true);
  Sticker(c, ring, Vertical(4, 124, Hex(0xffe08a), kGoldDark), 4);
  c.Stroke(RoundRect(16, 16, 96, 96, 16), 3, kInk, 0.8f);
  return Finish("frame_portrait", c, {40, 40, 40, 40});
}

Sprite PortraitBack() {
  Canvas c(128, 128);
  const Path box = RoundRect(2, 2, 124, 124, 20);
  c.Fill(box, Vertical(2, 126, Hex(0xbfeaff), Hex(0x6cbcec)));
  return Finish("portrait_back", c, {32, 32, 32, 32});
}

Sprite BarBack() {
  Canvas c(64, 28);
  Sticker(c, RoundRect(3, 3, 58, 22, 11), Hex(0x2b1c12, 0.85f), 3);
  return Finish("bar_back", c, {14, 0, 14, 0});
}

// Tinted at run time: white so that any colour multiplies through.
Sprite BarFill() {
  Canvas c(60, 20);
  c.Fill(RoundRect(0, 0, 60, 20, 10), kWhite);
  return Finish("bar_fill", c, {10, 0, 10, 0});
}

Sprite WhitePixel() {
  Canvas c(4, 4);
  c.Fill(Poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), kWhite);
  return Finish("white", c);
}

// Laid over a button the player cannot use.
Sprite LockCover() {
  Canvas c(96, 96);
  c.Fill(RoundRect(2, 2, 92, 92, 26), Hex(0x1b1f2a, 0.6f));
  return Finish("lock_cover", c, {34, 34, 34, 34});
}

}  // namespace

SpriteGroup PanelSprites() {
  return {"panels and frames",
          {Window(), Inset(), Ribbon(), DialogueBox(), NamePlate(), ItemSlot(), PortraitFrame(), PortraitBack(),
           BarBack(), BarFill(), WhitePixel(), LockCover()}};
}

}  // namespace tools::art
