/*
 * Turns intact files into damaged test inputs, with random choices drawn from a generator tied to
 * one seed, family and case index. Make copies a seed file, may bury deep nesting in it through
 * Nest, then may pass it through up to four rounds of Damage, each working on what the last one
 * left. Both helpers edit the text in place and add to the same description. The number and order
 * of draws decide the result, so adding or moving a draw changes what an old case index yields.
 */
#include "tests/robustness/mutator.h"

#include <utility>

namespace robustness {
namespace {

// Yields 0 to n - 1, as Range leaves out its upper bound. For n == 0 it returns 0 without drawing,
// so callers that index with the result must rule out an empty container first.
int Below(hl::Rng& rng, std::size_t n) { return n == 0 ? 0 : rng.Range(0, static_cast<int>(n)); }
// A position between bytes rather than a byte: size 4 gives 0 to 4, where 4 is the end, valid for
// insert, substr and resize but not for indexing.
std::size_t At(hl::Rng& rng, std::size_t size) { return static_cast<std::size_t>(Below(rng, size + 1)); }

template <std::size_t N>
const char* Pick(hl::Rng& rng, const char* const (&choices)[N]) {
  return choices[Below(rng, N)];
}

// Values at the edges of what a 32-bit int, a float or a parser's buffer can hold.
const char* const kNumbers[] = {
    "0",     "-1",        "2147483647", "2147483648", "-2147483649", "-2147483648", "4294967296", "65536",
    "31",    "32",        "1e39",       "-1e39",      "1e309",       "1e-320",      "-0",         "0.5",
    "1e5",   "1.0000001", "3.4028236e38", "99999999999999999999",    "7fffffff",    "NaN",        "Infinity"};

// Bytes that change how a parser reads what follows.
const char kBytes[] = {'\0', '\xff', '\x7f', '\x80', '"', '\\', '[', ']', '{', '}', ',', ':', '\n', '\r',
                       '\t', ' ',    '#',    '(',    ')', '@',  '/', '~', '.', '-', '9', 'e', '\xc3', '\xe3'};

// Plain comparisons also hold for negative char values, which std::isdigit may not be given.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Mostly modest depths, sometimes far beyond any sane file.
std::size_t Depth(hl::Rng& rng) {
  static const std::size_t kDepths[] = {9, 17, 40, 200, 1000, 5000, 20000, 100000};
  return kDepths[Below(rng, sizeof kDepths / sizeof kDepths[0])];
}

}  // namespace

// Each case gets its own generator, so case 312 can be replayed without running those before it.
hl::Rng CaseRng(std::uint64_t seed, const std::string& family, std::uint64_t index) {
  // FNV-1a over the family name, then the index mixed in the way of splitmix64.
  std::uint64_t h = 1469598103934665603ull;
  // The cast keeps bytes above 0x7f from being sign-extended into the upper bits of the hash.
  for (const char c : family) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::uint64_t z = seed ^ h ^ (index * 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return hl::Rng(z ^ (z >> 31));
}

Mutator::Mutator(std::vector<std::string> seeds, Nesting nesting, MutationKinds kinds)
    : seeds_(std::move(seeds)), nesting_(nesting), kinds_(kinds) {}

// Needs at least one seed, which RunFamily checks. With both kinds on, about 8 in 10 mutants get
// only byte damage, 1 in 10 only nesting and 1 in 10 both. With both kinds off the seed comes back
// unchanged.
std::string Mutator::Make(hl::Rng& rng, std::string& how) const {
  const int seed = Below(rng, seeds_.size());
  std::string text = seeds_[static_cast<std::size_t>(seed)];
  how = "seed " + std::to_string(seed);
  // With byte damage off every case nests; otherwise one in five does.
  const bool nest = kinds_.nesting && nesting_ != Nesting::None && (!kinds_.bytes || Below(rng, 5) == 0);
  if (nest) Nest(rng, text, how);
  // Half the deep files stay otherwise whole, so that the loader itself has to walk them.
  if (kinds_.bytes && (!nest || Below(rng, 2) == 0)) {
    const int rounds = 1 + Below(rng, 4);
    for (int i = 0; i < rounds; ++i) Damage(rng, text, how);
  }
  return text;
}

// Applies one kind of damage. Splices and extreme numbers own two of the ten draws each, the other
// kinds one. An earlier round may have emptied the text, so each branch has to cope with that.
void Mutator::Damage(hl::Rng& rng, std::string& text, std::string& how) const {
  switch (Below(rng, 10)) {
    case 0: {
      const int flips = 1 + Below(rng, 8);
      for (int i = 0; i < flips && !text.empty(); ++i) {
        // Flips may hit the same bit twice and cancel out.
        text[static_cast<std::size_t>(Below(rng, text.size()))] ^= static_cast<char>(1 << Below(rng, 8));
      }
      how += ", " + std::to_string(flips) + " bit flips";
      return;
    }
    case 1: {
      if (text.empty()) return;
      const std::size_t at = static_cast<std::size_t>(Below(rng, text.size()));
      text[at] = kBytes[Below(rng, sizeof kBytes)];
      how += ", byte " + std::to_string(at) + " set";
      return;
    }
    case 2: {
      const std::size_t at = At(rng, text.size());
      text.resize(at);
      how += ", cut at " + std::to_string(at);
      return;
    }
    case 3: {
      const std::size_t from = At(rng, text.size());
      // At most 64 bytes, and no more than remain: with 10 bytes and from 7, the length is 0 to 3.
      const std::size_t length = At(rng, std::min<std::size_t>(text.size() - from, 64));
      text.erase(from, length);
      how += ", " + std::to_string(length) + " bytes deleted at " + std::to_string(from);
      return;
    }
    case 4: {
      const std::size_t from = At(rng, text.size());
      const std::string piece = text.substr(from, At(rng, std::min<std::size_t>(text.size() - from, 200)));
      // Two times in three a single copy, otherwise 1 to 2000, so a 200-byte piece can add 400000
      // bytes.
      const std::size_t times = 1 + static_cast<std::size_t>(Below(rng, 3) == 0 ? Below(rng, 2000) : 0);
      text.insert(At(rng, text.size()), Repeat(piece, times));
      how += ", a piece copied " + std::to_string(times) + " times";
      return;
    }
    case 5:
    case 6: {
      // A piece of another file: a half-written save, a wrong file under the right name.
      const std::string& other = seeds_[static_cast<std::size_t>(Below(rng, seeds_.size()))];
      // The other seed may be the one this text came from, and with a single seed it has to be.
      const std::size_t from = At(rng, other.size());
      const std::string piece = other.substr(from, At(rng, other.size() - from));
      const std::size_t at = At(rng, text.size());
      if (Below(rng, 2) == 0) {
        // The old tail is lost: "abcdef" cut at 2 with piece "XY" becomes "abXY". The other branch
        // keeps the tail behind the piece.
        text = text.substr(0, at) + piece;
        how += ", tail spliced from another seed";
      } else {
        text.insert(at, piece);
        how += ", piece of another seed inserted";
      }
      return;
    }
    case 7: {
      // A size, count or offset in a binary header made huge, negative or zero.
      static const std::uint32_t kWords[] = {0xffffffffu, 0x7fffffffu, 0x80000000u, 0u, 1u, 0x10000u, 0xfffffff0u};
      if (text.size() < 4) return;
      // The last start that leaves room for four bytes is size - 4; a 4-byte text can only be hit
      // at 0.
      const std::size_t at = static_cast<std::size_t>(Below(rng, text.size() - 3));
      const std::uint32_t word = kWords[Below(rng, sizeof kWords / sizeof kWords[0])];
      // Lowest byte first, whatever the host's byte order: 0x10000 is stored as 00 00 01 00.
      for (std::size_t i = 0; i < 4; ++i) text[at + i] = static_cast<char>((word >> (8 * i)) & 0xffu);
      how += ", 4 bytes at " + std::to_string(at) + " set to " + std::to_string(word);
      return;
    }
    default: {
      // Replace a run of digits (with its sign and fraction) by an extreme value.
      std::vector<std::size_t> starts;
      for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the first digit of a run counts as a start, so "-12.5" offers the 1 and the 5.
        if (IsDigit(text[i]) && (i == 0 || !IsDigit(text[i - 1]))) starts.push_back(i);
      }
      const char* number = Pick(rng, kNumbers);
      if (starts.empty()) {
        text.insert(At(rng, text.size()), number);
      } else {
        std::size_t begin = starts[static_cast<std::size_t>(Below(rng, starts.size()))];
        std::size_t end = begin;
        while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) ++end;
        // Takes in the sign: picking the 1 of "-12.5" replaces all five characters, picking the 5
        // replaces just that digit.
        if (begin > 0 && text[begin - 1] == '-') --begin;
        text.replace(begin, end - begin, number);
      }
      how += std::string(", number ") + number;
      return;
    }
  }
}

