#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools::glyphs {

// A piece of text found in a source file, in UTF-8, with the line it starts on (from 1).
struct TextPiece {
  std::string text;
  int line = 1;
};

// The string literals of a C++ file, escapes decoded, raw strings as written; comments,
// character literals and the file names of #include lines are not texts. False when a
// literal never ends, with `error` reading "LINE: reason".
bool CppStringLiterals(std::string_view source, std::vector<TextPiece>& pieces, std::string& error);

// Every string of a JSON document, keys included, escapes decoded; errors as above.
bool JsonStrings(std::string_view source, std::vector<TextPiece>& pieces, std::string& error);

}  // namespace tools::glyphs
