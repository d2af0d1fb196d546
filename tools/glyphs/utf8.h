#pragma once

#include <string>
#include <string_view>

namespace tools::glyphs {

// Reads the character that starts at `at` and moves `at` past it; false (and `at` unmoved) on a
// malformed, overlong or surrogate sequence.
bool NextCharacter(std::string_view text, std::size_t& at, char32_t& code);
std::string Utf8(char32_t code);

// Characters that a label draws: not control characters, byte-order marks or surrogates.
bool IsDrawnCharacter(char32_t code);

}  // namespace tools::glyphs
