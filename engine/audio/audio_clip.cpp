/*
 * Turns a file's bytes into a playable clip by one of two routes. WAV data is decoded to samples
 * at load, while a music score is only measured and its text kept. The first call to samples()
 * renders that text and drops it, so the pending text doubles as the flag that rendering is still
 * due. Load failures come back as a null pointer with a reason, whereas render failures are logged
 * and leave the clip silent.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <utility>

#include "engine/log/debug.h"
#include "engine/synth/pcm.h"
#include "engine/synth/score.h"
#include "engine/synth/score_parser.h"
#include "engine/synth/wav.h"

namespace hl {
namespace {

// Far above any clip the game ships; keeps a stray huge file from eating the memory.
constexpr std::uintmax_t kMaxClipFileBytes = 64u << 20;

bool ReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot be read";
    return false;
  }
  if (size > kMaxClipFileBytes) {
    error = "too large for a sound clip";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size));
  // A read that comes up short of the measured size sets the stream's fail state, so a file that
  // shrank in between is refused rather than padded with zeros.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot be read";
    return false;
  }
  return true;
}

std::string LowerExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

bool IsScore(const std::filesystem::path& path) { return LowerExtension(path) == ".score"; }

}  // namespace

// Members initialise in the header's declaration order, so length_ counts the samples before
// samples_ moves them away; keep length_ declared first. The integer division gives whole frames:
// 88200 samples in 2 channels at 44100 Hz are 44100 frames, or 1 second.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples, bool loops)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : synth::kSampleRate),
      channels_(channels > 0 ? channels : 1),
      length_(static_cast<double>(samples.size() / static_cast<std::size_t>(channels_)) / sampleRate_),
      loops_(loops),
      samples_(std::move(samples)) {}

// The rate and the single channel are set before anything is rendered; samples() holds the
// rendered result to them.
AudioClip::AudioClip(std::string name, double length, std::string scoreText)
    : name_(std::move(name)),
      sampleRate_(synth::kSampleRate),
      channels_(1),
      length_(length),
      pendingScore_(std::move(scoreText)) {}

std::shared_ptr<AudioClip> AudioClip::FromScore(std::string name, std::string scoreText, std::string& error) {
  const double length = synth::ScoreDuration(scoreText);
  if (length < 0.0) {
    // Parsed again only to say which line is wrong; a good score is read once.
    synth::ParsedScore ignored;
    std::string reason;
    synth::ParseScore(scoreText, ignored, reason);
    error = "malformed music score: " + reason;
    return nullptr;
  }
  // The score constructor is private, which std::make_shared cannot reach, hence the plain new.
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), length, std::move(scoreText)));
}

bool AudioClip::IsClipFile(const std::filesystem::path& path) {
  const std::string extension = LowerExtension(path);
  return extension == ".wav" || extension == ".score";
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string& error) {
  if (!IsClipFile(path)) {
    error = "not a sound clip";
    return nullptr;
  }
  std::string bytes;
  if (!ReadFile(path, bytes, error)) return nullptr;
  std::string name = path.stem().string();
  if (IsScore(path)) return FromScore(std::move(name), std::move(bytes), error);
  synth::Pcm wav;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (!synth::DecodeWav(std::span<const std::uint8_t>(data, bytes.size()), wav, error)) return nullptr;
  return std::make_shared<AudioClip>(std::move(name), wav.sampleRate, wav.channels, std::move(wav.samples), wav.loops);
}

// Const to callers, yet the first call on a score clip fills the mutable samples_.
const std::vector<std::int16_t>& AudioClip::samples() const {
  if (pendingScore_.empty()) return samples_;
  synth::Pcm pcm;
  std::string error;
  if (!synth::RenderScore(pendingScore_, pcm, error)) {
    Debug::LogError("Music \"" + name_ + "\" could not be rendered: " + error);
  } else if (pcm.sampleRate != sampleRate_ || pcm.channels != channels_) {
    Debug::LogError("Music \"" + name_ + "\" rendered in an unexpected sample format");
  } else {
    samples_ = std::move(pcm.samples);
  }
  // Cleared after a failure too, so a bad score is tried and logged once, and later calls return
  // the empty samples.
  pendingScore_.clear();
  return samples_;
}

}  // namespace hl
