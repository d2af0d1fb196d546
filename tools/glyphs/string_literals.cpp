/*
 * Pulls the text out of C++ and JSON sources without fully parsing either. The C++ side walks the
 * file once with a cursor and a line counter, stepping over comments, numbers, character literals
 * and #include lines so that quotes inside them do not start a string. The JSON side looks only
 * for quoted strings and ignores the structure around them. Both decode escapes to UTF-8 bytes and
 * append pieces as they go, so after a failure the list may hold the strings found before it.
 */
#include "tools/glyphs/string_literals.h"

#include <cctype>
#include <cstring>

#include "tools/glyphs/utf8.h"

namespace tools::glyphs {
namespace {

// The cast matters for UTF-8 bytes: isalnum on a negative char is undefined.
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Gives -1 for anything but a hex digit, which callers use as the end of an escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A single-use scanner over text it does not own: the view and the piece list must outlive it. The
// literal helpers are entered with the cursor on the opening quote and on success leave it just
// past the closing one.
class CppScanner {
 public:
  CppScanner(std::string_view s, std::vector<TextPiece>& pieces) : s_(s), pieces_(pieces) {}

  bool Run(std::string& error) {
    bool line_start = true;
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == '\n') {
        ++line_;
        ++i_;
        line_start = true;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i_;
        continue;
      }
      // Only a # that is first on its line counts, after optional blanks, since blanks leave
      // line_start set. Other directives are scanned as normal code, so strings in a #define are
      // collected.
      if (c == '#' && line_start && IsIncludeLine()) {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
        continue;
      }
      line_start = false;
      if (s_.compare(i_, 2, "//") == 0) {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
      } else if (s_.compare(i_, 2, "/*") == 0) {
        i_ += 2;
        while (i_ < s_.size() && s_.compare(i_, 2, "*/") != 0) Step();
        // For a comment that never ends this moves past the end of the text; the outer loop then
        // stops without an error.
        i_ += 2;
      } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                 (c == '.' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
        // Numbers are taken before identifiers because IsIdentifierChar also accepts digits.
        SkipNumber();
      } else if (IsIdentifierChar(c)) {
        const std::size_t start = i_;
        while (i_ < s_.size() && IsIdentifierChar(s_[i_])) ++i_;
        // A word directly before a quote is an encoding or raw prefix. One ending in R, as in R or
        // u8R, makes the string raw; after the others, such as L or u8, escapes are decoded.
        const std::string_view word = s_.substr(start, i_ - start);
        if (i_ < s_.size() && s_[i_] == '"') {
          const bool raw = !word.empty() && word.back() == 'R';
          if (!(raw ? RawString(error) : String(error))) return false;
        } else if (i_ < s_.size() && s_[i_] == '\'') {
          if (!CharLiteral(error)) return false;
        }
      } else if (c == '"') {
        if (!String(error)) return false;
      } else if (c == '\'') {
        if (!CharLiteral(error)) return false;
      } else {
        ++i_;
      }
    }
    return true;
  }

 private:
  void Step() {
    if (s_[i_] == '\n') ++line_;
    ++i_;
  }

  bool IsIncludeLine() const {
    std::size_t j = i_ + 1;
    while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\t')) ++j;
    return s_.compare(j, 7, "include") == 0;
  }

  // pp-numbers, so that the digit separator of 1'000 is not taken for a character literal.
  void SkipNumber() {
    while (i_ < s_.size()) {
      const char c = s_[i_];
      // A sign belongs to the number only right after an exponent letter: 1e+5 is one number,
      // while 1+2 stops at the plus.
      if ((c == '+' || c == '-') && i_ > 0 && std::strchr("eEpP", s_[i_ - 1]) != nullptr) {
        ++i_;
      } else if (IsIdentifierChar(c) || c == '.' ||
                 (c == '\'' && i_ + 1 < s_.size() && IsIdentifierChar(s_[i_ + 1]))) {
        ++i_;
      } else {
        break;
      }
    }
  }

  bool CharLiteral(std::string& error) {
    const int line = line_;
    ++i_;
    while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') i_ += s_[i_] == '\\' ? 2 : 1;
    if (i_ >= s_.size() || s_[i_] != '\'') {
      error = std::to_string(line) + ": a character literal does not end";
      return false;
    }
    ++i_;
    return true;
  }

