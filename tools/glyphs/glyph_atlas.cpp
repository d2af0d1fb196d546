/*
 * Looks up glyphs and kerning by binary search, so both lists must be sorted, by code and by
 * (first, second); a pair not listed gives 0.
 */
#include "tools/glyphs/glyph_atlas.h"

#include <algorithm>

namespace tools::glyphs {

// The result points into `glyphs`, so adding to or clearing that vector can leave it dangling.
const AtlasGlyph* GlyphAtlas::Find(char32_t code) const {
  const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                   [](const AtlasGlyph& g, char32_t c) { return g.code < c; });
  return it != glyphs.end() && it->code == code ? &*it : nullptr;
}

float GlyphAtlas::Kerning(char32_t first, char32_t second) const {
  const auto it = std::lower_bound(kerning.begin(), kerning.end(), std::make_pair(first, second),
                                   [](const KerningPair& k, const std::pair<char32_t, char32_t>& p) {
                                     return std::make_pair(k.first, k.second) < p;
                                   });
  return it != kerning.end() && it->first == first && it->second == second ? it->adjust : 0.f;
}

}  // namespace tools::glyphs
