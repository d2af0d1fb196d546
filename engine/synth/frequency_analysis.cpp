/*
 * Measures the spectrum of a stretch of samples. SpectrumDb copies the stretch into a complex
 * frame under a Hann window, transforms it in place with Fft and converts the lower half of the
 * bins to dB. The upper half mirrors the lower for real input, so it is dropped.
 */
#include "engine/synth/frequency_analysis.h"

#include <cmath>
#include <complex>
#include <utility>

namespace hl::synth {

namespace {

void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Here j is i with its bits reversed: for n = 8, 1 pairs with 4 and 3 with 6. Swapping only when
  // i < j keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const double angle = -2.0 * 3.141592653589793 / static_cast<double>(length);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += length) {
      std::complex<double> w(1.0, 0.0);
      for (std::size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
        w *= step;
      }
    }
  }
}

}  // namespace

std::vector<float> SpectrumDb(const std::vector<float>& samples, long centre, int size) {
  std::vector<std::complex<double>> frame(static_cast<std::size_t>(size));
  const long start = centre - size / 2;
  for (int i = 0; i < size; ++i) {
    const long at = start + i;
    const double x = at >= 0 && at < static_cast<long>(samples.size()) ? samples[static_cast<std::size_t>(at)] : 0.0;
    const double hann = 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * i / (size - 1));
    frame[static_cast<std::size_t>(i)] = x * hann;
  }
  Fft(frame);
  std::vector<float> db(static_cast<std::size_t>(size / 2));
  for (std::size_t k = 0; k < db.size(); ++k) {
    // A full-scale sine leaves size / 4 in its bin: half goes to the mirror bin and the window
    // averages one half. The 1e-9 below holds silence at -180 dB.
    const double magnitude = std::abs(frame[k]) * 4.0 / size;
    db[k] = static_cast<float>(20.0 * std::log10(magnitude + 1e-9));
  }
  return db;
}

}  // namespace hl::synth
