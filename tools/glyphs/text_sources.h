#pragma once

#include <map>
#include <string>
#include <vector>

namespace tools::glyphs {

// Where a character is first used: a file relative to the source root and its line, or the
// name of a built-in set with line 0.
struct CharacterUse {
  std::string where;
  int line = 0;

  std::string Describe() const;
};

struct CharacterSet {
  std::map<char32_t, CharacterUse> uses;
  std::vector<std::string> errors;
};

// Every character the game's texts can show, collected under the source root from:
// - the string literals of game/**/*.h and game/**/*.cpp,
// - every string of content/**/*.json,
// - every other text file under content/ (the story script) as a whole,
// - the texts of the interface art in tools/glyphs/interface_texts.txt,
// - printable ASCII, so any number, name or debug text can be drawn.
// Folders that do not exist yet add nothing; unreadable or damaged files are listed in
// `errors`. Files are visited in name order, so the first use reported is stable.
CharacterSet CollectGameCharacters(const std::string& source_root);

}  // namespace tools::glyphs
