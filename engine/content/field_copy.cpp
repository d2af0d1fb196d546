/*
 * Looks up recorded values for playback and sets object references, which go through the map
 * instead of being assigned directly.
 */
#include "engine/content/field_copy.h"

namespace hl::detail {

const FieldValue* FieldPlayer::Find(std::string_view name) {
  // Only a hit here moves next_. With a, b recorded and a, x, b asked for, x finds nothing and b
  // still matches at index 1.
  if (next_ < fields_.size() && fields_[next_].name == name) return &fields_[next_++].value;
  for (const RecordedField& field : fields_) {
    if (field.name == name) return &field.value;
  }
  return nullptr;
}

void FieldPlayer::Field(std::string_view name, Handle<GameObject>& value) {
  const FieldValue* recorded = Find(name);
  // An empty handle reaches the map as null.
  if (const auto* h = recorded ? std::get_if<Handle<GameObject>>(recorded) : nullptr) value = map_(h->get());
}

void FieldPlayer::Field(std::string_view name, std::vector<Handle<GameObject>>& value) {
  const FieldValue* recorded = Find(name);
  const auto* list = recorded ? std::get_if<std::vector<Handle<GameObject>>>(recorded) : nullptr;
  if (!list) return;
  // Cleared only once a recorded list is found, so otherwise the old entries stay.
  value.clear();
  for (const Handle<GameObject>& h : *list) value.emplace_back(map_(h.get()));
}

}  // namespace hl::detail
