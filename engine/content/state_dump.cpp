/*
 * Writes the state of an object, or of the whole save store, as indented JSON text. Component
 * values are collected through the same Fields call that loading uses, here with a writer in place
 * of a reader, so a field a component exposes there shows up without further code.
 */
#include "engine/content/state_dump.h"

#include <variant>

#include "engine/content/component_registry.h"
#include "engine/content/json_fields.h"
#include "engine/core/game_object.h"
#include "engine/store/save_store.h"

namespace hl {

using detail::FloatJson;
using detail::Json;
using detail::Vec3Json;

std::string ObjectStateJson(GameObject& object) {
  Json out;
  out["name"] = object.name();
  out["path"] = object.path();
  out["tag"] = object.tag();
  out["layer"] = object.layer();
  out["active"] = object.activeSelf();
  out["activeInHierarchy"] = object.activeInHierarchy();
  const Transform& t = object.transform();
  out["transform"] = {{"position", Vec3Json(t.localPosition())},
                      {"rotation", Vec3Json(t.localEulerAngles())},
                      {"scale", Vec3Json(t.localScale())},
                      {"worldPosition", Vec3Json(t.position())}};
  // Starts as an array because a default Json is null, and an object without children should show
  // [] instead.
  Json children = Json::array();
  for (const Transform* child : t.children()) children.push_back(child->gameObject().name());
  out["children"] = std::move(children);
  Json components = Json::array();
  for (const auto& component : object.components()) {
    Json fields = Json::object();
    detail::JsonFieldWriter writer(fields);
    component->Fields(writer);
    components.push_back({{"type", ComponentRegistry::Instance().NameOf(*component)}, {"fields", std::move(fields)}});
  }
  out["components"] = std::move(components);
  // The replace handler swaps bytes that are not valid UTF-8 for a replacement character; the
  // default one would throw.
  return out.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string StoreJson() {
  Json out = Json::object();
  for (const StoreEntry& entry : SaveStore::Entries()) {
    Json value;
    if (const int* i = std::get_if<int>(&entry.value)) {
      value = *i;
    } else if (const float* f = std::get_if<float>(&entry.value)) {
      value = FloatJson(*f);
    } else {
      // Reached once int and float are ruled out; std::get throws if the value holds yet another
      // type.
      value = std::get<std::string>(entry.value);
    }
    out[entry.key] = {{"kind", KindName(KindOf(entry.value))}, {"value", std::move(value)}};
  }
  return out.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace hl
