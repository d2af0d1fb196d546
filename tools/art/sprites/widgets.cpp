/*
 * Paints raised buttons in three layers: a dark outlined body, a gradient face that leaves a strip
 * of the body showing below, and a pale highlight near the top.
 */
#include "tools/art/sprites/widgets.h"

#include <algorithm>

#include "tools/art/sprites/draw.h"
#include "tools/art/sprites/style.h"

namespace tools::art {

void PushButton(Canvas& canvas, float x, float y, float w, float h, float radius, Rgba base, float outline) {
  // A tenth of the height but at least 4: a height of 60 gives 6, a height of 30 gives 4.
  const float lip = std::max(4.f, h * 0.1f);
  const Path body = RoundRect(x, y, w, h, radius);
  Sticker(canvas, body, Shade(base, 0.38f), outline);
  const Path face = RoundRect(x, y, w, h - lip, radius);
  canvas.Fill(face, Vertical(y, y + h - lip, Shade(base, -0.28f), base));
  Within(canvas, face, RoundRect(x + radius * 0.45f, y + h * 0.07f, w - radius * 0.9f, (h - lip) * 0.38f, radius * 0.6f),
         style::kWhite, 0.32f);
}

void RoundButton(Canvas& canvas, Vec2 c, float r, Rgba base, float outline) {
  const float lip = std::max(3.f, r * 0.12f);
  const Path body = Circle(c, r);
  Sticker(canvas, body, Shade(base, 0.38f), outline);
  // Moving the centre up and shrinking the vertical radius by half the lip each keeps the top at
  // c.y - r and puts the bottom at c.y + r - lip.
  const Path face = Ellipse({c.x, c.y - lip * 0.5f}, r, r - lip * 0.5f);
  canvas.Fill(face, Vertical(c.y - r, c.y + r, Shade(base, -0.3f), base));
  Shine(canvas, face, {c.x, c.y - r * 0.52f}, r * 0.7f, r * 0.36f, 0.32f);
}

}  // namespace tools::art
