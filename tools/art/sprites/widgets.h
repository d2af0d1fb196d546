#pragma once

#include "tools/art/raster/canvas.h"

namespace tools::art {

// A raised, glossy button face of the given colour: a darker lip below, a highlight above.
void PushButton(Canvas& canvas, float x, float y, float w, float h, float radius, Rgba base, float outline);
void RoundButton(Canvas& canvas, Vec2 c, float r, Rgba base, float outline);

}  // namespace tools::art
