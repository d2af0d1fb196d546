#pragma once

#include <string>

#include "tools/glyphs/glyph_atlas.h"

namespace tools::glyphs {

// The metrics file that goes with the atlas picture `image_name`:
// {"font", "image", "width", "height", "em", "distance_field": {"spread", "edge"},
//  "ascent", "descent", "line_gap", "line_height",
//  "glyphs": [{"code", "char", "x", "y", "w", "h", "x_offset", "y_offset", "advance"}, ...],
//  "kerning": [[first code, second code, adjust], ...]}
// Glyphs are sorted by code and kerning pairs by (first, second).
std::string GlyphAtlasJson(const GlyphAtlas& atlas, const std::string& image_name);

// Reads the metrics back (the picture is not loaded); false with a reason when the file is
// damaged or misses a field.
bool ParseGlyphAtlasJson(const std::string& text, GlyphAtlas& atlas, std::string& image_name, std::string& error);

}  // namespace tools::glyphs
