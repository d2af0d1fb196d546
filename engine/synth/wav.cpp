#include "engine/synth/wav.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>

namespace hl::synth {

namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xffff);
  PutU16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

constexpr std::uint32_t kFormatPcm = 1;
constexpr std::uint32_t kFormatImaAdpcm = 0x0011;
constexpr std::uint32_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxSampleRate = 384000;

std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

bool TagAt(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

// ---- IMA ADPCM --------------------------------------------------------------------------------
// Each 4-bit code moves the running sample by a step (sign bit 8, magnitude bits 4, 2 and 1 worth
// one, a half and a quarter step, plus an eighth) and moves the step index along the table.

constexpr int kAdpcmSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kAdpcmMaxIndex = 88;
constexpr int kAdpcmIndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

struct AdpcmChannel {
  int sample = 0;
  int index = 0;
};

// How far a code moves the sample, before its sign.
constexpr int AdpcmMove(int index, int code) {
  const int step = kAdpcmSteps[index];
  int move = step >> 3;
  if (code & 4) move += step;
  if (code & 2) move += step >> 1;
  if (code & 1) move += step >> 2;
  return move;
}

int AdpcmNext(int sample, int index, int code) {
  const int move = AdpcmMove(index, code);
  return std::clamp((code & 8) ? sample - move : sample + move, -32768, 32767);
}

int AdpcmNextIndex(int index, int code) { return std::clamp(index + kAdpcmIndexMoves[code & 7], 0, kAdpcmMaxIndex); }

void AdpcmApply(AdpcmChannel& channel, int code) {
  channel.sample = AdpcmNext(channel.sample, channel.index, code);
  channel.index = AdpcmNextIndex(channel.index, code);
}

// Frames of a block of `bytes` bytes, a full or a short last one: the header's sample, then two
// codes a byte (mono) or eight codes a channel in each group of 8 bytes (stereo).
std::size_t AdpcmBlockFrames(std::size_t bytes, int channels) {
  const std::size_t header = 4u * static_cast<std::size_t>(channels);
  if (bytes < header) return 0;
  if (channels == 1) return 1 + (bytes - header) * 2;
  return 1 + (bytes - header) / 8 * 8;
}

// One channel of one block, coded: the step index its header gives and the codes after the
// header's exact sample.
struct ChannelRun {
  int startIndex = 0;
  std::vector<std::uint8_t> codes;
};

// Codes `frames` frames of `samples` (interleaved by `channels`) as one block of one channel,
// padded to `codeCount` codes, keeping the summed squared error over the block low. What the
// decoder does next depends on its step index and its sample; after each code the search keeps
// the best way so far to end on each of the 89 step indices (a trellis over the step index: of
// two ways to one index the one with less error stays, whatever its sample), and the block's
// start index is free as well. Against taking the nearest code each time, this wins most on
// attacks and edges, where growing the step a few samples early pays off.
ChannelRun AdpcmEncodeChannel(const std::int16_t* samples, int channels, std::size_t frames, std::size_t codeCount) {
  constexpr int kStates = kAdpcmMaxIndex + 1;
  // How far each magnitude code moves the sample at each step index.
  constexpr std::array<int, kStates * 8> kMoves = [] {
    std::array<int, kStates * 8> table{};
    for (int index = 0; index < kStates; ++index) {
      for (int code = 0; code < 8; ++code) table[static_cast<std::size_t>(index * 8 + code)] = AdpcmMove(index, code);
    }
    return table;
  }();
  struct Way {
    long long error = 0;
    int sample = 0;
  };
  ChannelRun run;
  run.codes.resize(codeCount);
  if (codeCount == 0) return run;
  // Every index can be reached at every step (from the one above it by a small code, and the
  // top one from itself), so each of them always has a way.
  std::array<Way, kStates> now;
  std::array<Way, kStates> next;
  now.fill({0, samples[0]});
  // For each code and each index a way ends on there: the index it came from and the code.
  std::vector<std::uint8_t> cameFrom(codeCount * kStates);
  std::vector<std::uint8_t> codes(codeCount * kStates);
  for (std::size_t i = 0; i < codeCount; ++i) {
    // Padding after the last frame costs nothing.
    const bool counts = i + 1 < frames;
    const int target = samples[std::min(i + 1, frames - 1) * static_cast<std::size_t>(channels)];
    next.fill({-1, 0});
    std::uint8_t* stepFrom = cameFrom.data() + i * kStates;
    std::uint8_t* stepCodes = codes.data() + i * kStates;
    for (int p = 0; p < kStates; ++p) {
      const int sample = now[static_cast<std::size_t>(p)].sample;
      const int* move = kMoves.data() + p * 8;
      const auto offer = [&](int code, int landed) {
        const long long miss = counts ? target - landed : 0;
        const long long error = now[static_cast<std::size_t>(p)].error + miss * miss;
        const int index = AdpcmNextIndex(p, code);
        Way& way = next[static_cast<std::size_t>(index)];
        if (way.error >= 0 && error >= way.error) return;
        way = {error, landed};
        stepFrom[index] = static_cast<std::uint8_t>(p);
        stepCodes[index] = static_cast<std::uint8_t>(code);
      };
      // Of the two signs of a magnitude, the one that lands closer: the move towards the target,
      // unless clamping at full scale makes the other one closer.
      const auto withSign = [&](int code, int& landed) {
        const int up = std::min(sample + move[code], 32767);
        const int down = std::max(sample - move[code], -32768);
        landed = std::abs(target - down) < std::abs(target - up) ? down : up;
        return landed == up ? code : code | 8;
      };
      // The four small codes all step the index down, so only the closest of them can be best.
      int smallLanded = 0;
      int smallCode = withSign(0, smallLanded);
      for (int code = 1; code < 4; ++code) {
        int landed = 0;
        const int signedCode = withSign(code, landed);
        if (std::abs(target - landed) < std::abs(target - smallLanded)) {
          smallCode = signedCode;
          smallLanded = landed;
        }
      }
      offer(smallCode, smallLanded);
      for (int code = 4; code < 8; ++code) {
        int landed = 0;
        const int signedCode = withSign(code, landed);
        offer(signedCode, landed);
      }
    }
    now = next;
  }
  // Back from the best way through the whole block.
  std::size_t at = 0;
  for (std::size_t index = 1; index < now.size(); ++index) {
    if (now[index].error < now[at].error) at = index;
  }
  for (std::size_t i = codeCount; i-- > 0;) {
    run.codes[i] = codes[i * kStates + at];
    at = cameFrom[i * kStates + at];
  }
  run.startIndex = static_cast<int>(at);
  return run;
}

// ---- reading ----------------------------------------------------------------------------------

struct Format {
  std::uint32_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  std::size_t blockBytes = 0;
  std::size_t blockFrames = 0;  // IMA ADPCM only
};

bool ReadFormat(std::span<const std::uint8_t> body, Format& format, std::string& error) {
  if (body.size() < 16) {
    error = "format chunk too short";
    return false;
  }
  std::uint32_t tag = U16(body, 0);
  // The extensible form names its real format in the first two bytes of a sub-format id.
  if (tag == kFormatExtensible && body.size() >= 26) tag = U16(body, 24);
  const std::uint32_t channels = U16(body, 2);
  const std::uint32_t rate = U32(body, 4);
  const std::uint32_t blockAlign = U16(body, 12);
  const std::uint32_t bits = U16(body, 14);
  if (tag == kFormatPcm) {
    if (bits != 16) {
      error = "not 16-bit PCM";
      return false;
    }
  } else if (tag == kFormatImaAdpcm) {
    if (bits != 4) {
      error = "IMA ADPCM with other than 4 bits a sample";
      return false;
    }
  } else {
    error = "not 16-bit PCM or IMA ADPCM";
    return false;
  }
  if (channels < 1 || channels > 2) {
    error = "only mono and stereo are supported";
    return false;
  }
  if (rate < 1 || rate > kMaxSampleRate) {
    error = "sample rate out of range";
    return false;
  }
  format.tag = tag;
  format.channels = static_cast<int>(channels);
  format.sampleRate = static_cast<int>(rate);
  format.blockBytes = blockAlign;
  if (tag == kFormatPcm) {
    if (blockAlign != channels * 2) {
      error = "block size does not match the channel count";
      return false;
    }
    return true;
  }
  // An IMA ADPCM block is a 4-byte header a channel, then codes: for stereo in groups of
  // 4 bytes a channel, which the block must hold whole.
  const std::uint32_t header = 4 * channels;
  if (blockAlign <= header || (channels == 2 && (blockAlign - header) % header != 0)) {
    error = "block size does not fit IMA ADPCM";
    return false;
  }
  format.blockFrames = AdpcmBlockFrames(blockAlign, format.channels);
  // The frames a block holds, when given, must be what the block size says.
  if (body.size() >= 20 && U16(body, 16) >= 2 && U16(body, 18) != format.blockFrames) {
    error = "samples a block do not match the block size";
    return false;
  }
  return true;
}

bool DecodePcmData(std::span<const std::uint8_t> data, const Format& format, Pcm& out) {
  // A trailing partial frame is dropped.
  const std::size_t frameBytes = static_cast<std::size_t>(format.channels) * 2;
  const std::size_t count = data.size() / frameBytes * static_cast<std::size_t>(format.channels);
  out.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    out.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(data, i * 2)));
  }
  return true;
}

