/*
 * Compares fills, strokes, canvas painting and distance fields with values that can be worked out
 * by hand. A mask holds one coverage from 0 to 1 per pixel, and pixel (x, y) spans x to x + 1 and
 * y to y + 1, with its centre at the half. Shapes are built as a Path and then turned into a mask,
 * painted on a Canvas or measured as a field.
 */
#include <doctest/doctest.h>

#include <cmath>

#include "tools/art/raster/canvas.h"
#include "tools/art/raster/distance_field.h"

using namespace tools::art;

namespace {

// The sum of the coverages is the shape's area in square pixels, because a half-covered pixel adds
// one half.
double Area(const Mask& mask) {
  double sum = 0.0;
  for (float c : mask.coverage) sum += c;
  return sum;
}

}  // namespace

TEST_CASE("a fill covers exactly the area of its shape, edges included") {
  // A rectangle with edges through the middle of pixels gives half-covered edge pixels.
  const Mask rect = FillMask(Path().AddPolygon({{2.5f, 3.f}, {10.5f, 3.f}, {10.5f, 7.f}, {2.5f, 7.f}}), 16, 16);
  // The rectangle is 8 wide and 4 high. Its left edge at 2.5 halves column 2, while column 1 ends
  // at 2 and gets nothing.
  CHECK(Area(rect) == doctest::Approx(32.0).epsilon(1e-4));
  CHECK(rect.At(2, 4) == doctest::Approx(0.5f));
  CHECK(rect.At(5, 4) == doctest::Approx(1.f));
  CHECK(rect.At(1, 4) == 0.f);
  const Mask disc = FillMask(Path().AddCircle({20.f, 20.f}, 10.f), 40, 40);
  CHECK(Area(disc) == doctest::Approx(3.14159265 * 100.0).epsilon(0.01));
}

TEST_CASE("a contour wound the other way cuts a hole") {
  const Mask ring = FillMask(Path().AddCircle({20.f, 20.f}, 15.f).AddCircle({20.f, 20.f}, 8.f, true), 40, 40);
  CHECK(ring.At(20, 20) == 0.f);
  // The centre of this pixel is about 11.5 from the middle, between the radii 8 and 15.
  CHECK(ring.At(20, 8) == doctest::Approx(1.f));
  CHECK(Area(ring) == doctest::Approx(3.14159265 * (225.0 - 64.0)).epsilon(0.01));
  // Two overlapping shapes wound alike simply unite.
  const Mask both = FillMask(Path().AddCircle({15.f, 20.f}, 8.f).AddCircle({25.f, 20.f}, 8.f), 40, 40);
  // This pixel lies in both circles. Their windings add up instead of cancelling, so the overlap
  // stays filled.
  CHECK(both.At(20, 20) == doctest::Approx(1.f));
}

TEST_CASE("shapes reaching past the canvas are clipped without losing what is inside") {
  const Mask mask = FillMask(Path().AddPolygon({{-10.f, -10.f}, {30.f, -10.f}, {30.f, 5.f}, {-10.f, 5.f}}), 20, 20);
  // Of the rectangle, 20 by 5 pixels lie on the canvas.
  CHECK(Area(mask) == doctest::Approx(100.0).epsilon(1e-4));
  CHECK(mask.At(0, 0) == doctest::Approx(1.f));
  CHECK(mask.At(19, 4) == doctest::Approx(1.f));
  // A shape wholly off the canvas gives an empty coverage vector and not one full of zeros, so
  // code that indexes it must allow for that.
  CHECK(FillMask(Path().AddCircle({-50.f, -50.f}, 5.f), 20, 20).coverage.empty());
}

TEST_CASE("a stroke covers its width along the line with round ends") {
  const Mask line = StrokeMask(Path().MoveTo({5.f, 10.f}).LineTo({25.f, 10.f}), 4.f, 40, 20);
  CHECK(line.At(15, 10) == doctest::Approx(1.f));
  // A width of 4 around y = 10 reaches from 8 to 12, so row 13 is clear. Column 3 lies before the
  // line's start at 5 and is reached by the round end alone; the two ends together add a disc of
  // radius 2.
  CHECK(line.At(15, 13) == 0.f);
  CHECK(line.At(3, 10) > 0.f);
  CHECK(Area(line) == doctest::Approx(20.0 * 4.0 + 3.14159265 * 4.0).epsilon(0.05));
}

TEST_CASE("painting over a canvas blends by coverage and keeps straight colours in the picture") {
  Canvas canvas(4, 1);
  canvas.Fill(Path().AddPolygon({{0.f, 0.f}, {4.f, 0.f}, {4.f, 1.f}, {0.f, 1.f}}), Hex(0xff0000));
  canvas.Fill(Path().AddPolygon({{2.f, 0.f}, {4.f, 0.f}, {4.f, 1.f}, {2.f, 1.f}}), Hex(0x0000ff), 0.5f);
  const Image image = canvas.ToImage();
  CHECK(image.At(0, 0)[0] == 255);
  CHECK(image.At(0, 0)[3] == 255);
  // Half blue over opaque red leaves 127.5 of each, rounded to 128.
  CHECK(image.At(3, 0)[0] == 128);
  CHECK(image.At(3, 0)[2] == 128);
  Canvas faint(1, 1);
  faint.Fill(Path().AddPolygon({{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}), Hex(0x336699), 0.25f);
  const Image f = faint.ToImage();
  // The colour is stored as given, not multiplied by its alpha; the alpha is 0.25 of 255, or
  // 63.75, rounded to 64.
  CHECK(f.At(0, 0)[0] == 0x33);
  CHECK(f.At(0, 0)[3] == 64);
}

TEST_CASE("a distance field is 128 on the edge, higher inside, lower outside") {
  const Path square = Path().AddPolygon({{6.f, 6.f}, {26.f, 6.f}, {26.f, 26.f}, {6.f, 26.f}});
  // The spread of 4 pixels maps to 127 steps on either side of 128. Half a pixel is then 15.9
  // steps, rounded to 16.
  const std::vector<std::uint8_t> field = DistanceField(square, {0.f, 0.f}, 32, 32, 4.f);
  auto at = [&](int x, int y) { return static_cast<int>(field[y * 32 + x]); };
  // Pixel centres half a pixel inside and outside the edge, then farther than the spread.
  CHECK(at(6, 16) == 128 + 16);
  CHECK(at(5, 16) == 128 - 16);
  CHECK(at(16, 16) == 255);
  // Past the spread the value stays 127 steps from the edge, so the lowest is 1 and not 0.
  CHECK(at(0, 0) == 1);
  // Moving the grid moves the field with it.
  const std::vector<std::uint8_t> shifted = DistanceField(square, {2.f, 0.f}, 32, 32, 4.f);
  // With the origin at 2, column 4 has its centre at 6.5, where column 6 had it before.
  CHECK(static_cast<int>(shifted[16 * 32 + 4]) == 128 + 16);
}
