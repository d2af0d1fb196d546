#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/look.h"
#include "engine/render/material.h"

namespace hl {

// Something drawn at its object's transform. The game writes what the shader reads through
// the renderer's own material; a disabled renderer, or one on an inactive object, is not drawn.
class Renderer : public Component {
 public:
  Material& material() { return material_; }
  const Material& material() const { return material_; }

  void Fields(FieldVisitor& fields) override;

 private:
  Material material_;
};

// A solid model built from primitive parts (see look.h), written in content as a list of
// texts such as "box 1 2 1 at 0 1 0 #806040". Parts that do not read are left out, with a
// log line naming the object.
class MeshRenderer : public Renderer {
 public:
  const std::vector<LookPart>& parts() const { return parts_; }
  const std::vector<std::string>& partTexts() const { return partTexts_; }
  void SetParts(std::vector<std::string> texts);

  void Fields(FieldVisitor& fields) override;

 private:
  void ReadParts();

  std::vector<std::string> partTexts_;
  std::vector<LookPart> parts_;
};

// A flat picture from the interface atlas, standing in the world: the hit-point bars over
// characters and ships, the lock rings. A quad in its object's x-y plane, shown from both sides.
class SpriteRenderer : public Renderer {
 public:
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // World units before the object's scale.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }

  void Fields(FieldVisitor& fields) override;

 private:
  std::string sprite_;
  Color color_;
  Vec2 size_{1.f};
};

}  // namespace hl