// Make calls this only when the nesting is not None, so whatever is not Json is handled as Score.
void Mutator::Nest(hl::Rng& rng, std::string& text, std::string& how) const {
  const std::size_t depth = Depth(rng);
  const std::size_t at = At(rng, text.size());
  std::string open, close;
  if (nesting_ == Nesting::Json) {
    // Without objectNesting the draw stops at 1, which leaves out the "children" form.
    switch (Below(rng, kinds_.objectNesting ? 3 : 2)) {
      case 0:
        open = "[";
        close = "]";
        how += ", arrays nested " + std::to_string(depth) + " deep";
        break;
      case 1:
        open = "{\"a\":";
        close = "}";
        how += ", objects nested " + std::to_string(depth) + " deep";
        break;
      default:
        open = "{\"name\":\"n\",\"children\":[";
        close = "]}";
        how += ", children nested " + std::to_string(depth) + " deep";
        break;
    }
    // Half the time the nesting is a well-formed value in a list of objects, so the
    // loader itself meets it, not only the JSON reader.
    const std::size_t list = text.find("\"objects\"");
    const std::size_t bracket = list == std::string::npos ? std::string::npos : text.find('[', list);
    if (bracket != std::string::npos && Below(rng, 2) == 0) {
      // The "{}" gives the innermost level a value, and the comma parts the new first element from
      // what followed the bracket. Arrays at depth 2 insert "[[{}]],".
      text.insert(bracket + 1, Repeat(open, depth) + "{}" + Repeat(close, depth) + ",");
    } else {
      // Nothing sits in the middle here, so nested objects end in a key without a value, as in
      // {"a":{"a":}}.
      text.insert(at, Repeat(open, depth) + Repeat(close, depth));
    }
    return;
  }
  if (Below(rng, 2) == 0) {
    text.insert(at, Repeat("(", depth) + " c " + Repeat(")64 ", depth));
    how += ", repeats nested " + std::to_string(depth) + " deep";
    return;
  }
  // Phrases that each play the one before twice, and a voice that plays the last.
  std::string chain = "phrase p0: c/16 d e\n";
  // Playing time doubles with each link: p9 plays p0 512 times. The cap bounds the length of the
  // text, not that growth.
  const std::size_t links = std::min<std::size_t>(depth, 2000);
  for (std::size_t i = 1; i <= links; ++i) {
    chain += "phrase p" + std::to_string(i) + ": @p" + std::to_string(i - 1) + " @p" + std::to_string(i - 1) + "\n";
  }
  const std::size_t voice = text.find("\nvoice ");
  // Skips the 7 characters of "\nvoice ". The name runs to the next space or newline; if no such
  // line is found, "lead" is used.
  const std::size_t name = voice == std::string::npos ? std::string::npos : voice + 7;
  const std::size_t nameEnd = name == std::string::npos ? std::string::npos : text.find_first_of(" \n", name);
  chain += (nameEnd == std::string::npos ? std::string("lead") : text.substr(name, nameEnd - name)) + ": @p" +
           std::to_string(links) + "\n";
  // The newline starts the chain on a line of its own even when the text was cut in mid-line.
  text += "\n" + chain;
  how += ", phrases chained " + std::to_string(links) + " deep";
}

}  // namespace robustness