// `declaredFrames` is the "fact" chunk's count, or negative when there is none.
bool DecodeAdpcmData(std::span<const std::uint8_t> data, const Format& format, long long declaredFrames, Pcm& out,
                     std::string& error) {
  const std::size_t channels = static_cast<std::size_t>(format.channels);
  const std::size_t header = 4 * channels;
  const std::size_t fullBlocks = data.size() / format.blockBytes;
  const std::size_t rest = data.size() % format.blockBytes;
  if (rest > 0 && rest < header) {
    error = "the last block is cut short inside its header";
    return false;
  }
  const std::size_t held = fullBlocks * format.blockFrames + (rest > 0 ? AdpcmBlockFrames(rest, format.channels) : 0);
  if (declaredFrames >= 0 && static_cast<unsigned long long>(declaredFrames) > held) {
    error = "the sample count is more than the sound data holds";
    return false;
  }
  const std::size_t frames = declaredFrames >= 0 ? static_cast<std::size_t>(declaredFrames) : held;
  out.samples.assign(frames * channels, 0);
  std::size_t frame = 0;
  for (std::size_t block = 0; frame < frames; ++block) {
    const std::span<const std::uint8_t> bytes =
        data.subspan(block * format.blockBytes, std::min(format.blockBytes, data.size() - block * format.blockBytes));
    const std::size_t blockFrames = std::min(AdpcmBlockFrames(bytes.size(), format.channels), frames - frame);
    std::int16_t* samples = out.samples.data() + frame * channels;
    for (std::size_t c = 0; c < channels; ++c) {
      AdpcmChannel channel;
      channel.sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(bytes, 4 * c)));
      channel.index = bytes[4 * c + 2];
      if (channel.index > kAdpcmMaxIndex) {
        error = "a block's step index is out of range";
        return false;
      }
      samples[c] = static_cast<std::int16_t>(channel.sample);
      for (std::size_t i = 1; i < blockFrames; ++i) {
        // Code i - 1 of this channel: mono packs two a byte, stereo eight of a channel in 4 bytes,
        // then eight of the other.
        const std::size_t n = i - 1;
        const std::size_t at = channels == 1 ? header + n / 2 : header + (n / 8) * 8 + 4 * c + (n % 8) / 2;
        const int code = (n % 2 == 0) ? (bytes[at] & 0x0f) : (bytes[at] >> 4);
        AdpcmApply(channel, code);
        samples[i * channels + c] = static_cast<std::int16_t>(channel.sample);
      }
    }
    frame += blockFrames;
  }
  return true;
}

