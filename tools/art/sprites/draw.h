#pragma once

#include <initializer_list>
#include <string>

#include "tools/art/atlas/sprite.h"
#include "tools/art/raster/canvas.h"

// Shapes and finishing touches shared by every sprite.
namespace tools::art {

Path Circle(Vec2 c, float r);
Path Ellipse(Vec2 c, float rx, float ry);
Path RoundRect(float x, float y, float w, float h, float r);
Path Poly(std::initializer_list<Vec2> points);
Path Star(Vec2 c, float outer, float inner, int points, float rotation);
Path Heart(Vec2 c, float size);
// A thick line with round ends, as a filled shape.
Path Capsule(Vec2 a, Vec2 b, float radius);

Paint Vertical(float y0, float y1, Rgba top, Rgba bottom);

// Fill with the ink line around it, the look of every object in the interface.
void Sticker(Canvas& canvas, const Path& shape, const Paint& fill, float outline);
// Paints `region` only where it overlaps `shape` (a highlight or a shadow on an object).
void Within(Canvas& canvas, const Path& shape, const Path& region, const Paint& paint, float opacity = 1.f);
// The soft white highlight across the upper part of a round object.
void Shine(Canvas& canvas, const Path& shape, Vec2 c, float rx, float ry, float opacity = 0.45f);

Sprite Finish(const std::string& name, const Canvas& canvas, NineSlice border = {});

}  // namespace tools::art
