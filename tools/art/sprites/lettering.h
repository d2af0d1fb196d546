#pragma once

#include <string>

#include "tools/art/raster/canvas.h"
#include "tools/art/text/font.h"

namespace tools::art {

// A line of text as one outline, its pen starting at `pen` on the baseline.
Path TextOutline(const Font& font, const std::u32string& text, float em, Vec2 pen, float tracking = 0.f);
float TextWidth(const Font& font, const std::u32string& text, float em, float tracking = 0.f);

// Title lettering: a drop shadow, a thick ink rim, a white rim, then the fill.
void TitleText(Canvas& canvas, const Path& text, const Paint& fill, float ink, float rim, float shadow);

}  // namespace tools::art
