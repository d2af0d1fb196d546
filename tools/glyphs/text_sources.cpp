/*
 * Gathers the set of characters to bake, each with the place it was first seen. Files are listed
 * in sorted order, read whole and either scanned for strings or taken as plain text, and the
 * resulting UTF-8 is split into characters. Problems are added to the set's error list and the
 * walk goes on, so one run can report several files. The order of the sources decides which use is
 * reported for a character.
 */
#include "tools/glyphs/text_sources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/glyphs/string_literals.h"
#include "tools/glyphs/utf8.h"

namespace fs = std::filesystem;

namespace tools::glyphs {
namespace {

// Binary mode keeps the bytes as stored, without line-end conversion.
bool ReadText(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return !in.bad();
}

std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  // Directory iteration has no fixed order; sorting makes the first use the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// Writes into the caller's set by reference, so the set must outlive the collector.
class Collector {
 public:
  Collector(const fs::path& root, CharacterSet& set) : root_(root), set_(set) {}

  void Add(const std::string& text, const std::string& where, int first_line) {
    std::size_t at = 0;
    int line = first_line;
    while (at < text.size()) {
      char32_t code = 0;
      if (!NextCharacter(text, at, code)) {
        // Decoding ends at the first bad sequence of this text; characters before it stay in the
        // set.
        set_.errors.push_back(where + ":" + std::to_string(line) + ": the text is not valid UTF-8");
        return;
      }
      if (code == '\n') ++line;
      // insert leaves an existing entry alone, so the earliest use wins.
      if (IsDrawnCharacter(code)) set_.uses.insert({code, CharacterUse{where, line}});
    }
  }

  void AddPieces(const fs::path& file, bool (*scan)(std::string_view, std::vector<TextPiece>&, std::string&)) {
    std::string text;
    const std::string where = Relative(file);
    if (!ReadText(file, text)) {
      set_.errors.push_back(where + ": cannot be read");
      return;
    }
    std::vector<TextPiece> pieces;
    std::string error;
    if (!scan(text, pieces, error)) {
      // The scanner's message already starts with its line number, so this reads "file:LINE:
      // reason".
      set_.errors.push_back(where + ":" + error);
      return;
    }
    for (const TextPiece& piece : pieces) Add(piece.text, where, piece.line);
  }

  void AddWholeFile(const fs::path& file) {
    std::string text;
    const std::string where = Relative(file);
    if (!ReadText(file, text)) {
      set_.errors.push_back(where + ": cannot be read");
      return;
    }
    // Pictures or other binary data have no characters to draw.
    if (text.find('\0') != std::string::npos) return;
    Add(text, where, 1);
  }

  // Purely lexical, with forward slashes on every platform, so reported paths look the same
  // everywhere.
  std::string Relative(const fs::path& file) const { return file.lexically_relative(root_).generic_string(); }

 private:
  fs::path root_;
  CharacterSet& set_;
};

}  // namespace

std::string CharacterUse::Describe() const { return line > 0 ? where + ":" + std::to_string(line) : where; }

CharacterSet CollectGameCharacters(const std::string& source_root) {
  CharacterSet set;
  const fs::path root(source_root);
  Collector collector(root, set);
  for (const fs::path& file : FilesUnder(root / "game")) {
    const fs::path ext = file.extension();
    if (ext == ".h" || ext == ".cpp") collector.AddPieces(file, CppStringLiterals);
  }
  for (const fs::path& file : FilesUnder(root / "content")) {
    if (file.extension() == ".json") {
      collector.AddPieces(file, JsonStrings);
    } else {
      collector.AddWholeFile(file);
    }
  }
  const fs::path interface_texts = root / "tools" / "glyphs" / "interface_texts.txt";
  if (fs::exists(interface_texts)) collector.AddWholeFile(interface_texts);
  // Runs from space to the tilde, 0x7e. It comes last so that a character also found in a file
  // keeps that file as its use.
  for (char32_t code = 0x20; code < 0x7f; ++code) set.uses.insert({code, CharacterUse{"printable ASCII", 0}});
  return set;
}

}  // namespace tools::glyphs
