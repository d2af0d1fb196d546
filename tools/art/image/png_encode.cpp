/*
 * Writes an Image as a PNG file in memory. EncodePng puts out the signature and header, then
 * filters and compresses the whole picture twice, once plain and once with a filter chosen per
 * row, and keeps the smaller result as a single data chunk. PutChunk frames each part with its
 * length and checksum. An empty result stands for failure, so callers must test for it before
 * writing a file.
 */
#include <zlib.h>

#include <cstdlib>

#include "tools/art/image/image.h"

namespace tools::art {
namespace {

// PNG stores its numbers with the highest byte first.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because the checksum covers the type and the data but not
  // the length.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<std::uint32_t>(crc));
}

// Has to agree with the decoder's function, ties included, since the decoder repeats the same
// prediction.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// With `adaptive`, each row takes the filter whose output has the smallest sum of magnitudes,
// which suits smooth pictures such as distance fields; flat-coloured art packs smaller with no
// filter at all, so the encoder tries both.
std::vector<std::uint8_t> FilterRows(const Image& image, bool adaptive) {
  const int stride = image.width * image.channels;
  const int bpp = image.channels;
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(stride + 1) * image.height);
  std::vector<std::uint8_t> best(stride), trial(stride);
  // Stands in for the row above the first one, which PNG treats as all zeros.
  const std::vector<std::uint8_t> zero(stride, 0);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = image.At(0, y);
    const std::uint8_t* up = y > 0 ? image.At(0, y - 1) : zero.data();
    long best_score = -1;
    int best_filter = 0;
    for (int filter = 0; filter < (adaptive ? 5 : 1); ++filter) {
      long score = 0;
      for (int i = 0; i < stride; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = up[i];
        const int c = i >= bpp ? up[i - bpp] : 0;
        int predicted = 0;
        switch (filter) {
          case 1: predicted = a; break;
          case 2: predicted = b; break;
          case 3: predicted = (a + b) / 2; break;
          case 4: predicted = Paeth(a, b, c); break;
          default: break;
        }
        // The difference wraps at 256 and the decoder's addition undoes it: 4 - 250 is stored as
        // 10, and 10 + 250 comes back as 4.
        const std::uint8_t value = static_cast<std::uint8_t>(row[i] - predicted);
        trial[i] = value;
        // Values from 128 up count as small negative steps, so 250 costs 6, not 250.
        score += value < 128 ? value : 256 - value;
      }
      // A negative best score means no filter has been tried yet. Only a strictly smaller score
      // replaces the best, so a tie keeps the lower filter number.
      if (best_score < 0 || score < best_score) {
        best_score = score;
        best_filter = filter;
        // Swapping avoids a copy; the old contents now in trial are fully overwritten by the next
        // filter.
        best.swap(trial);
      }
    }
    out.push_back(static_cast<std::uint8_t>(best_filter));
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
  if (image.channels < 1 || image.channels > 4 || image.width <= 0 || image.height <= 0) return {};
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> out(kSignature, kSignature + 8);

  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(image.width));
  PutU32(header, static_cast<std::uint32_t>(image.height));
  // Indexed by the number of channels. The check at the top keeps 0 out, so the first entry is
  // only a filler.
  static const std::uint8_t kColourType[5] = {0, 0, 4, 2, 6};
  header.push_back(8);
  header.push_back(kColourType[image.channels]);
  // These three zeros are the standard compression method, the standard filter method and no
  // interlacing.
  header.push_back(0);
  header.push_back(0);
  header.push_back(0);
  PutChunk(out, "IHDR", header);

  std::vector<std::uint8_t> best;
  for (bool adaptive : {false, true}) {
    const std::vector<std::uint8_t> filtered = FilterRows(image, adaptive);
    // Goes in as the room available and comes back as the bytes used, hence the resize after
    // compressing.
    uLongf packed_size = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, filtered.data(), static_cast<uLong>(filtered.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
      return {};
    }
    packed.resize(packed_size);
    // On equal sizes the unfiltered version stays, as it is tried first.
    if (best.empty() || packed.size() < best.size()) best.swap(packed);
  }
  PutChunk(out, "IDAT", best);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace tools::art
