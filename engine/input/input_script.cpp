/*
 * Turns the text of a pointer script, from memory or from a file, into a list of entries. Each
 * line is cut at '#', split into words and handed to ParseLine, which picks the form and fills one
 * entry; the loop in ParseInputScript then checks the order of frames. The first error empties the
 * script and ends the parse, and its message gains the line number and, for a file, the path on
 * the way out.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

namespace hl {
namespace {

// Frames stay far below the point where adding a drag's length could overflow.
constexpr std::uint64_t kMaxFrame = std::uint64_t{1} << 48;
// 16777216 bytes; the error text shifts it back by 20 to print 16.
constexpr std::uintmax_t kMaxScriptBytes = std::uintmax_t{16} << 20;

// Runs of blanks give no empty words, and counting '\r' as a blank lets files with CRLF line ends
// parse the same.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : line) {
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Takes digits only, so a sign or a decimal point fails. Fifteen digits stay below 10^15, so the
// sum cannot overflow 64 bits; the last check is still needed, because kMaxFrame itself has
// fifteen digits. `out` may be written even when the result is false.
bool ParseCount(const std::string& word, std::uint64_t& out) {
  if (word.empty() || word.size() > 15) return false;
  std::uint64_t value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  out = value;
  return value <= kMaxFrame;
}

bool ParseCoordinate(const std::string& word, float& out) {
  // The classic locale, so a decimal comma in the user's locale cannot change the meaning.
  std::istringstream in(word);
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  // The word must be used up to its end: "12px" stops at 'p' before the end of the stream and is
  // refused. The bound also keeps the narrowing to float in range.
  if (in.fail() || !in.eof() || !std::isfinite(value) || std::fabs(value) > 1e9) return false;
  out = static_cast<float>(value);
  return true;
}

std::string At(int line, const std::string& message) { return "line " + std::to_string(line) + ": " + message; }

// Fills `entry` from the words of one line, or says what is wrong with them.
std::string ParseLine(const std::vector<std::string>& words, InputScriptLine& entry) {
  // Taps and screen changes are told by their second word, ahead of the fixed word counts below,
  // since a tap path may have any number of words.
  if (words.size() >= 2 && words[1] == "tap") {
    if (!ParseCount(words[0], entry.frame)) return "bad frame number '" + words[0] + "'";
    if (entry.frame == 0) return "frames count from 1";
    if (words.size() < 3) return "a tap needs the path of an interface element: FRAME tap PATH";
    // A path may hold spaces. Words are joined again with one space each, so a run of blanks
    // inside a name shrinks to one.
    for (std::size_t i = 2; i < words.size(); ++i) entry.tap += (i > 2 ? " " : "") + words[i];
    return {};
  }
  if (words.size() >= 2 && words[1] == "screen") {
    if (!ParseCount(words[0], entry.frame)) return "bad frame number '" + words[0] + "'";
    if (entry.frame == 0) return "frames count from 1";
    // A wrong word count and a missing 'x' both give npos, so one test refuses both, and it must
    // come first because words[2] may not exist. "1136x640" splits at index 4.
    const std::size_t x = words.size() == 3 ? words[2].find('x') : std::string::npos;
    std::uint64_t width = 0, height = 0;
    if (x == std::string::npos || !ParseCount(words[2].substr(0, x), width) ||
        !ParseCount(words[2].substr(x + 1), height) || width == 0 || height == 0 || width > 65536 || height > 65536)
      return "a change of screen needs its size in pixels: FRAME screen WxH";
    entry.screenWidth = static_cast<int>(width);
    entry.screenHeight = static_cast<int>(height);
    return {};
  }
  // Relies on the caller skipping blank lines, so that there is a first word.
  const bool drag = words[0] == "drag";
  const std::size_t expected = drag ? 7 : 4;
  if (words.size() != expected) {
    return drag ? "a drag needs 6 values: drag FRAME X0 Y0 X1 Y1 FRAMES"
                : "expected FRAME down|move|up X Y, FRAME tap PATH, FRAME screen WxH, or drag FRAME X0 Y0 X1 Y1 FRAMES";
  }
  const std::string& frameWord = drag ? words[1] : words[0];
  if (!ParseCount(frameWord, entry.frame)) return "bad frame number '" + frameWord + "'";
  if (entry.frame == 0) return "frames count from 1";
  entry.drag = drag;
  // Coordinates start at the third word in both forms, after "drag FRAME" or "FRAME down".
  constexpr std::size_t first = 2;
  if (!drag) {
    if (words[1] == "down") {
      entry.action = PointerAction::Down;
    } else if (words[1] == "move") {
      entry.action = PointerAction::Move;
    } else if (words[1] == "up") {
      entry.action = PointerAction::Up;
    } else {
      return "unknown event '" + words[1] + "' (expected down, move, up or drag)";
    }
  }
  float values[4] = {};
  const std::size_t coordinates = drag ? 4 : 2;
  for (std::size_t i = 0; i < coordinates; ++i) {
    if (!ParseCoordinate(words[first + i], values[i])) return "bad coordinate '" + words[first + i] + "'";
  }
  entry.from = Vec2{values[0], values[1]};
  if (drag) {
    entry.to = Vec2{values[2], values[3]};
    if (!ParseCount(words[6], entry.steps) || entry.steps == 0) {
      return "bad drag length '" + words[6] + "' (a whole number of frames, at least 1)";
    }
  }
  return {};
}

}  // namespace

InputScriptResult ParseInputScript(std::string_view text) {
  InputScriptResult result;
  int lineNumber = 0;
  std::uint64_t lastFrame = 0;
  std::size_t start = 0;
  // The end is clamped to the text size when no newline is left, which puts `start` one past the
  // size and stops the loop. So "a\nb" gives two lines, with `start` going 0, 2, 4.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    line = line.substr(0, line.find('#'));
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    InputScriptLine entry;
    entry.lineNumber = lineNumber;
    if (std::string error = ParseLine(words, entry); !error.empty()) {
      result.error = At(lineNumber, error);
      result.script.lines.clear();
      return result;
    }
    // An equal frame is allowed. After "drag 30 ... 20" the last frame is 30 + 22 - 1 = 51, so the
    // next line may start at 51 but not at 50. The player depends on this order, as it stops at
    // the first event that is not yet due.
    if (entry.frame < lastFrame) {
      result.error = At(lineNumber, "frame " + std::to_string(entry.frame) + " comes before frame " +
                                        std::to_string(lastFrame) + " of the line above");
      result.script.lines.clear();
      return result;
    }
    lastFrame = entry.lastFrame();
    result.script.lines.push_back(entry);
  }
  return result;
}

InputScriptResult LoadInputScript(const std::string& path) {
  std::error_code ignored;
  std::ifstream in(path, std::ios::binary);
  // Some platforms open a directory as a stream, so that is asked separately; the error_code
  // overload keeps the question from throwing.
  if (!in || std::filesystem::is_directory(path, ignored)) {
    InputScriptResult result;
    result.error = "cannot read the input script " + path;
    return result;
  }
  // Hours of play fit in far less; a stray huge file must not exhaust the memory. The limit
  // holds on what is read, not on the size the file claims: a device such as /dev/zero or a
  // pipe has none and never ends.
  std::string text;
  char block[64 * 1024];
  // The last, short block makes the read fail but still has a count above 0, so the count decides
  // and no tail is lost. The text can pass the limit by at most one block.
  while (text.size() <= kMaxScriptBytes && in.read(block, sizeof block).gcount() > 0) {
    text.append(block, static_cast<std::size_t>(in.gcount()));
  }
  if (text.size() > kMaxScriptBytes) {
    InputScriptResult result;
    result.error = path + ": larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB, too large for an input script";
    return result;
  }
  // Tests bad() and not fail(), because reaching the end of the file sets the fail bit as well.
  if (in.bad()) {
    InputScriptResult result;
    result.error = "cannot read the input script " + path;
    return result;
  }
  InputScriptResult result = ParseInputScript(text);
  if (!result.ok()) result.error = path + ": " + result.error;
  return result;
}

}  // namespace hl
