/*
 * Turns the bytes of a PNG file into an Image. DecodePng first walks the chunks, taking the size
 * from the header and joining the picture data, then inflates that data with zlib and undoes the
 * row filters from top to bottom. Each row is rebuilt from pixels already decoded, so the order of
 * rows and bytes matters.
 */
#include <zlib.h>

#include <cstdlib>

#include "tools/art/image/image.h"

namespace tools::art {
namespace {

std::uint32_t GetU32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 12 the estimate is 18, the distances are 8, 2 and 6, and b wins. The encoder must break ties the
// same way or pictures decode wrongly.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Zero marks a colour type that is not read, such as a palette picture.
int ChannelsOf(int colour_type) {
  switch (colour_type) {
    case 0: return 1;
    case 4: return 2;
    case 2: return 3;
    case 6: return 4;
    default: return 0;
  }
}

}  // namespace

bool DecodePng(const std::vector<std::uint8_t>& bytes, Image& image, std::string& error) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) {
    error = "not a PNG file";
    return false;
  }
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> packed;
  std::size_t at = 8;
  bool ended = false;
  while (!ended) {
    // Even an empty chunk takes 12 bytes: length, type and checksum, four each.
    if (at + 12 > bytes.size()) {
      error = "the file ends inside a chunk";
      return false;
    }
    const std::uint32_t length = GetU32(&bytes[at]);
    // Written as a subtraction so that a huge length cannot overflow a sum. The check above
    // ensures the right side does not go below zero.
    if (length > bytes.size() - at - 12) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    const std::uint8_t* data = &bytes[at + 8];
    if (type == "IHDR") {
      if (length != 13) {
        error = "bad header";
        return false;
      }
      width = static_cast<int>(GetU32(data));
      height = static_cast<int>(GetU32(data + 4));
      channels = ChannelsOf(data[9]);
      if (data[8] != 8 || channels == 0 || data[12] != 0 || width <= 0 || height <= 0 || width > 16384 ||
          height > 16384) {
        error = "only 8-bit, non-interlaced grey or RGB(A) pictures are read";
        return false;
      }
    } else if (type == "IDAT") {
      // The compressed stream may be split over several IDAT chunks at any byte, so it is joined
      // before being inflated.
      packed.insert(packed.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (channels == 0) {
    error = "no header";
    return false;
  }
  const std::size_t stride = static_cast<std::size_t>(width) * channels;
  // Each row has one filter byte in front: a 3-pixel RGBA row takes 1 + 12 bytes.
  std::vector<std::uint8_t> raw((stride + 1) * height);
  uLongf raw_size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      raw_size != raw.size()) {
    error = "the picture data is damaged";
    return false;
  }
  Image result(width, height, channels);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* in = &raw[y * (stride + 1) + 1];
    std::uint8_t* row = result.At(0, y);
    const std::uint8_t* up = y > 0 ? result.At(0, y - 1) : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      // a is the same channel one pixel to the left, b the one above and c the one above left.
      // Neighbours outside the picture count as 0.
      const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= static_cast<std::size_t>(channels) ? up[i - channels] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = Paeth(a, b, c); break;
        default:
          error = "unknown row filter";
          return false;
      }
      // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
      row[i] = static_cast<std::uint8_t>(in[i] + predicted);
    }
  }
  // Handed over only at the end, so a refused file leaves the caller's image unchanged.
  image = std::move(result);
  return true;
}

}  // namespace tools::art
