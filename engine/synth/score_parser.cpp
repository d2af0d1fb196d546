/*
 * Reads a text score in one pass and turns it into voices and timed notes. Run cuts the text into
 * lines; Line sends settings, voices and phrases to their handlers, and a part line through
 * Tokenize into PlayRange, which plays repeats and phrases by recursion and hands plain tokens to
 * Step. Step, Chord and Tie move a cursor kept for each voice, and Emit appends the notes in
 * beats. Parts are played as they are read, so a voice or phrase must stand above the part that
 * uses it. Finish then settles the loop length and checks the totals.
 */
#include "engine/synth/score_parser.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace hl::synth {

namespace {

// Several error messages spell these limits out, so a changed limit needs its message changed too.
constexpr std::size_t kMaxTextBytes = 1u << 20;
constexpr std::size_t kMaxNotes = 200000;
// Part lines start at depth 0 and a repeat or phrase adds one, so eight levels fit. A phrase that
// plays itself is stopped by this limit.
constexpr int kMaxDepth = 8;
constexpr int kMaxRepeat = 64;
// Each voice renders over the whole loop, so voices multiply the rendering time.
constexpr std::size_t kMaxVoices = 32;
constexpr std::size_t kMaxSteps = 4000000;  // tokens read, repeats unrolled
constexpr double kMaxLoopSeconds = 300.0;
// Seconds of sound over all notes: rendering time and memory stay bounded on a phone.
constexpr double kMaxNoteSeconds = 10000.0;
// Slack for positions built by adding fractions: three lengths of "/12" add a third of a beat each
// and may miss the whole beat by a rounding error.
constexpr double kEpsilon = 1e-6;

using Tokens = std::vector<std::string>;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string FormatNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Decimal numbers without locale or exceptions: [+-]digits[.digits].
bool ParseNumber(std::string_view s, double& value) {
  std::size_t i = 0;
  double sign = 1.0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') sign = -1.0;
    ++i;
  }
  double whole = 0.0;
  int digits = 0;
  while (i < s.size() && IsDigit(s[i])) {
    whole = whole * 10.0 + (s[i] - '0');
    ++i;
    // At most nine digits before the point keep the number below 1e9, so ParseInteger can cast it
    // to int without overflow. Digits after the point are not limited.
    if (++digits > 9) return false;
  }
  double fraction = 0.0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < s.size() && IsDigit(s[i])) {
      fraction += (s[i] - '0') * scale;
      scale *= 0.1;
      ++i;
      ++digits;
    }
  }
  if (digits == 0 || i != s.size()) return false;
  value = sign * (whole + fraction);
  return true;
}

bool ParseInteger(std::string_view s, int& value) {
  double number = 0.0;
  if (!ParseNumber(s, number) || number != std::floor(number)) return false;
  value = static_cast<int>(number);
  return true;
}

// The words are views into `line`: DefinePhrase relies on that to find a word's offset, and they
// must not outlive the text.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    // '#' opens a comment at the start of a word; inside one it is a sharp, as in "c#4".
    if (i >= line.size() || line[i] == '#') break;
    std::size_t j = i;
    while (j < line.size() && !IsSpace(line[j])) ++j;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// Brackets, groups and bar lines stand alone; a closing bracket keeps its suffix ("]/2", ")3").
