/*
 * Sends generated pictures through the PNG encoder and decoder and expects the same pixels back,
 * then checks that damaged bytes and unusable pictures are refused.
 */
#include <doctest/doctest.h>

#include <string>

#include "tools/art/image/image.h"

using tools::art::DecodePng;
using tools::art::EncodePng;
using tools::art::Image;

TEST_CASE("a picture survives encoding and decoding for every channel count") {
  for (int channels = 1; channels <= 4; ++channels) {
    CAPTURE(channels);
    Image image(37, 23, channels);
    // Flat areas, a gradient and noise, so every row filter gets used.
    unsigned seed = 12345;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      // Dividing by the channels gives the pixel, and the remainder by the width its column. With
      // 4 channels, byte 200 belongs to pixel 50 in column 13, so it falls in the gradient and
      // becomes 600 modulo 256, which is 88.
      const std::size_t x = (i / channels) % 37;
      image.pixels[i] = static_cast<std::uint8_t>(x < 10 ? 200 : x < 20 ? i * 3 : (seed >> 16));
    }
    const std::vector<std::uint8_t> png = EncodePng(image);
    REQUIRE(!png.empty());
    Image back;
    std::string error;
    REQUIRE_MESSAGE(DecodePng(png, back, error), error);
    CHECK(back.width == 37);
    CHECK(back.height == 23);
    CHECK(back.channels == channels);
    CHECK(back.pixels == image.pixels);
  }
}

TEST_CASE("damaged or foreign files are refused with a reason") {
  Image image(8, 8, 4);
  const std::vector<std::uint8_t> png = EncodePng(image);
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<std::uint8_t> scrambled = png;
  // The signature and the IHDR chunk take 33 bytes, and the next chunk's length and type 8 more;
  // the closing IEND chunk takes 12. Both ends of the file thus stay intact.
  for (std::size_t i = 41; i < scrambled.size() - 12; ++i) scrambled[i] ^= 0x5a;
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  for (const std::vector<std::uint8_t>& bytes : {truncated, scrambled, text}) {
    Image out;
    std::string error;
    CHECK_FALSE(DecodePng(bytes, out, error));
    CHECK(!error.empty());
  }
}

TEST_CASE("a picture without pixels is not encoded") {
  CHECK(EncodePng(Image()).empty());
  // PNG has no pixel format with five channels.
  CHECK(EncodePng(Image(4, 4, 5)).empty());
}
