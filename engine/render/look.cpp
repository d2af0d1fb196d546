/*
 * Reads the one-line text form of a look part into a LookPart. ParseLookPart splits the text into
 * words, matches the first against the shape table, takes up to three leading numbers as the size,
 * then loops over the placement, rotation and colour words. The first problem ends the parse with
 * a reason and no part, so callers never get a half-read one.
 */
#include "engine/render/look.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace hl {
namespace {

struct ShapeName {
  Primitive shape;
  const char* name;
};

constexpr ShapeName kShapes[] = {
    {Primitive::Box, "box"},         {Primitive::Sphere, "sphere"},   {Primitive::Cylinder, "cylinder"},
    {Primitive::Cone, "cone"},       {Primitive::Capsule, "capsule"}, {Primitive::Plane, "plane"},
};

// Runs of white space count as one gap, so no word is ever empty and callers may read word[0]
// freely.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// The whole word must be a number: "2x" is refused because the parse stops before its end. The
// finite check turns away "inf" and "nan", which strtof accepts.
std::optional<float> Number(const std::string& word) {
  char* end = nullptr;
  const float value = std::strtof(word.c_str(), &end);
  if (end == word.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The caller has already checked the leading '#'; only length and digits are tested here. With six
// digits the loop runs three times and alpha stays 1. "8b" becomes 139 / 255, about 0.545.
std::optional<Color> HexColor(const std::string& word) {
  if (word.size() != 7 && word.size() != 9) return std::nullopt;
  float channels[4] = {1.f, 1.f, 1.f, 1.f};
  for (std::size_t c = 0; c * 2 + 1 < word.size(); ++c) {
    const int high = HexDigit(word[1 + c * 2]);
    const int low = HexDigit(word[2 + c * 2]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[c] = static_cast<float>(high * 16 + low) / 255.f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

const char* PrimitiveName(Primitive shape) {
  for (const ShapeName& s : kShapes) {
    if (s.shape == shape) return s.name;
  }
  return "box";
}

std::optional<LookPart> ParseLookPart(std::string_view text, std::string& why) {
  const std::vector<std::string> words = Words(text);
  if (words.empty()) {
    why = "empty part";
    return std::nullopt;
  }
  LookPart part;
  bool known = false;
  for (const ShapeName& s : kShapes) {
    if (words[0] == s.name) {
      part.shape = s.shape;
      known = true;
    }
  }
  if (!known) {
    why = "unknown shape \"" + words[0] + "\"";
    return std::nullopt;
  }

  std::size_t i = 1;
  std::vector<float> size;
  // Stops at the first word that is not a number. A fourth number is left for the loop below,
  // which refuses it as unexpected.
  while (i < words.size() && size.size() < 3) {
    const std::optional<float> n = Number(words[i]);
    if (!n) break;
    size.push_back(*n);
    ++i;
  }
  for (float extent : size) {
    if (extent < 0.f) {
      why = "negative size";
      return std::nullopt;
    }
  }
  // With no size given none of these lines applies and the part keeps its default of 1 on each
  // axis. Zero is allowed.
  if (size.size() == 1) part.size = Vec3(size[0]);
  if (size.size() == 2) part.size = Vec3(size[0], size[1], size[0]);
  if (size.size() == 3) part.size = Vec3(size[0], size[1], size[2]);

  bool placed = false;
  bool turned = false;
  bool coloured = false;
  while (i < words.size()) {
    const std::string& word = words[i];
    if (word == "at" || word == "rot") {
      // The references let one branch serve both words, each with its own flag for repeats.
      bool& seen = word == "at" ? placed : turned;
      Vec3& target = word == "at" ? part.offset : part.rotation;
      if (seen) {
        why = "\"" + word + "\" given twice";
        return std::nullopt;
      }
      // The three numbers sit at i + 1 to i + 3, so with 8 words a keyword at index 5 is one
      // short.
      if (i + 3 >= words.size()) {
        why = "\"" + word + "\" needs three numbers";
        return std::nullopt;
      }
      for (int axis = 0; axis < 3; ++axis) {
        const std::optional<float> n = Number(words[i + 1 + static_cast<std::size_t>(axis)]);
        if (!n) {
          why = "\"" + word + "\" needs three numbers";
          return std::nullopt;
        }
        target[axis] = *n;
      }
      seen = true;
      i += 4;
      continue;
    }
    if (word[0] == '#') {
      const std::optional<Color> color = HexColor(word);
      if (!color || coloured) {
        why = coloured ? "colour given twice" : "bad colour \"" + word + "\"";
        return std::nullopt;
      }
      part.color = *color;
      coloured = true;
      ++i;
      continue;
    }
    why = "unexpected \"" + word + "\"";
    return std::nullopt;
  }
  return part;
}

}  // namespace hl
