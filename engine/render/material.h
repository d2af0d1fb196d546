#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace hl {

// What a renderer's shader reads: named floats ("_Cutoff" for a bar's fill fraction, "_Arc2"
// for a ring's lit arc in degrees) and the placement of its main texture. Each renderer owns
// its material, so writing one bar's fill never changes another's.
class Material {
 public:
  static constexpr const char* kMainTexture = "_MainTex";

  void SetFloat(std::string_view name, float value);
  // 0 for a float that was never set.
  float GetFloat(std::string_view name) const;
  bool HasFloat(std::string_view name) const;
  const std::vector<std::string>& floatNames() const { return floatNames_; }

  // Only the main texture ("_MainTex") has a placement; other names are refused with a log line.
  void SetTextureOffset(std::string_view name, Vec2 offset);
  Vec2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vec2 scale);
  Vec2 GetTextureScale(std::string_view name) const;
  Vec2 mainTextureOffset() const { return textureOffset_; }
  Vec2 mainTextureScale() const { return textureScale_; }

  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }
  const std::string& texture() const { return texture_; }
  void SetTexture(std::string texture) { texture_ = std::move(texture); }

  // The material's part of its renderer's field list.
  void Fields(FieldVisitor& fields);

 private:
  bool IsMainTexture(std::string_view name) const;

  std::string shader_;
  std::string texture_;
  std::vector<std::string> floatNames_;
  std::vector<float> floatValues_;
  Vec2 textureOffset_{0.f};
  Vec2 textureScale_{1.f};
};

}  // namespace hl
