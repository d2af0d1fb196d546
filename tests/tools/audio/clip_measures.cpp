/*
 * Computes figures that describe a clip from its float samples, with no state kept between calls.
 * The level measures work on the samples directly. The others cut the clip into frames, take each
 * frame's spectrum in decibels, turn bins into hertz and mostly turn decibels back into power with
 * 10^(dB/10) before summing. Empty or silent input has a defined result in each measure, so
 * callers need no special case for it.
 */
#include "tests/tools/audio/clip_measures.h"

#include <algorithm>
#include <cmath>

#include "engine/synth/pcm.h"
#include "engine/synth/frequency_analysis.h"

namespace audio_measures {

namespace {

constexpr double kRate = hl::synth::kSampleRate;

double HzOfBin(std::size_t bin, int size) { return bin * kRate / size; }

}  // namespace

// Covers from up to but not including to, with to cut back to the clip's length. An empty range
// gives 0 and avoids dividing by zero.
double Rms(const std::vector<float>& x, std::size_t from, std::size_t to) {
  to = std::min(to, x.size());
  if (to <= from) return 0.0;
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

float Peak(const std::vector<float>& x) {
  float peak = 0.0f;
  for (float v : x) peak = std::max(peak, std::fabs(v));
  return peak;
}

double TypicalStep(const std::vector<float>& x) {
  // One sample has no step, and for an empty clip the size minus one below would wrap around.
  if (x.size() < 2) return 0.0;
  double sum = 0.0;
  for (std::size_t i = 1; i < x.size(); ++i) sum += static_cast<double>(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
  return std::sqrt(sum / static_cast<double>(x.size() - 1));
}

std::vector<double> Fingerprint(const std::vector<float>& x) {
  // Where the sound's energy lies in pitch (first half) and how it moves in time (second half),
  // each scaled to unit length.
  constexpr int kBands = 32;
  constexpr int kSlices = 32;
  constexpr int kSize = 1024;
  std::vector<double> spectrum(kBands, 0.0);
  std::vector<double> envelope(kSlices, 0.0);
  for (int slice = 0; slice < kSlices; ++slice) {
    // The middle of each slice: 3200 samples give centres 50, 150 and so on up to 3150. Slices
    // scale with the clip, so clips of different lengths compare by relative time.
    const long centre = static_cast<long>(x.size() * (slice + 0.5) / kSlices);
    const std::vector<float> db = hl::synth::SpectrumDb(x, centre, kSize);
    // Bin 0 is 0 Hz, whose logarithm below would be minus infinity.
    for (std::size_t bin = 1; bin < db.size(); ++bin) {
      const double hz = HzOfBin(bin, kSize);
      // Bands are equal steps of log frequency from 40 to 11025 Hz, about a quarter octave each.
      // For 440 Hz, 32 * ln(11) / ln(275.6) is 13.66, so band 13. The cast rounds toward zero, so
      // frequencies from about 34 Hz up to 40 also land in band 0.
      const int band = static_cast<int>(kBands * std::log(hz / 40.0) / std::log(11025.0 / 40.0));
      if (band < 0 || band >= kBands) continue;
      const double power = std::pow(10.0, db[bin] / 10.0);
      spectrum[band] += power;
      envelope[slice] += power;
    }
  }
  std::vector<double> picture;
  for (std::vector<double>* part : {&spectrum, &envelope}) {
    double length = 0.0;
    for (double& v : *part) {
      // The root turns power into amplitude, so one loud band dominates less. The squares add up
      // to the total power again, and its root is the length to divide by.
      v = std::sqrt(v);
      length += v * v;
    }
    // The small term keeps the division defined when a part sums to zero.
    length = std::sqrt(length) + 1e-12;
    for (double v : *part) picture.push_back(v / length);
  }
  return picture;
}

// Both fingerprints must have the same length. Each half is non-negative with unit length, so each
// sum runs from 0 to 1, and multiplying lets a mismatch in either pull the result down: 0.9 and
// 0.5 give 0.45.
double Similarity(const std::vector<double>& a, const std::vector<double>& b) {
  // Alike only if both the pitch and the time halves match.
  const std::size_t half = a.size() / 2;
  double pitch = 0.0, time = 0.0;
  for (std::size_t i = 0; i < half; ++i) pitch += a[i] * b[i];
  for (std::size_t i = half; i < a.size(); ++i) time += a[i] * b[i];
  return pitch * time;
}

double BeatStrength(const std::vector<float>& x) {
  constexpr int kSize = 1024;
  constexpr int kHop = 512;
  // Onset strength: how much louder each band got since the frame before.
  std::vector<double> flux;
  std::vector<float> previous;
  // Half a minute shows a beat as well as the whole track would.
  const long end = std::min(static_cast<long>(x.size()), static_cast<long>(30.0 * kRate));
  for (long centre = 0; centre < end; centre += kHop) {
    const std::vector<float> db = hl::synth::SpectrumDb(x, centre, kSize);
    double rise = 0.0;
    if (!previous.empty()) {
      // Only rises count, so fading notes add nothing. Levels are floored at -80 dB to ignore
      // flicker near silence: going from -90 to -70 counts as 10.
      for (std::size_t k = 1; k < db.size(); ++k) rise += std::max(0.0f, std::max(db[k], -80.0f) - std::max(previous[k], -80.0f));
    }
    // The first frame has nothing before it and adds a 0, which keeps one entry per frame.
    flux.push_back(rise);
    previous = db;
  }
  double mean = 0.0;
  for (double f : flux) mean += f;
  mean /= static_cast<double>(flux.size());
  double energy = 0.0;
  for (double& f : flux) {
    // Without removing the mean, a constant level would correlate with itself at every lag and
    // look like a beat.
    f -= mean;
    energy += f * f;
  }
  // Too little variation, or under 1 dB of summed rise per frame on average, means no onsets worth
  // correlating. An empty clip also leaves here, since its energy is 0.
  if (energy <= 1e-9 * static_cast<double>(flux.size()) || mean < 1.0) return 0.0;
  const int shortest = static_cast<int>(0.25 * kRate / kHop);
  const int longest = static_cast<int>(1.5 * kRate / kHop);
  double best = 0.0;
  // Correlates the onset curve with itself shifted by lag frames. Dividing by the energy brings a
  // strong repeat towards 1, and a curve that never correlates positively stays at 0.
  for (int lag = shortest; lag <= longest && lag < static_cast<int>(flux.size()); ++lag) {
    double sum = 0.0;
    for (std::size_t i = static_cast<std::size_t>(lag); i < flux.size(); ++i) sum += flux[i] * flux[i - lag];
    best = std::max(best, sum / energy);
  }
  return best;
}

double Flatness(const std::vector<float>& x) {
  constexpr int kSize = 2048;
  double total = 0.0;
  int frames = 0;
  // Frames lie wholly inside the clip and start 6144 samples apart, so about a third of the clip
  // is examined.
  for (long centre = kSize / 2; centre + kSize / 2 < static_cast<long>(x.size()); centre += 3 * kSize) {
    const std::vector<float> db = hl::synth::SpectrumDb(x, centre, kSize);
    double logSum = 0.0, sum = 0.0;
    int bins = 0;
    for (std::size_t k = 1; k < db.size(); ++k) {
      if (HzOfBin(k, kSize) < 60.0) continue;
      const double power = std::pow(10.0, db[k] / 10.0) + 1e-12;
      logSum += std::log(power);
      sum += power;
      ++bins;
    }
    if (sum / bins < 1e-9) continue;  // silence says nothing
    // Geometric mean over arithmetic mean of the power. Equal bins give 1, while powers 1 and 0.01
    // give 0.1 / 0.505, about 0.2.
    total += std::exp(logSum / bins) / (sum / bins);
    ++frames;
  }
  // With no usable frame the result is 1, so a silent or very short clip cannot pass as tonal.
  return frames > 0 ? total / frames : 1.0;
}

std::vector<int> LeadingPitchClasses(const std::vector<float>& x) {
  constexpr int kSize = 4096;
  const long hop = static_cast<long>(kRate / 4);
  std::vector<int> classes;
  for (long centre = kSize / 2; centre + kSize / 2 < static_cast<long>(x.size()); centre += hop) {
    const std::vector<float> db = hl::synth::SpectrumDb(x, centre, kSize);
    double chroma[12] = {};
    double total = 0.0;
    for (std::size_t k = 1; k < db.size(); ++k) {
      const double hz = HzOfBin(k, kSize);
      if (hz < 80.0 || hz > 2000.0) continue;
      const double power = std::pow(10.0, db[k] / 10.0);
      // Semitones from middle C: 440 Hz gives 9 and 220 Hz gives -3. The remainder keeps its sign
      // in C++, so the next line adds 12 and both land in class 9, A.
      const int pitch = static_cast<int>(std::lround(12.0 * std::log2(hz / 261.6256)));
      chroma[((pitch % 12) + 12) % 12] += power;
      total += power;
    }
    // Quiet frames add no entry, so neighbours in the result may lie further apart in time than
    // one hop.
    if (total < 1e-7) continue;
    classes.push_back(static_cast<int>(std::max_element(chroma, chroma + 12) - chroma));
  }
  return classes;
}

}  // namespace audio_measures
