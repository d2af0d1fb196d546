/*
 * Builds WAV bytes and audio clips in memory for tests, and records what the engine asks of its
 * audio backend. The Put functions append little-endian values, Chunk frames a body and Riff joins
 * chunks, so a test can swap one piece for a broken one, while Wav gives the well-formed whole.
 * Recording installs a RecordingBackend whose log is shared with the test, so the calls can be
 * read while the engine owns the backend.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace audio_test {

// Low byte first, and bits above the lowest 16 are dropped: 0xFFFE is stored as FE FF.
inline void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xffff);
  PutU16(out, v >> 16);
}

// Copies exactly four characters without a terminator, so shorter tags need padding, as in "fmt "
// with its space.
inline void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// One chunk; `declaredSize` lets a test write a header that lies about the body.
inline std::vector<std::uint8_t> Chunk(const char* tag, const std::vector<std::uint8_t>& body,
                                       std::int64_t declaredSize = -1) {
  std::vector<std::uint8_t> out;
  PutTag(out, tag);
  // A negative declaredSize means the true body size; from 0 up it is written as given, whatever
  // the body holds.
  PutU32(out, static_cast<std::uint32_t>(declaredSize < 0 ? static_cast<std::int64_t>(body.size()) : declaredSize));
  out.insert(out.end(), body.begin(), body.end());
  // RIFF chunks start at even offsets, and the pad byte is not counted in the size: a 3-byte body
  // declares 3 but takes 4. A chunk with a declared size gets no pad.
  if (body.size() % 2 == 1 && declaredSize < 0) out.push_back(0);
  return out;
}

// Gives the 16-byte PCM format body. A negative blockAlign is worked out from the rest: 2 channels
// of 16 bits make 4 bytes a frame, and at 44100 Hz 176400 bytes a second.
inline std::vector<std::uint8_t> FormatBody(int channels, int rate, int bits = 16, int tag = 1, int blockAlign = -1) {
  std::vector<std::uint8_t> body;
  PutU16(body, static_cast<std::uint32_t>(tag));
  PutU16(body, static_cast<std::uint32_t>(channels));
  PutU32(body, static_cast<std::uint32_t>(rate));
  PutU32(body, static_cast<std::uint32_t>(rate * channels * bits / 8));
  PutU16(body, static_cast<std::uint32_t>(blockAlign < 0 ? channels * bits / 8 : blockAlign));
  PutU16(body, static_cast<std::uint32_t>(bits));
  return body;
}

inline std::vector<std::uint8_t> SampleBody(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> body;
  for (std::int16_t s : samples) PutU16(body, static_cast<std::uint16_t>(s));
  return body;
}

inline std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::vector<std::uint8_t> inner;
  PutTag(inner, "WAVE");
  for (const auto& chunk : chunks) inner.insert(inner.end(), chunk.begin(), chunk.end());
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  // The RIFF size counts the WAVE tag and the chunks, but not the 8 bytes of tag and size before
  // them.
  PutU32(out, static_cast<std::uint32_t>(inner.size()));
  out.insert(out.end(), inner.begin(), inner.end());
  return out;
}

inline std::vector<std::uint8_t> Wav(int rate, int channels, const std::vector<std::int16_t>& samples) {
  return Riff({Chunk("fmt ", FormatBody(channels, rate)), Chunk("data", SampleBody(samples))});
}

// A mono clip of `frames` samples at 1000 Hz, so lengths are exact in milliseconds.
inline std::vector<std::uint8_t> WavOfFrames(int frames) {
  return Wav(1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(frames), 100));
}

inline std::shared_ptr<hl::AudioClip> Clip(std::string name, double seconds) {
  // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number does
  // not lose one; 0.05 s gives 50 frames.
  const auto frames = static_cast<std::size_t>(seconds * 1000.0 + 0.5);
  return std::make_shared<hl::AudioClip>(std::move(name), 1000, 1, std::vector<std::int16_t>(frames, 100));
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A backend that writes down what the engine asks of it.
struct RecordingBackend : hl::AudioBackend {
  // Kept apart from the backend and held by shared pointer, since the backend itself is handed
  // over to hl::Audio.
  struct Log {
    std::vector<std::pair<hl::VoiceKey, hl::VoiceState>> applied;
    std::vector<hl::VoiceKey> released;
    std::vector<bool> listener;
  };
  explicit RecordingBackend(std::shared_ptr<Log> log) : log(std::move(log)) {}
  std::string_view name() const override { return "recording"; }
  // Stores a copy of the state for each call, so that a test can compare one frame with another.
  void Apply(hl::VoiceKey voice, const hl::VoiceState& state) override { log->applied.emplace_back(voice, state); }
  void Release(hl::VoiceKey voice) override { log->released.push_back(voice); }
  void SetListenerActive(bool active) override { log->listener.push_back(active); }
  std::shared_ptr<Log> log;
};

// Installs a recording backend for the life of the test, then goes back to headless.
struct Recording {
  Recording() : log(std::make_shared<RecordingBackend::Log>()) {
    hl::Audio::UseBackend(std::make_unique<RecordingBackend>(log));
  }
  ~Recording() { hl::Audio::UseBackend(nullptr); }
  // A copy's destructor would take the backend out while the first Recording still needs it.
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  std::shared_ptr<RecordingBackend::Log> log;
};

}  // namespace audio_test
