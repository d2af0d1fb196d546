// Draws a waveform and a spectrogram of every clip of the game into one PNG per clip.
// Usage: hl_audio_contact_sheets <Audio dir> <output dir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/synth/score.h"
#include "engine/synth/frequency_analysis.h"
#include "engine/synth/wav.h"
#include "tools/audio/sheets/canvas.h"

namespace fs = std::filesystem;
using tools::audio::Canvas;
using tools::audio::Rgb;

namespace {

// The panels are stacked as title, wave and spectrum, 34 + 140 + 320 = 494 pixels high. One pixel
// column covers the same stretch of time in both plots.
constexpr int kWidth = 1200;
constexpr int kTitle = 34;
constexpr int kWave = 140;
constexpr int kSpectrum = 320;
constexpr float kLowHz = 40.0f;
constexpr float kHighHz = 11025.0f;
constexpr float kFloorDb = -72.0f;

const Rgb kBackground{18, 20, 28};
const Rgb kInk{230, 232, 240};
const Rgb kGuide{70, 74, 92};
const Rgb kWaveColour{90, 210, 200};

// Dark blue through purple and orange to pale yellow, loudest brightest.
Rgb Heat(float u) {
  static const Rgb stops[] = {{0, 0, 8}, {60, 15, 110}, {170, 40, 110}, {240, 110, 40}, {252, 240, 170}};
  // Five stops make four segments. The index stops at 3 so that u = 1 blends fully into the last
  // stop instead of reading past it. For u = 0.6 the scaled value is 2.4, so red is 170 + 70 * 0.4
  // = 198.
  u = std::clamp(u, 0.0f, 1.0f) * 4.0f;
  const int i = std::min(3, static_cast<int>(u));
  const float f = u - i;
  const auto mix = [f](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a + (b - a) * f); };
  return {mix(stops[i].r, stops[i + 1].r), mix(stops[i].g, stops[i + 1].g), mix(stops[i].b, stops[i + 1].b)};
}

std::vector<float> ToFloats(const hl::synth::Pcm& pcm) {
  std::vector<float> out(pcm.samples.size());
  // Dividing by 32768 maps the lowest 16-bit sample to exactly -1 and the highest to just under 1.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = pcm.samples[i] / 32768.0f;
  return out;
}

void DrawWave(Canvas& canvas, const std::vector<float>& samples, int top) {
  const int middle = top + kWave / 2;
  canvas.Fill(0, middle, kWidth, 1, kGuide);
  for (int x = 0; x < kWidth; ++x) {
    // Each column shows the lowest and highest of its share of samples: 48000 samples give 40 per
    // column. Clips shorter than the picture is wide still get one sample per column through `from
    // + 1`, and an empty clip leaves a flat line.
    const std::size_t from = samples.size() * x / kWidth;
    const std::size_t to = std::max(from + 1, samples.size() * (x + 1) / kWidth);
    float low = 0.0f, high = 0.0f;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) {
      low = std::min(low, samples[i]);
      high = std::max(high, samples[i]);
    }
    // Full scale reaches 68 rows from the middle, which keeps the bar inside its panel. As `low`
    // and `high` start at zero, the bar always touches the middle line.
    const int y0 = middle - static_cast<int>(high * (kWave / 2 - 2));
    const int y1 = middle - static_cast<int>(low * (kWave / 2 - 2));
    canvas.Fill(x, y0, 1, std::max(1, y1 - y0 + 1), kWaveColour);
  }
}

// Rows are logarithmic in pitch, with kLowHz at the bottom and kHighHz at the top. 1000 Hz gives u
// = 0.573 and lands 137 rows below `top`. This is the inverse of the row-to-pitch formula in
// DrawSpectrum, so change both together or the guide lines will drift from the picture.
int RowOf(float hz, int top) {
  const float u = std::log(hz / kLowHz) / std::log(kHighHz / kLowHz);
  return top + kSpectrum - 1 - static_cast<int>(u * (kSpectrum - 1));
}

