/*
 * Turns UTF-8 bytes into code points, and sets code points into a box as positioned glyph
 * rectangles. LayoutText works in passes: it splits the text at newlines, breaks each paragraph
 * greedily into lines, may break it again narrower to fill a short last line, then counts the
 * lines that fit, aligns the block and places the glyphs. Breaking, measuring and placing share
 * one advance function, so their widths agree. Lines are index ranges into the caller's text,
 * which is only read.
 */
#include "engine/ui/ui_text.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace hl {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Kana, CJK ideographs and the full- and half-width forms. Hangul syllables, from U+AC00, fall
// outside and wrap like Latin words.
bool IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Characters that may not begin a line: small kana, the long-vowel and repeat marks,
// closing brackets and punctuation (Japanese line-breaking rules, and the Latin marks alike).
bool IsClosing(char32_t c) {
  static constexpr char32_t kClosing[] = {
      U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ゕ', U'ゖ', U'ァ', U'ィ', U'ゥ',
      U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ', U'ー', U'々', U'〻', U'ゝ', U'ゞ', U'ヽ',
      U'ヾ', U'」', U'』', U'）', U'］', U'｝', U'〕', U'〉', U'》', U'】', U'〙', U'〗', U'〟', U'’', U'”',
      U'、', U'。', U'，', U'．', U'！', U'？', U'・', U'：', U'；', U'…', U'‥', U'～', U'!', U'?', U'.',
      U',', U')', U']', U'}', U':', U';'};
  return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

// Characters that may not end a line: opening brackets and quotes.
bool IsOpening(char32_t c) {
  static constexpr char32_t kOpening[] = {U'「', U'『', U'（', U'［', U'｛', U'〔', U'〈', U'《', U'【',
                                          U'〘', U'〖', U'〝', U'‘', U'“', U'(', U'[', U'{'};
  return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

// The bans come first and win over the wide test: あ before 。 may not break, あ before い may. Two
// Latin letters give false; breakParagraph handles spaces itself.
bool CanBreakBetween(char32_t left, char32_t right) {
  if (IsClosing(right) || IsOpening(left)) return false;
  return IsWide(left) || IsWide(right);
}

// The placeholder of a character the atlas lacks, at em size.
constexpr float kMissingAdvance = 0.6f;
constexpr float kMissingHeight = 0.7f;

// A half-open range [begin, end) of indices into the text. An empty paragraph gives begin == end
// and still counts as a line.
struct Line {
  std::size_t begin = 0, end = 0;
  float width = 0.f;
};

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text yields one U+FFFD and ends the decoding.
    if (i + static_cast<std::size_t>(length) > text.size()) {
      out.push_back(kReplacement);
      break;
    }
    bool good = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        good = false;
        break;
      }
      // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042, which is あ.
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length: the least code that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!good || code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out.push_back(kReplacement);
      // Only the lead byte is skipped, so a valid character right after a broken sequence is still
      // read.
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

TextLayout LayoutText(const GlyphAtlas& atlas, std::u32string_view text, const UiTextStyle& style, Vec2 boxSize) {
  TextLayout layout;
  if (text.empty()) return layout;
  const float size = std::max(style.fontSize, 0.f);
  const float scale = size / atlas.em;
  // Both metrics test lineHeight, so they come from the atlas together or fall back together. With
  // em 50 and size 25 the fallback gives a line height of 35 and an ascent of 27.5.
  const float lineHeight = (atlas.lineHeight > 0.f ? atlas.lineHeight : atlas.em * 1.4f) * scale;
  const float ascent = (atlas.lineHeight > 0.f ? atlas.ascent : atlas.em * 1.1f) * scale;

  // The pen's step from character i to the next, kerning with the following character included.
  auto advance = [&](std::size_t i) {
    const char32_t c = text[i];
    const AtlasGlyph* glyph = atlas.Find(c);
    float a = glyph ? glyph->advance * scale : kMissingAdvance * size;
    if (i + 1 < text.size()) a += atlas.Kerning(c, text[i + 1]) * scale;
    return a;
  };

  // Breaks text[begin, end) into lines no wider than `width` (when wrapping).
  auto breakParagraph = [&](std::size_t begin, std::size_t end, float width) {
    std::vector<Line> out;
    std::size_t start = begin;
    while (true) {
      float x = 0.f;
      std::size_t lastBreak = std::u32string_view::npos;
      std::size_t cut = end;
      for (std::size_t i = start; i < end; ++i) {
        const float a = advance(i);
        // The i > start test leaves at least one character on each line, so the outer loop moves
        // on even in a box narrower than a glyph. A space never starts a new line, and 0.01
        // absorbs rounding.
        if (style.wrap && i > start && text[i] != U' ' && x + a > width + 0.01f) {
          // Without a break point on this line the word is cut before the character that does not
          // fit.
          cut = lastBreak != std::u32string_view::npos && lastBreak > start ? lastBreak : i;
          break;
        }
        x += a;
        if (text[i] == U' ')
          lastBreak = i + 1;
        else if (i + 1 < end && CanBreakBetween(text[i], text[i + 1]))
          lastBreak = i + 1;
      }
      Line line{start, cut, 0.f};
      // Spaces at a wrapped line's end take no room.
      std::size_t visibleEnd = cut;
      if (cut < end)
        while (visibleEnd > start && text[visibleEnd - 1] == U' ') --visibleEnd;
      line.end = visibleEnd;
      for (std::size_t i = start; i < visibleEnd; ++i) line.width += advance(i);
      out.push_back(line);
      if (cut >= end) break;
      start = cut;
      while (start < end && text[start] == U' ') ++start;
      if (start >= end) break;
    }
    return out;
  };

  // A last line of one or two characters broken off between East Asian characters ("た。"
  // alone) reads as a fault: narrow the paragraph so the lines before give it more, as far as
  // that costs no extra line. Lines broken at a space are left alone, so English revealed
  // word by word does not jump about as it is typed.
  auto strandedCount = [&](const std::vector<Line>& lines) -> std::size_t {
    // 3 means nothing to mend: the caller acts only on counts below 3.
    if (lines.size() < 2) return 3;
    const Line& last = lines.back();
    if (!IsWide(text[last.begin - 1]) && !IsWide(text[last.begin])) return 3;
    std::size_t shown = 0;
    for (std::size_t i = last.begin; i < last.end; ++i)
      if (text[i] != U' ') ++shown;
    return shown;
  };

  std::vector<Line> lines;
  const float width = boxSize.x;
  std::size_t paragraph = 0;
  // The <= lets a text that ends in a newline produce its empty last line.
  while (paragraph <= text.size()) {
    std::size_t paragraphEnd = text.find(U'\n', paragraph);
    if (paragraphEnd == std::u32string_view::npos) paragraphEnd = text.size();
    std::vector<Line> broken = breakParagraph(paragraph, paragraphEnd, width);
    if (style.wrap && strandedCount(broken) < 3) {
      float widest = 0.f;
      for (const Line& line : broken) widest = std::max(widest, line.width);
      std::size_t best = strandedCount(broken);
      // Steps down half an em at a time from the widest line. Eleven kana 24 wide in a box of 240
      // break 10 + 1; 228 gives 9 + 2, 216 the same, and 204 gives 8 + 3, which ends the search.
      // At size 0 the widths are 0 too, so the loop does not run.
      for (float narrower = widest - 0.5f * size; narrower > 0.5f * widest && best < 3; narrower -= 0.5f * size) {
        std::vector<Line> retry = breakParagraph(paragraph, paragraphEnd, narrower);
        if (retry.size() > broken.size()) break;
        if (const std::size_t count = strandedCount(retry); count > best) {
          best = count;
          broken = std::move(retry);
        }
      }
    }
    lines.insert(lines.end(), broken.begin(), broken.end());
    paragraph = paragraphEnd + 1;
  }

  // Lines that fit the box's height, when clipping.
  std::size_t shown = lines.size();
  // n lines need n heights and n - 1 spacings: at height 30 and spacing 5, a box 100 high shows
  // three lines.
  if (style.clip) {
    shown = 0;
    while (shown < lines.size() &&
           lineHeight * static_cast<float>(shown + 1) + style.lineSpacing * static_cast<float>(shown) <=
               boxSize.y + 0.01f)
      ++shown;
  }
  layout.lines = static_cast<int>(shown);
  float widest = 0.f;
  for (std::size_t l = 0; l < shown; ++l) widest = std::max(widest, lines[l].width);
  const float height =
      shown == 0 ? 0.f : lineHeight * static_cast<float>(shown) + style.lineSpacing * static_cast<float>(shown - 1);
  layout.printedSize = {widest, height};

  float top = 0.f;
  // y points up, so moving down is negative: a block 40 high in a box of 100 starts at -30.
  if (style.vAlign == UiVAlign::Middle) top = -(boxSize.y - height) * 0.5f;
  if (style.vAlign == UiVAlign::Bottom) top = -(boxSize.y - height);

  for (std::size_t l = 0; l < shown; ++l) {
    const Line& line = lines[l];
    float x = 0.f;
    if (style.hAlign == UiHAlign::Center) x = (boxSize.x - line.width) * 0.5f;
    if (style.hAlign == UiHAlign::Right) x = boxSize.x - line.width;
    const float baseline = top - static_cast<float>(l) * (lineHeight + style.lineSpacing) - ascent;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const char32_t c = text[i];
      const float a = advance(i);
      const float pen = x;
      PlacedGlyph placed;
      placed.code = c;
      if (const AtlasGlyph* glyph = atlas.Find(c)) {
        placed.glyph = glyph;
        // yOffset runs downward from the baseline to the picture's top, so a glyph standing on the
        // baseline has a negative one: offset -30 and height 30 put min.y at the baseline.
        placed.min = {x + glyph->xOffset * scale, baseline - (glyph->yOffset + static_cast<float>(glyph->height)) * scale};
        placed.max = {placed.min.x + static_cast<float>(glyph->width) * scale, baseline - glyph->yOffset * scale};
      } else {
        placed.missing = true;
        placed.min = {x + size * 0.05f, baseline};
        placed.max = {x + a - size * 0.05f, baseline + kMissingHeight * size};
        if (std::find(layout.missing.begin(), layout.missing.end(), c) == layout.missing.end())
          layout.missing.push_back(c);
      }
      x += a;
      // Blank characters have moved the pen already but add no glyph, so glyphs can be shorter
      // than the text.
      const bool empty = placed.glyph && (placed.glyph->width == 0 || placed.glyph->height == 0);
      if (empty || c == U' ') continue;
      // Clipping drops whole characters by their pen cell and never trims a picture. A missing
      // character dropped here is already listed in layout.missing.
      if (style.clip && (pen + a > boxSize.x + 0.01f || pen < -0.01f)) continue;
      layout.glyphs.push_back(placed);
    }
  }
  return layout;
}

}  // namespace hl
