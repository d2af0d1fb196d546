#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hl {

// A sound the game can play: 16-bit samples, interleaved by channel. A clip made from a music
// score knows its length at once but renders its samples only when first asked for them, so
// loading stays quick and a run without sound output never renders music at all.
class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples, bool loops = false);

  // A clip from a music score; empty with the reason in `error` when the score is malformed.
  static std::shared_ptr<AudioClip> FromScore(std::string name, std::string scoreText, std::string& error);
  // A ".wav" or ".score" file, named after the file without its extension; empty with the reason
  // in `error` when the file cannot be read or is damaged.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path, std::string& error);
  // Whether the file's extension is one Load reads (".wav", ".score", in any case).
  static bool IsClipFile(const std::filesystem::path& path);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // Seconds.
  double length() const { return length_; }
  // Whether the clip is a seamless loop, meant to play until stopped (the file says so).
  bool loops() const { return loops_; }
  // Renders a score on the first call; a score that fails to render is logged and stays silent.
  const std::vector<std::int16_t>& samples() const;

 private:
  AudioClip(std::string name, double length, std::string scoreText);

  std::string name_;
  int sampleRate_;
  int channels_;
  double length_;
  bool loops_ = false;
  mutable std::vector<std::int16_t> samples_;
  mutable std::string pendingScore_;
};

}  // namespace hl