// Works in two passes, because colours are relative to the loudest value of the whole clip, which
// is known only once every column has been analysed.
void DrawSpectrum(Canvas& canvas, const std::vector<float>& samples, int sampleRate, int top) {
  const double seconds = static_cast<double>(samples.size()) / sampleRate;
  // Long clips want fine pitch, short ones fine timing.
  int size = 256;
  while (size < 2048 && size < static_cast<int>(samples.size() / 24)) size *= 2;
  // By now `size` is a power of two from 256 to 2048. With 24000 samples the limit is 1000, so it
  // doubles from 256 to 512 to 1024 and stops.
  std::vector<std::vector<float>> columns(kWidth);
  float loudest = -200.0f;
  for (int x = 0; x < kWidth; ++x) {
    const long centre = static_cast<long>((x + 0.5) * samples.size() / kWidth);
    columns[x] = hl::synth::SpectrumDb(samples, centre, size);
    for (float db : columns[x]) loudest = std::max(loudest, db);
  }
  for (int x = 0; x < kWidth; ++x) {
    for (int row = 0; row < kSpectrum; ++row) {
      const float u = 1.0f - static_cast<float>(row) / (kSpectrum - 1);
      const float hz = kLowHz * std::pow(kHighHz / kLowHz, u);
      // Turns a pitch into a spectrum index: 1000 Hz with size 1024 at 44100 Hz gives 23.2, so bin
      // 23. The clamp below covers low sample rates whose spectrum ends under kHighHz, and it
      // needs columns that are not empty.
      const float bin = hz * size / sampleRate;
      const std::size_t k = std::min(columns[x].size() - 1, static_cast<std::size_t>(bin));
      const float db = columns[x][k] - loudest;
      // `db` is zero or less here. The loudest value maps to 1, -36 dB to 0.5, and anything at or
      // below kFloorDb to the darkest colour.
      canvas.Set(x, top + row, Heat(1.0f - db / kFloorDb));
    }
  }
  for (float hz : {100.0f, 1000.0f, 10000.0f}) {
    const int y = RowOf(hz, top);
    for (int x = 0; x < kWidth; x += 4) canvas.Set(x, y, kGuide);
    canvas.Text(4, y - 12, hz >= 1000.0f ? std::to_string(static_cast<int>(hz / 1000)) + " kHz"
                                         : std::to_string(static_cast<int>(hz)) + " Hz",
                kInk, 1);
  }
  // Tick spacing follows the length: a 2.6 s clip is marked every 0.1 s, a 10 s one every second,
  // a 30 s one every 5 s.
  const double tick = seconds > 20.0 ? 5.0 : (seconds > 4.0 ? 1.0 : 0.1);
  for (double t = tick; t < seconds; t += tick) {
    const int x = static_cast<int>(t / seconds * kWidth);
    canvas.Fill(x, top + kSpectrum - 8, 1, 8, kInk);
  }
}

// The picture is named after `name` alone, so effects and music need distinct names to keep
// separate pictures. A long title is cut to fit the buffer.
bool DrawSheet(const std::string& name, const std::string& kind, const hl::synth::Pcm& pcm, const fs::path& out) {
  const std::vector<float> samples = ToFloats(pcm);
  const double seconds = static_cast<double>(samples.size()) / pcm.sampleRate;
  Canvas canvas(kWidth, kTitle + kWave + kSpectrum, kBackground);
  char title[256];
  std::snprintf(title, sizeof title, "%s   %s   %.2f s", name.c_str(), kind.c_str(), seconds);
  canvas.Text(8, 8, title, kInk, 2);
  DrawWave(canvas, samples, kTitle);
  DrawSpectrum(canvas, samples, pcm.sampleRate, kTitle + kWave);
  return canvas.WritePng((out / (name + ".png")).string());
}

bool ReadBytes(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// With the error code, a folder that cannot be opened yields an empty list instead of an
// exception. Sorting is needed because directory order is unspecified.
std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() == extension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// Returns 2 for wrong arguments and 1 at the first clip that fails, leaving earlier pictures in
// place. Finding no clips at all also counts as failure.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <Audio dir> <output dir>\n", argv[0]);
    return 2;
  }
  const fs::path audio = argv[1];
  const fs::path out = argv[2];
  std::error_code error;
  fs::create_directories(out, error);
  int drawn = 0;
  for (const fs::path& path : FilesIn(audio / "SE", ".wav")) {
    std::string bytes;
    hl::synth::Pcm pcm;
    std::string reason;
    if (!ReadBytes(path, bytes) ||
        !hl::synth::DecodeWav(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), pcm, reason)) {
      std::fprintf(stderr, "audio sheets: cannot read %s %s\n", path.string().c_str(), reason.c_str());
      return 1;
    }
    if (!DrawSheet(path.stem().string(), "sound effect", pcm, out)) return 1;
    ++drawn;
  }
  for (const fs::path& path : FilesIn(audio / "BGM", ".score")) {
    std::string text;
    hl::synth::Pcm pcm;
    std::string reason;
    if (!ReadBytes(path, text) || !hl::synth::RenderScore(text, pcm, reason)) {
      std::fprintf(stderr, "audio sheets: cannot render %s %s\n", path.string().c_str(), reason.c_str());
      return 1;
    }
    if (!DrawSheet(path.stem().string(), "music", pcm, out)) return 1;
    ++drawn;
  }
  std::printf("audio sheets: %d pictures in %s\n", drawn, out.string().c_str());
  return drawn > 0 ? 0 : 1;
}
