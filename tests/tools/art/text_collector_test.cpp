/*
 * Runs the character collector over small source trees and checks which characters it finds, where
 * it says it found them and which errors it reports. The first two tests read a fixed fixture
 * tree, and the later ones write a scratch tree, collect from its root and let the destructor
 * delete it. Results are read from a CharacterSet, whose uses map a code point to its origin and
 * whose errors hold ready-made messages. The last test skips the tree and calls the C++ literal
 * scanner directly.
 */
#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "tools/glyphs/string_literals.h"
#include "tools/glyphs/text_sources.h"

namespace {

namespace fs = std::filesystem;
using tools::glyphs::CharacterSet;
using tools::glyphs::CollectGameCharacters;

const std::string kFixture = std::string(HL_SOURCE_DIR) + "/tests/tools/art/fixture";

// A scratch source tree laid out like the game's, removed when the test ends.
class ScratchTree {
 public:
  // The process id keeps test processes running side by side apart. Two trees alive at once in one
  // process would share this folder, and the second constructor would wipe the first, so keep one
  // at a time. Clearing it first drops anything an interrupted run left behind.
  ScratchTree() : root_(fs::temp_directory_path() / ("hl_glyph_sources_" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
  }
  ~ScratchTree() { fs::remove_all(root_); }
  void Write(const std::string& relative, const std::string& text) const {
    // Binary mode writes newlines and invalid bytes exactly as given. The temporary stream closes
    // at the end of the statement, so the file is complete before the collector reads it.
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  std::string Root() const { return root_.string(); }

 private:
  fs::path root_;
};

}  // namespace

TEST_CASE("the collector takes string literals from code and every string and script text from content") {
  const CharacterSet set = CollectGameCharacters(kFixture);
  REQUIRE(set.errors.empty());
  struct Expected {
    char32_t code;
    const char* where;
  };
  const Expected found[] = {
      {U'カ', "game/flow/speaker_names.h:8"},       {U'é', "game/flow/speaker_names.h:8"},
      {U'λ', "game/flow/speaker_names.h:8"},        {U'数', "game/flow/speaker_names.h:11"},
      {U'タ', "content/scenes/title.json:4"},       {U'ト', "content/scenes/title.json:4"},
      {U'ラ', "content/scenes/title.json:5"},       {U'ベ', "content/scenes/title.json:5"},
      {U'\U0001F600', "content/scenes/title.json:5"}, {U'オ', "content/story/first_sea.txt:2"},
      {U'。', "content/story/first_sea.txt:2"},     {U'K', "content/story/first_sea.txt:3"},
      {U'"', "game/flow/speaker_names.h:8"}};
  for (const Expected& e : found) {
    CAPTURE(static_cast<unsigned>(e.code));
    const auto it = set.uses.find(e.code);
    // Stops here if the character was not found, because the next line dereferences the iterator.
    REQUIRE(it != set.uses.end());
    CHECK(it->second.Describe() == e.where);
  }
  // Comments, character literals, include file names, binary files and control characters are no texts.
  for (char32_t absent : {U'Ω', U'Ж', U'Σ', U'ß', U'☃', U'\t', U'\n'}) {
    CAPTURE(static_cast<unsigned>(absent));
    CHECK(set.uses.count(absent) == 0);
  }
}

TEST_CASE("printable ASCII is always in the set, so numbers and names can be drawn") {
  const CharacterSet set = CollectGameCharacters(kFixture);
  for (char32_t c = 0x20; c < 0x7f; ++c) CHECK(set.uses.count(c) == 1);
  // The label appears only where no text used the character: '~' gets it, while 'K' in the first
  // test keeps its file and line.
  CHECK(set.uses.at(U'~').Describe() == "printable ASCII");
}

TEST_CASE("a tree without game or content folders still gives printable ASCII and no errors") {
  ScratchTree tree;
  tree.Write("README.md", "ここは読まない");
  const CharacterSet set = CollectGameCharacters(tree.Root());
  CHECK(set.errors.empty());
  // 127 - 32 = 95 characters. Any character taken from the README would raise the count.
  CHECK(set.uses.size() == 0x7f - 0x20);
}

TEST_CASE("a .cpp file counts, other files under game/ do not, and later files only add new characters") {
  ScratchTree tree;
  tree.Write("game/b/story.cpp", "const char* a = \"雨\";\nconst char* b = \"海\";\n");
  // The character stands in quotes, so only the file's extension can keep it out.
  tree.Write("game/a/notes.md", "\"風\"");
  tree.Write("game/a/first.h", "// 海\nauto x = \"海\";\n");
  const CharacterSet set = CollectGameCharacters(tree.Root());
  REQUIRE(set.errors.empty());
  CHECK(set.uses.at(U'雨').Describe() == "game/b/story.cpp:1");
  CHECK(set.uses.at(U'海').Describe() == "game/a/first.h:2");
  CHECK(set.uses.count(U'風') == 0);
}

TEST_CASE("damaged sources are reported with their file and line") {
  struct Case {
    const char* file;
    const char* text;
    const char* message;
  };
  // The line reported is the one where the broken string opens or the bad bytes stand. The bytes
  // 0xff and 0xfe cannot occur anywhere in UTF-8.
  const Case cases[] = {
      {"game/x.cpp", "int a;\nconst char* s = \"never ends;\n", "game/x.cpp:2: a string literal does not end"},
      {"game/x.cpp", "auto r = R\"x(open\n", "game/x.cpp:1: a raw string literal does not end"},
      {"content/x.json", "{\n\"a\": \"b\n\"}", "content/x.json:2: a string does not end on its line"},
      {"content/x.json", "{\"a\": \"\\u12\"}", "content/x.json:1: a \\u escape needs four hex digits"},
      {"content/story.txt", "line\n\xff\xfe", "content/story.txt:2: the text is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.text);
    // A new tree for each case removes the previous case's file, which would otherwise add a
    // second error.
    ScratchTree tree;
    tree.Write(c.file, c.text);
    const CharacterSet set = CollectGameCharacters(tree.Root());
    REQUIRE(set.errors.size() == 1);
    CHECK(set.errors[0] == c.message);
  }
}

TEST_CASE("string literal escapes decode to the characters they name") {
  std::vector<tools::glyphs::TextPiece> pieces;
  std::string error;
  REQUIRE(tools::glyphs::CppStringLiterals(
      "a(\"\\u00e9\\U0001F600\\x41\\102\\\"\\\\\"); b(u8\"x\" L\"y\"); c('\"'); d(R\"(\\n)\");", pieces, error));
  REQUIRE(pieces.size() == 4);
  // The expected text is split after \x80 because A and B are hex digits and would otherwise be
  // read as part of that escape.
  CHECK(pieces[0].text == "\xc3\xa9\xf0\x9f\x98\x80" "AB\"\\");
  CHECK(pieces[1].text == "x");
  CHECK(pieces[2].text == "y");
  // In a raw literal the backslash and the n stay two characters.
  CHECK(pieces[3].text == "\\n");
}
