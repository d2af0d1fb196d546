/*
 * Converts between UTF-8 bytes and code points, one character at a time, and tells which code
 * points a label can draw. The functions share no state: a caller keeps the read position and
 * passes it back in for the next character.
 */
#include "tools/glyphs/utf8.h"

namespace tools::glyphs {

bool NextCharacter(std::string_view text, std::size_t& at, char32_t& code) {
  // End of text also gives false, so a caller tells it from malformed input by comparing `at` with
  // the size.
  if (at >= text.size()) return false;
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    code = lead;
    ++at;
    return true;
  } else if ((lead & 0xe0) == 0xc0) {
    length = 2;
    value = lead & 0x1f;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3;
    value = lead & 0x0f;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4;
    value = lead & 0x07;
  } else {
    // A stray continuation byte (0x80 to 0xbf) or a lead of 0xf8 and above ends here.
    return false;
  }
  if (at + length > text.size()) return false;
  for (int i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xc0) != 0x80) return false;
    value = (value << 6) | (next & 0x3f);
  }
  // Indexed by sequence length, to refuse overlong forms: 0xc0 0xaf decodes to 0x2f, below the
  // two-byte minimum 0x80.
  static const char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return false;
  code = value;
  at += length;
  return true;
}

std::string Utf8(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
  } else if (code < 0x10000) {
    // For example, 0x20ac becomes 0xe2 0x82 0xac.
    out.push_back(static_cast<char>(0xe0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
  }
  return out;
}

bool IsDrawnCharacter(char32_t code) {
  // Space (0x20) and no-break space (0xa0) pass as drawn.
  if (code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0)) return false;
  if (code >= 0xd800 && code <= 0xdfff) return false;
  return code != 0xfeff && code <= 0x10ffff;
}

}  // namespace tools::glyphs