// The sampler chunk ("smpl") with one forward loop over every frame, played on without end:
// how a RIFF/WAVE file says that it is a loop.
constexpr std::uint32_t kLoopChunkBody = 36 + 24;

void PutLoopChunk(std::vector<std::uint8_t>& out, std::uint32_t rate, std::size_t frames) {
  PutTag(out, "smpl");
  PutU32(out, kLoopChunkBody);
  PutU32(out, 0);                                              // manufacturer
  PutU32(out, 0);                                              // product
  PutU32(out, rate > 0 ? 1000000000u / rate : 0);              // nanoseconds a sample
  PutU32(out, 60);                                             // unity note: middle C
  PutU32(out, 0);                                              // pitch fraction
  PutU32(out, 0);                                              // SMPTE format
  PutU32(out, 0);                                              // SMPTE offset
  PutU32(out, 1);                                              // loops
  PutU32(out, 0);                                              // sampler data
  PutU32(out, 0);                                              // cue point
  PutU32(out, 0);                                              // forward
  PutU32(out, 0);                                              // first frame
  PutU32(out, frames > 0 ? static_cast<std::uint32_t>(frames - 1) : 0);  // last frame
  PutU32(out, 0);                                              // fraction
  PutU32(out, 0);                                              // plays: for ever
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Pcm& pcm) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  const std::uint32_t channels = static_cast<std::uint32_t>(pcm.channels);
  const std::uint32_t rate = static_cast<std::uint32_t>(pcm.sampleRate);
  std::vector<std::uint8_t> out;
  const std::uint32_t loopBytes = pcm.loops ? 8 + kLoopChunkBody : 0;
  out.reserve(44 + loopBytes + dataBytes);
  PutTag(out, "RIFF");
  PutU32(out, 36 + loopBytes + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // integer PCM
  PutU16(out, channels);
  PutU32(out, rate);
  PutU32(out, rate * channels * 2);
  PutU16(out, channels * 2);
  PutU16(out, 16);
  if (pcm.loops) PutLoopChunk(out, rate, pcm.samples.size() / std::max<std::size_t>(channels, 1));
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (std::int16_t s : pcm.samples) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

std::vector<std::uint8_t> EncodeWavAdpcm(const Pcm& pcm) {
  const int channels = std::clamp(pcm.channels, 1, 2);
  const std::size_t blockBytes = static_cast<std::size_t>(kAdpcmMonoBlockBytes) * static_cast<std::size_t>(channels);
  const std::size_t blockFrames = AdpcmBlockFrames(blockBytes, channels);
  const std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(channels);

  std::vector<std::uint8_t> data;
  data.reserve(frames / blockFrames * blockBytes + blockBytes);
  for (std::size_t first = 0; first < frames; first += blockFrames) {
    const std::size_t count = std::min(blockFrames, frames - first);
    // Codes come in groups of eight a channel (4 bytes), so a short last block is padded to one.
    const std::size_t codeCount = (count - 1 + 7) / 8 * 8;
    ChannelRun runs[2];
    for (int c = 0; c < channels; ++c) {
      const std::int16_t* samples = pcm.samples.data() + first * static_cast<std::size_t>(channels) + c;
      runs[c] = AdpcmEncodeChannel(samples, channels, count, codeCount);
      // The header: the block's first sample as it is, and the step index its codes start from.
      PutU16(data, static_cast<std::uint16_t>(samples[0]));
      data.push_back(static_cast<std::uint8_t>(runs[c].startIndex));
      data.push_back(0);
    }
    for (std::size_t group = 0; group < codeCount; group += 8) {
      for (int c = 0; c < channels; ++c) {
        for (std::size_t i = group; i < group + 8; i += 2) {
          data.push_back(static_cast<std::uint8_t>(runs[c].codes[i] | (runs[c].codes[i + 1] << 4)));
        }
      }
    }
  }

  const std::uint32_t rate = static_cast<std::uint32_t>(pcm.sampleRate);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(data.size());
  std::vector<std::uint8_t> out;
  const std::uint32_t loopBytes = pcm.loops ? 8 + kLoopChunkBody : 0;
  out.reserve(60 + loopBytes + data.size());
  PutTag(out, "RIFF");
  PutU32(out, 4 + (8 + 20) + (8 + 4) + loopBytes + (8 + dataBytes));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 20);
  PutU16(out, kFormatImaAdpcm);
  PutU16(out, static_cast<std::uint32_t>(channels));
  PutU32(out, rate);
  PutU32(out, static_cast<std::uint32_t>(rate * blockBytes / blockFrames));  // bytes a second
  PutU16(out, static_cast<std::uint32_t>(blockBytes));
  PutU16(out, 4);  // bits a sample
  PutU16(out, 2);  // size of the extension: the frames a block holds
  PutU16(out, static_cast<std::uint32_t>(blockFrames));
  PutTag(out, "fact");
  PutU32(out, 4);
  PutU32(out, static_cast<std::uint32_t>(frames));
  if (pcm.loops) PutLoopChunk(out, rate, frames);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

bool DecodeWav(std::span<const std::uint8_t> bytes, Pcm& out, std::string& error) {
  if (bytes.size() < 12 || !TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  Format format;
  bool haveFormat = false;
  long long declaredFrames = -1;
  bool loops = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::size_t size = U32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (size > bytes.size() - body) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    if (TagAt(bytes, at, "fmt ")) {
      if (!ReadFormat(bytes.subspan(body, size), format, error)) return false;
      haveFormat = true;
    } else if (TagAt(bytes, at, "fact") && size >= 4) {
      // The frames of a compressed file (its last block may be padded); read when it comes
      // before the sound data, as writers put it.
      declaredFrames = U32(bytes, body);
    } else if (TagAt(bytes, at, "smpl") && size >= 36) {
      // A sampler chunk that names a loop: the sound is meant to play on until stopped.
      loops = U32(bytes, body + 28) > 0;
    } else if (TagAt(bytes, at, "data")) {
      if (!haveFormat) {
        error = "sound data before its format";
        return false;
      }
      out.sampleRate = format.sampleRate;
      out.channels = format.channels;
      out.loops = loops;
      const std::span<const std::uint8_t> data = bytes.subspan(body, size);
      if (format.tag == kFormatPcm) return DecodePcmData(data, format, out);
      return DecodeAdpcmData(data, format, declaredFrames, out, error);
    }
    at = body + size + (size & 1u);
  }
  error = haveFormat ? "no sound data" : "no format chunk";
  return false;
}

}  // namespace hl::synth
