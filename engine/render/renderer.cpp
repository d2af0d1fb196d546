/*
 * Passes renderer state through the field visitor and keeps a mesh renderer's parsed parts in step
 * with their texts, which are the stored form.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/log/debug.h"

namespace hl {

void Renderer::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  material_.Fields(fields);
}

void MeshRenderer::SetParts(std::vector<std::string> texts) {
  partTexts_ = std::move(texts);
  ReadParts();
}

// Rebuilds the list from scratch. A text that fails to parse is logged and skipped, so an index in
// parts_ need not match the one in partTexts_.
void MeshRenderer::ReadParts() {
  parts_.clear();
  for (const std::string& text : partTexts_) {
    std::string why;
    if (std::optional<LookPart> part = ParseLookPart(text, why)) {
      parts_.push_back(*part);
    } else {
      Debug::LogWarning("MeshRenderer on '" + gameObject().path() + "': part \"" + text + "\" left out: " + why);
    }
  }
}

void MeshRenderer::Fields(FieldVisitor& fields) {
  Renderer::Fields(fields);
  // Copied before the visit, since the visitor may overwrite the list in place.
  const std::vector<std::string> before = partTexts_;
  fields.Field("parts", partTexts_);
  // Dumps visit the list too; only a changed list is read again (and reported again).
  if (partTexts_ != before) ReadParts();
}

void SpriteRenderer::Fields(FieldVisitor& fields) {
  Renderer::Fields(fields);
  fields.Field("sprite", sprite_);
  fields.Field("color", color_);
  fields.Field("size", size_);
}

}  // namespace hl
