/*
 * Turns a store value into one text record and back: a type letter, a colon, then the value as
 * text. Strings pass through an escaper that leaves valid UTF-8 readable and writes other bytes,
 * along with percent signs, NULs, tabs and line breaks, as percent codes. Reading is strict, and a
 * record that breaks the format yields nullopt rather than a guessed value.
 */
#include "engine/store/store_record.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace hl {
namespace {

// Length of the well-formed UTF-8 sequence at `i`, or 0. Encoded surrogates are not
// well formed: the browser's strings could not hold them as they are.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto at = [&](std::size_t j) { return static_cast<unsigned char>(text[j]); };
  const unsigned char lead = at(i);
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The narrowed second-byte ranges bar overlong forms after E0 and F0, surrogates after ED, and
    // code points past U+10FFFF after F4.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the continuation bytes are read, since a sequence cut off by the end of the
  // text would index past it.
  if (i + length > text.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (std::size_t j = 2; j < length; ++j) {
    if (at(i + j) < 0x80 || at(i + j) > 0xBF) return 0;
  }
  return length;
}

// Lowercase digits give -1, because the escaper writes uppercase only.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Keeps out the leading spaces and plus sign that strtoll and strtof would accept.
bool IsNumberStart(char c) { return c == '-' || (c >= '0' && c <= '9'); }

}  // namespace

std::string EscapeStoreText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = Utf8Length(bytes, i);
    // A malformed sequence is escaped one byte at a time, so a lone E2 82 becomes %E2%82 and
    // scanning resumes at the very next byte.
    if (length == 0 || c == '%' || c == '\0' || c == '\t' || c == '\n' || c == '\r') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      text += escaped;
      ++i;
    } else {
      text.append(bytes.substr(i, length));
      i += length;
    }
  }
  return text;
}

std::optional<std::string> UnescapeStoreText(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // Accepts only the spelling the escaper would produce: %41 decodes to A, which escapes to plain
  // A, so it is refused. Each byte string thus has exactly one text form.
  if (EscapeStoreText(bytes) != text) return std::nullopt;
  return bytes;
}

std::string StoreRecord(const StoreValue& value) {
  if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    // Nine significant digits bring every float back exactly.
    char text[32];
    std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(*f));
    return text;
  }
  return "s:" + EscapeStoreText(std::get<std::string>(value));
}

std::optional<StoreValue> ParseStoreRecord(const std::string& record) {
  if (record.size() < 2 || record[1] != ':') return std::nullopt;
  const std::string body = record.substr(2);
  const char* start = body.c_str();
  char* end = nullptr;
  switch (record[0]) {
    case 'i': {
      if (body.empty() || !IsNumberStart(body[0])) return std::nullopt;
      // The conversion sets errno only on failure, so a stale value would reject a good number.
      errno = 0;
      const long long value = std::strtoll(start, &end, 10);
      // Parsing wide lets 2147483648 be refused here instead of wrapping when narrowed to int.
      if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return std::nullopt;
      return StoreValue(static_cast<int>(value));
    }
    case 'f': {
      if (body.empty() || !IsNumberStart(body[0])) return std::nullopt;
      errno = 0;
      const float value = std::strtof(start, &end);
      if (errno != 0 || *end != '\0' || !std::isfinite(value)) return std::nullopt;
      return StoreValue(value);
    }
    case 's': {
      std::optional<std::string> text = UnescapeStoreText(body);
      if (!text) return std::nullopt;
      return StoreValue(std::move(*text));
    }
    default: return std::nullopt;
  }
}

}  // namespace hl
