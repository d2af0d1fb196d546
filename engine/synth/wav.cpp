#include "engine/synth/wav.h"

#include <cstring>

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

std::uint32_t U16At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8);
}

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) { return U16At(b, at) | (U16At(b, at + 2) << 16); }

bool TagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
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

bool DecodeWav(const std::vector<std::uint8_t>& bytes, Pcm& out, std::string& error) {
  if (bytes.size() < 12 || !TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = U32At(bytes, at + 4);
    const std::size_t body = at + 8;
    if (size > bytes.size() - body) {
      error = "chunk runs past the end of the file";
      return false;
    }
    if (TagAt(bytes, at, "fmt ")) {
      if (size < 16) {
        error = "format chunk too short";
        return false;
      }
      const std::uint32_t format = U16At(bytes, body);
      const std::uint32_t channels = U16At(bytes, body + 2);
      const std::uint32_t rate = U32At(bytes, body + 4);
      const std::uint32_t bits = U16At(bytes, body + 14);
      if (format != 1 || bits != 16) {
        error = "only 16-bit integer PCM is supported";
        return false;
      }
      if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
        error = "unsupported channel count or sample rate";
        return false;
      }
      out.channels = static_cast<int>(channels);
      out.sampleRate = static_cast<int>(rate);
      haveFormat = true;
    } else if (TagAt(bytes, at, "data")) {
      if (!haveFormat) {
        error = "data chunk before the format chunk";
        return false;
      }
      const std::size_t frameBytes = static_cast<std::size_t>(out.channels) * 2;
      const std::size_t count = (size / frameBytes) * frameBytes / 2;
      out.samples.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        out.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(U16At(bytes, body + i * 2)));
      }
      return true;
    }
    at = body + size + (size & 1u);
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

}  // namespace hl::synth
