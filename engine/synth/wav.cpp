#include "engine/synth/wav.h"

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
constexpr std::uint32_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxSampleRate = 384000;

std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

bool TagAt(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
  int channels = 0;
  int sampleRate = 0;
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
  if (tag != kFormatPcm || bits != 16) {
    error = "not 16-bit PCM";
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
  if (blockAlign != channels * 2) {
    error = "block size does not match the channel count";
    return false;
  }
  format.channels = static_cast<int>(channels);
  format.sampleRate = static_cast<int>(rate);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Pcm& pcm) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  const std::uint32_t channels = static_cast<std::uint32_t>(pcm.channels);
  const std::uint32_t rate = static_cast<std::uint32_t>(pcm.sampleRate);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // integer PCM
  PutU16(out, channels);
  PutU32(out, rate);
  PutU32(out, rate * channels * 2);
  PutU16(out, channels * 2);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (std::int16_t s : pcm.samples) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool DecodeWav(std::span<const std::uint8_t> bytes, Pcm& out, std::string& error) {
  if (bytes.size() < 12 || !TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  Format format;
  bool haveFormat = false;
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
    } else if (TagAt(bytes, at, "data")) {
      if (!haveFormat) {
        error = "sound data before its format";
        return false;
      }
      // A trailing partial frame is dropped.
      const std::size_t frameBytes = static_cast<std::size_t>(format.channels) * 2;
      const std::size_t count = size / frameBytes * static_cast<std::size_t>(format.channels);
      out.sampleRate = format.sampleRate;
      out.channels = format.channels;
      out.samples.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        out.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(bytes, body + i * 2)));
      }
      return true;
    }
    at = body + size + (size & 1u);
  }
  error = haveFormat ? "no sound data" : "no format chunk";
  return false;
}

}  // namespace hl::synth
