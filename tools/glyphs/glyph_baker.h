#pragma once

#include <string>
#include <vector>

#include "tools/art/text/font.h"
#include "tools/glyphs/glyph_atlas.h"
#include "tools/glyphs/text_sources.h"

namespace tools::glyphs {

struct BakeSettings {
  float em = 32.f;
  float spread = 4.f;
};

// Bakes one distance-field glyph per character of `characters`. Fails, listing each character
// the font cannot draw with the place it is used, when any is missing.
bool BakeGlyphAtlas(const tools::art::Font& font, const CharacterSet& characters, const BakeSettings& settings,
                    GlyphAtlas& atlas, std::vector<std::string>& errors);

// "U+30AB 'カ'"
std::string NameCharacter(char32_t code);

}  // namespace tools::glyphs