Tokens Tokenize(std::string_view s) {
  Tokens tokens;
  std::size_t i = 0;
  const auto isMark = [](char c) { return c == '[' || c == '(' || c == '|' || c == ']' || c == ')'; };
  while (i < s.size()) {
    const char c = s[i];
    if (IsSpace(c)) {
      ++i;
      continue;
    }
    if (c == '#') break;
    if (c == '[' || c == '(' || c == '|') {
      tokens.emplace_back(1, c);
      ++i;
      continue;
    }
    // Starting past the first character lets a closing mark open a token and keep its suffix:
    // "c)3" gives "c" and ")3". No token comes out empty, so the players can read token[0]
    // unchecked.
    std::size_t j = i + 1;
    while (j < s.size() && !IsSpace(s[j]) && !isMark(s[j])) ++j;
    tokens.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return tokens;
}

bool IsName(std::string_view s) {
  if (s.empty() || IsDigit(s[0])) return false;
  for (char c : s) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool IsGrid(std::string_view s) {
  for (char c : s) {
    if (c != 'x' && c != 'X' && c != 'o' && c != '.') return false;
  }
  return !s.empty();
}

// "/8" an eighth, "/4." a dotted quarter, "/1*2" two whole notes; in beats (quarters).
bool ParseLength(std::string_view s, double& beats) {
  if (s.empty() || s[0] != '/') return false;
  std::size_t i = 1;
  std::size_t j = i;
  while (j < s.size() && IsDigit(s[j])) ++j;
  int division = 0;
  if (!ParseInteger(s.substr(i, j - i), division) || division < 1 || division > 64) return false;
  // A whole note is 4 beats, so "/8" is 4 / 8 = 0.5. The dot comes before the count: "/8.*3" is
  // 0.5 * 1.5 * 3 = 2.25 beats. Divisions need not be powers of two; "/12" gives a third of a
  // beat.
  double value = 4.0 / division;
  i = j;
  if (i < s.size() && s[i] == '.') {
    value *= 1.5;
    ++i;
  }
  if (i < s.size() && s[i] == '*') {
    int times = 0;
    if (!ParseInteger(s.substr(i + 1), times) || times < 1 || times > 64) return false;
    value *= times;
    i = s.size();
  }
  if (i != s.size()) return false;
  beats = value;
  return true;
}

struct Pitch {
  int semitone = 0;       // from C in its octave, accidentals applied
  int octave = -1;        // -1 when the token keeps the current octave
  std::string_view rest;  // whatever follows the pitch
};

// An accidental may leave the range 0 to 11: "cb" is -1 and "b#" is 12, which MidiOf carries into
// the neighbouring octave. A 'b' right after the letter is a flat, so "bb" is one note, B flat.
bool ParsePitch(std::string_view s, Pitch& pitch) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (s.empty() || s[0] < 'a' || s[0] > 'g') return false;
  pitch.semitone = kSemitones[s[0] - 'a'];
  std::size_t i = 1;
  if (i < s.size() && s[i] == '#') {
    ++pitch.semitone;
    ++i;
  } else if (i < s.size() && s[i] == 'b') {
    --pitch.semitone;
    ++i;
  }
  pitch.octave = -1;
  if (i < s.size() && IsDigit(s[i])) {
    pitch.octave = s[i] - '0';
    ++i;
  }
  pitch.rest = s.substr(i);
  return true;
}

bool ParseWaveform(std::string_view name, Instrument& in) {
  struct Entry {
    const char* name;
    Source source;
    Waveform waveform;
    Drum drum;
  };
  static const Entry kEntries[] = {
      {"sine", Source::Wave, Waveform::Sine, Drum::Kick},
      {"triangle", Source::Wave, Waveform::Triangle, Drum::Kick},
      {"saw", Source::Wave, Waveform::Saw, Drum::Kick},
      {"square", Source::Wave, Waveform::Square, Drum::Kick},
      {"pulse", Source::Wave, Waveform::Pulse, Drum::Kick},
      {"noise", Source::Wave, Waveform::Noise, Drum::Kick},
      {"pluck", Source::Pluck, Waveform::Sine, Drum::Kick},
      {"fm", Source::Fm, Waveform::Sine, Drum::Kick},
      {"kick", Source::Drum, Waveform::Sine, Drum::Kick},
      {"snare", Source::Drum, Waveform::Sine, Drum::Snare},
      {"hat", Source::Drum, Waveform::Sine, Drum::Hat},
      {"openhat", Source::Drum, Waveform::Sine, Drum::OpenHat},
      {"clap", Source::Drum, Waveform::Sine, Drum::Clap},
      {"tom", Source::Drum, Waveform::Sine, Drum::Tom},
      {"shaker", Source::Drum, Waveform::Sine, Drum::Shaker},
      {"crash", Source::Drum, Waveform::Sine, Drum::Crash},
  };
  for (const Entry& e : kEntries) {
    if (name == e.name) {
      in.source = e.source;
      in.waveform = e.waveform;
      in.drum = e.drum;
      return true;
    }
  }
  return false;
}

// Comma-separated numbers, each inside its own range.
bool ParseList(std::string_view s, std::initializer_list<std::pair<double, double>> ranges,
               std::vector<double>& values) {
  values.clear();
  std::size_t start = 0;
  // `start` goes one past the end once the last part is taken, which tells "nothing left" from an
  // empty last part. For two ranges, "5,0.3" (size 5) moves it through 0, 2 and 6 and passes; "5"
  // runs out before the second range, and "5,0.3,1" stops at 6 instead of 8.
  for (const auto& [low, high] : ranges) {
    if (start > s.size()) return false;
    const std::size_t comma = s.find(',', start);
    const std::string_view part = s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    double v = 0.0;
    if (!ParseNumber(part, v) || v < low || v > high) return false;
    values.push_back(v);
    start = comma == std::string_view::npos ? s.size() + 1 : comma + 1;
  }
  return start == s.size() + 1;
}

// The cursor of one voice, with times in beats. It lives through the whole score, so a voice's
// second part line goes on where the first one stopped, with the same octave, length and velocity.
struct PartState {
  double position = 0.0;
  int octave = 4;
  double length = 1.0;
  float velocity = 0.8f;
  int transpose = 0;
  std::vector<float> lastPitches{60.0f};
  std::vector<std::size_t> lastNotes;  // what a tie extends
};

// Serves one score: Run clears the output but not the counters, voices and phrases held here, so a
// second text needs a new Parser. Whatever goes wrong stores its reason through Fail, and the
// false it returns is passed up to Run.
class Parser {
 public:
  explicit Parser(ParsedScore& out) : out_(out) {}

  bool Run(std::string_view text, std::string& error) {
    out_ = ParsedScore{};
    if (text.size() > kMaxTextBytes) return Report("the score is larger than 1 MB", error);
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      ++lineNumber_;
      if (!Line(line)) return Report(reason_, error);
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    // Zero makes Report leave out the "line N" prefix: what Finish finds wrong belongs to the
    // whole score.
    lineNumber_ = 0;
    if (!Finish()) return Report(reason_, error);
    return true;
  }

 private:
  bool Report(const std::string& reason, std::string& error) {
    error = lineNumber_ > 0 ? "line " + std::to_string(lineNumber_) + ": " + reason : reason;
    return false;
  }

  bool Fail(std::string reason) {
    reason_ = std::move(reason);
    return false;
  }

  bool Line(std::string_view line) {
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) return true;
    const std::string_view head = words[0];
    // A colon in the first word marks a part, and it is looked for before the keywords, so a voice
    // may even be called "tempo". "bass:c" works, but "bass : c" does not, as its first word has
    // no colon.
    const std::size_t colon = head.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view name = head.substr(0, colon);
      const int voice = FindVoice(name);
      if (voice < 0) return Fail("no voice named " + Quote(name));
      const std::size_t at = line.find(':');
      sawPart_ = true;
      return Play(voice, Tokenize(line.substr(at + 1)), 0);
    }
    if (head == "voice") return Voice(words);
    if (head == "phrase") return DefinePhrase(line, words);
    if (head == "tempo") return Setting(words, 20.0, 400.0, [this](double v) { out_.tempo = v; });
    if (head == "beats") {
      // Bar lines are checked while a part plays, against the beatsPerBar of that moment; a later
      // change would leave them checked against the wrong bar.
      if (sawPart_) return Fail("'beats' must come before the first part");
      return Setting(words, 1.0, 16.0, [this](double v) { out_.beatsPerBar = static_cast<int>(v); }, true);
    }
    if (head == "bars") return Setting(words, 1.0, 1000.0, [this](double v) { bars_ = static_cast<int>(v); }, true);
    if (head == "level") return Setting(words, 0.05, 1.0, [this](double v) { out_.peak = static_cast<float>(v); });
    if (head == "reverb") return Reverb(words);
    return Fail("unknown line " + Quote(head));
  }

  // Checks the number before `apply` runs, so a refused line changes nothing. `whole` also refuses
  // fractions, which keeps the callers' casts to int exact.
  template <class Apply>
  bool Setting(const std::vector<std::string_view>& words, double low, double high, Apply apply,
               bool whole = false) {
    double v = 0.0;
    if (words.size() != 2 || !ParseNumber(words[1], v) || v < low || v > high || (whole && v != std::floor(v))) {
      return Fail(Quote(words[0]) + " takes one number from " + FormatNumber(low) + " to " + FormatNumber(high));
    }
    apply(v);
    return true;
  }

  bool Reverb(const std::vector<std::string_view>& words) {
    double values[3] = {0.0, out_.reverbRoom, out_.reverbDamping};
    if (words.size() < 2 || words.size() > 4) return Fail("'reverb' takes a level, and a room size and damping");
    for (std::size_t i = 1; i < words.size(); ++i) {
      if (!ParseNumber(words[i], values[i - 1]) || values[i - 1] < 0.0 || values[i - 1] > 1.0) {
        return Fail("reverb settings are numbers from 0 to 1");
      }
    }
    out_.reverbLevel = static_cast<float>(values[0]);
    out_.reverbRoom = static_cast<float>(values[1]);
    out_.reverbDamping = static_cast<float>(values[2]);
    return true;
  }

  int FindVoice(std::string_view name) const {
    const auto it = voiceIndex_.find(name);
    return it == voiceIndex_.end() ? -1 : it->second;
  }

  bool Voice(const std::vector<std::string_view>& words) {
    if (words.size() < 2 || !IsName(words[1])) return Fail("'voice' needs a name of letters, digits and _");
    if (FindVoice(words[1]) >= 0) return Fail("voice " + Quote(words[1]) + " is declared twice");
    if (out_.voices.size() >= kMaxVoices) return Fail("more than 32 voices");
    ScoreVoice voice;
    voice.name = std::string(words[1]);
    for (std::size_t i = 2; i < words.size(); ++i) {
      if (!VoiceSetting(words[i], voice)) return false;
    }
    // The index is taken before the push, and `parts_` grows along with `voices`: one number must
    // name the same voice in both, in the map and in the notes.
    voiceIndex_.emplace(voice.name, static_cast<int>(out_.voices.size()));
    out_.voices.push_back(std::move(voice));
    parts_.emplace_back();
    return true;
  }

  bool VoiceSetting(std::string_view word, ScoreVoice& voice) {
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos) return Fail("voice setting " + Quote(word) + " needs key=value");
    const std::string_view key = word.substr(0, equals);
    const std::string_view value = word.substr(equals + 1);
    Instrument& in = voice.instrument;
    if (key == "wave") {
      if (!ParseWaveform(value, in)) return Fail("unknown wave " + Quote(value));
      return true;
    }
    std::vector<double> v;
    if (key == "vibrato") {
      if (!ParseList(value, {{0.0, 20.0}, {0.0, 2.0}}, v)) return Fail("vibrato=rate,depth (Hz 0-20, semitones 0-2)");
      in.vibratoRate = static_cast<float>(v[0]);
      in.vibratoDepth = static_cast<float>(v[1]);
      return true;
    }
    if (key == "fm") {
      if (!ParseList(value, {{0.0, 16.0}, {0.0, 20.0}}, v)) return Fail("fm=ratio,index (0-16, 0-20)");
      in.fmRatio = static_cast<float>(v[0]);
      in.fmIndex = static_cast<float>(v[1]);
      return true;
    }
    if (key == "echo") {
      if (!ParseList(value, {{0.05, 4.0}, {0.0, 0.9}, {0.0, 1.0}}, v)) {
        return Fail("echo=beats,feedback,level (0.05-4, 0-0.9, 0-1)");
      }
      in.echoBeats = static_cast<float>(v[0]);
      in.echoFeedback = static_cast<float>(v[1]);
      in.echoLevel = static_cast<float>(v[2]);
      return true;
    }
    if (key == "octave") {
      int shift = 0;
      if (!ParseInteger(value, shift) || shift < -4 || shift > 4) return Fail("octave takes a whole number from -4 to 4");
      voice.octaveShift = shift;
      return true;
    }
    struct Field {
      const char* key;
      float* target;
      double low, high;
    };
    const Field fields[] = {
        {"gain", &in.gain, 0.0, 4.0},
        {"duty", &in.duty, 0.02, 0.98},
        {"detune", &in.detune, -100.0, 100.0},
        {"attack", &in.envelope.attack, 0.0, 10.0},
        {"decay", &in.envelope.decay, 0.0, 10.0},
        {"sustain", &in.envelope.sustain, 0.0, 1.0},
        {"release", &in.envelope.release, 0.0, 10.0},
        {"cutoff", &in.cutoff, 0.0, 11000.0},
        {"resonance", &in.resonance, 0.3, 20.0},
        {"filterenv", &in.filterEnvelope, -8.0, 8.0},
        {"filterdecay", &in.filterDecay, 0.005, 10.0},
        {"vibratodelay", &in.vibratoDelay, 0.0, 10.0},
        {"fmdecay", &in.fmDecay, 0.01, 10.0},
        {"bright", &in.brightness, 0.0, 1.0},
        {"ring", &in.ring, 0.05, 10.0},
        {"send", &in.send, 0.0, 1.0},
    };
    for (const Field& field : fields) {
      if (key != field.key) continue;
      double number = 0.0;
      if (!ParseNumber(value, number) || number < field.low || number > field.high) {
        return Fail(Quote(key) + " takes a number from " + FormatNumber(field.low) + " to " + FormatNumber(field.high));
      }
      *field.target = static_cast<float>(number);
      // For a drum, "decay" is the length of the hit.
      if (key == "decay") in.drumDecay = static_cast<float>(number);
      return true;
    }
    return Fail("unknown voice setting " + Quote(key));
  }

  bool DefinePhrase(std::string_view line, const std::vector<std::string_view>& words) {
    if (words.size() < 2) return Fail("'phrase' needs a name");
    std::string_view name = words[1];
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    if (!IsName(name)) return Fail("a phrase name is letters, digits and _");
    // words[1] is a view into `line`, so the pointer difference is its offset. In "phrase riff: c
    // e" that is 7, plus 5 for "riff:" with its colon, and the tokens are read from 12 on.
    const std::size_t after = static_cast<std::size_t>(words[1].data() - line.data()) + words[1].size();
    const Tokens tokens = Tokenize(line.substr(after));
    // A name used again adds to its phrase, so a long phrase can be spread over lines. The tokens
    // are not checked here: a mistake in them shows when a part plays them, under that part's line
    // number.
    Tokens& phrase = phrases_[std::string(name)];
    phrase.insert(phrase.end(), tokens.begin(), tokens.end());
    return true;
  }

  const Tokens* FindPhrase(std::string_view name) const {
    const auto it = phrases_.find(name);
    return it == phrases_.end() ? nullptr : &it->second;
  }

  bool Play(int voice, const Tokens& tokens, int depth) { return PlayRange(voice, tokens, 0, tokens.size(), depth); }

  // Plays the tokens from `begin` up to but not including `end`. State is not put back after a
  // repeat or phrase: an octave, length or transpose set inside holds for the next pass and for
  // what follows.
  bool PlayRange(int voice, const Tokens& tokens, std::size_t begin, std::size_t end, int depth) {
    if (depth > kMaxDepth) return Fail("phrases and repeats nest deeper than 8");
    PartState& state = parts_[voice];
    for (std::size_t i = begin; i < end; ++i) {
      // Counted over the whole score and never reset, so nested repeats add up: eight levels of
      // ")64" would otherwise unroll to 64^8 passes.
      if (++steps_ > kMaxSteps) return Fail("the score unrolls to too many steps");
      const std::string& token = tokens[i];
      if (token == "(") {
        std::size_t close = i + 1;
        int open = 1;
        // Counts nesting to find the partner: in "( c ( e )3 )2" the count goes 1, 2, 1, 0 and
        // ends at ")2", so "e" plays six times. The search stays inside this range, so a bracket
        // must close in the part line or phrase it opened in.
        for (; close < end; ++close) {
          if (tokens[close] == "(") ++open;
          if (tokens[close][0] == ')' && --open == 0) break;
        }
        if (close >= end) return Fail("'(' is never closed");
        int times = 2;
        const std::string_view suffix = std::string_view(tokens[close]).substr(1);
        if (!suffix.empty() && (!ParseInteger(suffix, times) || times < 1 || times > kMaxRepeat)) {
          return Fail("a repeat ')N' takes N from 1 to 64");
        }
        for (int r = 0; r < times; ++r) {
          if (!PlayRange(voice, tokens, i + 1, close, depth + 1)) return false;
        }
        i = close;
      } else if (token[0] == ')') {
        return Fail("')' without '('");
      } else if (token == "[") {
        std::size_t close = i + 1;
        while (close < end && tokens[close][0] != ']') ++close;
        if (close >= end) return Fail("'[' is never closed");
        if (!Chord(voice, tokens, i + 1, close)) return false;
        i = close;
      } else if (token[0] == ']') {
        return Fail("']' without '['");
      } else if (token == "|") {
        // A check that moves nothing. `beat` counts in bars: with 4 beats a bar, position 8 gives
        // 2 and passes, 6 gives 1.5 and fails.
        const double bar = out_.beatsPerBar;
        const double beat = state.position / bar;
        if (std::fabs(beat - std::round(beat)) > kEpsilon) {
          return Fail("bar line in voice " + Quote(out_.voices[voice].name) + " falls at beat " +
                      FormatNumber(state.position) + ", not on a bar");
        }
      } else if (token[0] == '@') {
        // The phrase plays with the voice's present octave, length and transpose, so it can sound
        // different in two voices. The pointer holds because phrases are added between parts, not
        // while one plays.
        const Tokens* phrase = FindPhrase(std::string_view(token).substr(1));
        if (phrase == nullptr) return Fail("no phrase named " + Quote(token.substr(1)));
        if (!Play(voice, *phrase, depth + 1)) return false;
      } else if (!Step(voice, token)) {
        return false;
      }
    }
    return true;
  }

  bool Step(int voice, const std::string& token) {
    PartState& state = parts_[voice];
    const std::string_view rest = std::string_view(token).substr(1);
    switch (token[0]) {
      case '/':
        if (!ParseLength(token, state.length)) return Fail("bad length " + Quote(token));
        return true;
      case 'v': {
        double v = 0.0;
        if (!ParseNumber(rest, v) || v < 0.0 || v > 1.5) return Fail("velocity 'vN' takes N from 0 to 1.5");
        state.velocity = static_cast<float>(v);
        return true;
      }
      case 'o': {
        int v = 0;
        // "o4" sets the octave, but 'o' is also a soft hit: "o..x" fails as a number and goes on
        // to the grid code below.
        if (ParseInteger(rest, v) && v >= 0 && v <= 9) {
          state.octave = v;
          return true;
        }
        if (!IsGrid(token)) return Fail("octave 'oN' takes N from 0 to 9");
        break;
      }
      case 't': {
        int v = 0;
        if (!ParseInteger(rest, v) || v < -48 || v > 48) return Fail("transpose 'tN' takes N from -48 to 48");
        state.transpose = v;
        return true;
      }
      case 'r': {
        // A rest's own length does not carry on: long silences would otherwise leak into grids.
        double length = state.length;
        if (!rest.empty() && !ParseLength(rest, length)) return Fail("bad length " + Quote(token));
        state.position += length;
        // With no last notes, a tie after a rest is refused instead of stretching a note across
        // the silence.
        state.lastNotes.clear();
        return true;
      }
      case '~':
        return Tie(voice, rest);
      case '=': {
        Pitch pitch;
        if (!ParsePitch(rest, pitch) || !pitch.rest.empty()) return Fail("'=' takes a plain note, got " + Quote(token));
        if (pitch.octave >= 0) state.octave = pitch.octave;
        // Sets what the next grid hits will sound without playing it. Octave and transpose are
        // worked in here, so a later 'tN' does not move those hits.
        state.lastPitches = {MidiOf(voice, pitch.semitone)};
        return true;
      }
      default:
        break;
    }
    if (IsGrid(token)) {
      for (char c : token) {
        // Each step of a grid costs like a token of its own, or one long grid replayed
        // through repeats would run for hours.
        if (++steps_ > kMaxSteps) return Fail("the score unrolls to too many steps");
        // A dot is a silent step and does not hold the hit before it: at "/16", "x..x" lasts one
        // beat, with hits of a quarter beat at 0 and 0.75.
        if (c == '.') {
          state.position += state.length;
          state.lastNotes.clear();
          continue;
        }
        // At the starting velocity of 0.8, 'X' plays at 1.0, 'x' at 0.8 and 'o' at 0.4.
        const float accent = c == 'X' ? 1.25f : (c == 'o' ? 0.5f : 1.0f);
        const std::vector<float> pitches = state.lastPitches;
        if (!Emit(voice, pitches, state.length, state.velocity * accent)) return false;
      }
      return true;
    }
    Pitch pitch;
    if (!ParsePitch(token, pitch)) return Fail("unknown token " + Quote(token));
    if (!pitch.rest.empty() && !ParseLength(pitch.rest, state.length)) return Fail("bad length in " + Quote(token));
    if (pitch.octave >= 0) state.octave = pitch.octave;
    return Emit(voice, {MidiOf(voice, pitch.semitone)}, state.length, state.velocity);
  }

  // MIDI counts C4 as 60, hence the + 1: "a4" is 12 * 5 + 9 = 69. With an octave shift of -1 and
  // "t2", "d4" is 12 * 4 + 2 + 2 = 52. Callers must store a token's octave first, as this reads it
  // from the state.
  float MidiOf(int voice, int semitone) const {
    const PartState& state = parts_[voice];
    return static_cast<float>(12 * (state.octave + 1 + out_.voices[voice].octaveShift) + semitone + state.transpose);
  }

  bool Chord(int voice, const Tokens& tokens, std::size_t begin, std::size_t close) {
    PartState& state = parts_[voice];
    std::vector<float> pitches;
    for (std::size_t i = begin; i < close; ++i) {
      Pitch pitch;
      if (!ParsePitch(tokens[i], pitch) || !pitch.rest.empty()) {
        return Fail("a chord holds plain notes, got " + Quote(tokens[i]));
      }
      // The octave carries from note to note and out of the chord: in "[c4 e g]" all three are in
      // octave 4.
      if (pitch.octave >= 0) state.octave = pitch.octave;
      pitches.push_back(MidiOf(voice, pitch.semitone));
    }
    if (pitches.empty()) return Fail("an empty chord");
    const std::string_view suffix = std::string_view(tokens[close]).substr(1);
    if (!suffix.empty() && !ParseLength(suffix, state.length)) return Fail("bad chord length " + Quote(tokens[close]));
    return Emit(voice, pitches, state.length, state.velocity);
  }

  bool Emit(int voice, const std::vector<float>& pitches, double length, float velocity) {
    PartState& state = parts_[voice];
    if (out_.notes.size() + pitches.size() > kMaxNotes) return Fail("more than 200000 notes");
    state.lastNotes.clear();
    for (float pitch : pitches) {
      // 12 is C0 and 120 is C9; octave shift and transpose can push a valid token past either.
      if (pitch < 12.0f || pitch > 120.0f) return Fail("a note outside the playable range");
      // Taken before the push, the size is the new note's index. Indices stay right when `notes`
      // grows and moves its memory; pointers would not.
      state.lastNotes.push_back(out_.notes.size());
      out_.notes.push_back({voice, state.position, length, pitch, velocity});
    }
    state.lastPitches = pitches;
    state.position += length;
    return true;
  }

  // Adds to the last notes instead of starting new ones. "c/4 ~/8" gives one note of 1 + 0.5 = 1.5
  // beats and leaves the eighth as the current length. lastNotes is kept, so ties can follow one
  // another, and a tied chord grows as a whole.
  bool Tie(int voice, std::string_view lengthText) {
    PartState& state = parts_[voice];
    if (!lengthText.empty() && !ParseLength(lengthText, state.length)) return Fail("bad tie length");
    if (state.lastNotes.empty()) return Fail("'~' must follow a note");
    for (std::size_t index : state.lastNotes) out_.notes[index].lengthBeats += state.length;
    state.position += state.length;
    return true;
  }

  bool Finish() {
    double longest = 0.0;
    for (const PartState& part : parts_) longest = std::max(longest, part.position);
    const double bar = out_.beatsPerBar;
    if (bars_ > 0) {
      out_.loopBeats = bars_ * bar;
      for (std::size_t v = 0; v < parts_.size(); ++v) {
        if (parts_[v].position > out_.loopBeats + kEpsilon) {
          return Fail("voice " + Quote(out_.voices[v].name) + " plays " + FormatNumber(parts_[v].position) +
                      " beats, past the loop of " + FormatNumber(out_.loopBeats));
        }
      }
    } else {
      // Rounds up to whole bars: with 4 beats a bar, 9 beats give 2.25 bars and a loop of 12.
      // Taking off kEpsilon first keeps 8 beats plus a rounding error from growing to a third bar.
      out_.loopBeats = std::ceil(longest / bar - kEpsilon) * bar;
    }
    if (out_.notes.empty() || out_.loopBeats <= 0.0) return Fail("the score plays no notes");
    if (out_.LoopSeconds() > kMaxLoopSeconds) return Fail("the score is longer than 300 seconds");
    // Summed here and not in Emit, because ties can still lengthen a note and a tempo line may
    // come after the parts.
    double sounding = 0.0;
    for (const ScoreNote& note : out_.notes) {
      const Instrument& instrument = out_.voices[note.voice].instrument;
      sounding += SoundingSeconds(instrument, static_cast<float>(note.lengthBeats * out_.SecondsPerBeat()));
    }
    if (sounding > kMaxNoteSeconds) return Fail("the notes sound for more than 10000 seconds in all");
    return true;
  }

  ParsedScore& out_;
  std::vector<PartState> parts_;
  // Looked up on every step: a score with thousands of names must not slow each one down.
  std::map<std::string, int, std::less<>> voiceIndex_;
  std::map<std::string, Tokens, std::less<>> phrases_;
  std::string reason_;
  int lineNumber_ = 0;
  int bars_ = 0;
  std::size_t steps_ = 0;
  bool sawPart_ = false;
};

}  // namespace

bool ParseScore(std::string_view text, ParsedScore& out, std::string& error) {
  // A fresh Parser for each call. `error` is written on failure alone, and `out` then holds
  // whatever had been read.
  Parser parser(out);
  return parser.Run(text, error);
}

}  // namespace hl::synth
