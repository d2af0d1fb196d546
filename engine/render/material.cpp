/*
 * Stores a material's named floats and the placement of its one texture. Names and values live in
 * two parallel vectors searched in order, so the value at an index belongs to the name at that
 * index; SetFloat grows both together and Fields restores equal lengths after a visit.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/log/debug.h"

namespace hl {

// Overwrites the value of a known name, so a name set here is never added twice.
void Material::SetFloat(std::string_view name, float value) {
  const auto it = std::find(floatNames_.begin(), floatNames_.end(), name);
  if (it != floatNames_.end()) {
    floatValues_[static_cast<std::size_t>(it - floatNames_.begin())] = value;
    return;
  }
  floatNames_.emplace_back(name);
  floatValues_.push_back(value);
}

float Material::GetFloat(std::string_view name) const {
  const auto it = std::find(floatNames_.begin(), floatNames_.end(), name);
  return it == floatNames_.end() ? 0.f : floatValues_[static_cast<std::size_t>(it - floatNames_.begin())];
}

bool Material::HasFloat(std::string_view name) const {
  return std::find(floatNames_.begin(), floatNames_.end(), name) != floatNames_.end();
}

// Both the getters and the setters pass through here, so even reading an unknown texture name logs
// a warning.
bool Material::IsMainTexture(std::string_view name) const {
  if (name == kMainTexture) return true;
  Debug::LogWarning("Material: no texture \"" + std::string(name) + "\"");
  return false;
}

void Material::SetTextureOffset(std::string_view name, Vec2 offset) {
  if (IsMainTexture(name)) textureOffset_ = offset;
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
  return IsMainTexture(name) ? textureOffset_ : Vec2(0.f);
}

void Material::SetTextureScale(std::string_view name, Vec2 scale) {
  if (IsMainTexture(name)) textureScale_ = scale;
}

// A refused name reads as scale 1, which leaves a texture unscaled, where a refused offset reads
// as 0.
Vec2 Material::GetTextureScale(std::string_view name) const {
  return IsMainTexture(name) ? textureScale_ : Vec2(1.f);
}

void Material::Fields(FieldVisitor& fields) {
  fields.Field("shader", shader_);
  fields.Field("texture", texture_);
  fields.Field("floatNames", floatNames_);
  fields.Field("floatValues", floatValues_);
  fields.Field("textureOffset", textureOffset_);
  fields.Field("textureScale", textureScale_);
  // The visitor may have written the two lists with different lengths. GetFloat indexes the values
  // by a name's position without a check, so the lengths must match before anyone reads; the
  // resize also drops surplus values.
  if (floatValues_.size() != floatNames_.size()) {
    Debug::LogWarning("Material: " + std::to_string(floatNames_.size()) + " float names but " +
                      std::to_string(floatValues_.size()) + " values; missing values read 0");
    floatValues_.resize(floatNames_.size(), 0.f);
  }
}

}  // namespace hl