  // Decodes one ordinary literal. Neighbouring literals, which C++ would join, become separate
  // pieces, each with its own starting line.
  bool String(std::string& error) {
    TextPiece piece{{}, line_};
    ++i_;
    while (i_ < s_.size() && s_[i_] != '"') {
      if (s_[i_] == '\n') break;
      if (s_[i_] != '\\') {
        piece.text.push_back(s_[i_++]);
        continue;
      }
      ++i_;
      if (i_ >= s_.size()) break;
      const char e = s_[i_++];
      switch (e) {
        case 'n': piece.text.push_back('\n'); break;
        case 't': piece.text.push_back('\t'); break;
        case 'r': piece.text.push_back('\r'); break;
        case 'a': piece.text.push_back('\a'); break;
        case 'b': piece.text.push_back('\b'); break;
        case 'f': piece.text.push_back('\f'); break;
        case 'v': piece.text.push_back('\v'); break;
        // A backslash at the end of a line continues the literal: nothing is added to the text,
        // but the line still counts.
        case '\n': ++line_; break;
        case 'x': {
          unsigned value = 0;
          while (i_ < s_.size() && HexValue(s_[i_]) >= 0) value = value * 16 + HexValue(s_[i_++]);
          piece.text.push_back(static_cast<char>(value & 0xff));
          break;
        }
        case 'u':
        case 'U': {
          const int digits = e == 'u' ? 4 : 8;
          char32_t value = 0;
          for (int k = 0; k < digits && i_ < s_.size() && HexValue(s_[i_]) >= 0; ++k) {
            value = value * 16 + HexValue(s_[i_++]);
          }
          piece.text += Utf8(value);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            unsigned value = e - '0';
            // An octal escape has at most three digits, the first already read: \101 is 1 * 64 + 0
            // * 8 + 1 = 65, the letter A.
            for (int k = 0; k < 2 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++k) {
              value = value * 8 + (s_[i_++] - '0');
            }
            piece.text.push_back(static_cast<char>(value & 0xff));
          } else {
            // Escaped quotes, backslashes and question marks stand for themselves.
            piece.text.push_back(e);
          }
      }
    }
    if (i_ >= s_.size() || s_[i_] != '"') {
      error = std::to_string(piece.line) + ": a string literal does not end";
      return false;
    }
    ++i_;
    pieces_.push_back(std::move(piece));
    return true;
  }

  bool RawString(std::string& error) {
    const int line = line_;
    ++i_;
    const std::size_t open = s_.find('(', i_);
    if (open == std::string_view::npos) {
      error = std::to_string(line) + ": a raw string literal has no opening parenthesis";
      return false;
    }
    // The delimiter between the quote and the parenthesis must come back at the end: R"x(...)x"
    // closes with )x", so a plain )" inside is still text.
    const std::string closing = ")" + std::string(s_.substr(i_, open - i_)) + "\"";
    const std::size_t end = s_.find(closing, open + 1);
    if (end == std::string_view::npos) {
      error = std::to_string(line) + ": a raw string literal does not end";
      return false;
    }
    pieces_.push_back({std::string(s_.substr(open + 1, end - open - 1)), line});
    while (i_ < end + closing.size()) Step();
    return true;
  }

  std::string_view s_;
  std::vector<TextPiece>& pieces_;
  std::size_t i_ = 0;
  int line_ = 1;
};

}  // namespace

bool CppStringLiterals(std::string_view source, std::vector<TextPiece>& pieces, std::string& error) {
  return CppScanner(source, pieces).Run(error);
}

// Checks strings only, so broken JSON around them goes unnoticed here.
bool JsonStrings(std::string_view s, std::vector<TextPiece>& pieces, std::string& error) {
  int line = 1;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '\n') ++line;
    if (s[i] != '"') {
      ++i;
      continue;
    }
    TextPiece piece{{}, line};
    ++i;
    bool ended = false;
    // Stops in front of a newline, leaving it for the outer loop to count if the string were to go
    // on.
    while (i < s.size() && s[i] != '\n') {
      const char c = s[i++];
      if (c == '"') {
        ended = true;
        break;
      }
      if (c != '\\') {
        piece.text.push_back(c);
        continue;
      }
      if (i >= s.size()) break;
      const char e = s[i++];
      switch (e) {
        case 'n': piece.text.push_back('\n'); break;
        case 't': piece.text.push_back('\t'); break;
        case 'r': piece.text.push_back('\r'); break;
        case 'b': piece.text.push_back('\b'); break;
        case 'f': piece.text.push_back('\f'); break;
        case 'u': {
          // Unlike the C++ escapes, exactly four digits are required; fewer is an error.
          auto hex4 = [&](char32_t& value) {
            value = 0;
            for (int k = 0; k < 4; ++k) {
              if (i >= s.size() || HexValue(s[i]) < 0) return false;
              value = value * 16 + HexValue(s[i++]);
            }
            return true;
          };
          char32_t value = 0;
          if (!hex4(value)) {
            error = std::to_string(line) + ": a \\u escape needs four hex digits";
            return false;
          }
          if (value >= 0xd800 && value < 0xdc00 && s.compare(i, 2, "\\u") == 0) {
            i += 2;
            char32_t low = 0;
            if (!hex4(low) || low < 0xdc00 || low > 0xdfff) {
              error = std::to_string(line) + ": a surrogate pair is broken";
              return false;
            }
            // JSON writes characters above U+FFFF as two halves of ten bits each: D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            value = 0x10000 + ((value - 0xd800) << 10) + (low - 0xdc00);
          }
          piece.text += Utf8(value);
          break;
        }
        default: piece.text.push_back(e);
      }
    }
    if (!ended) {
      error = std::to_string(piece.line) + ": a string does not end on its line";
      return false;
    }
    pieces.push_back(std::move(piece));
  }
  return true;
}

}  // namespace tools::glyphs
