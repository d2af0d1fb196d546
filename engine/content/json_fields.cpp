/*
 * Moves component fields between JSON and live objects through visitors that a component's field
 * list calls one by one. For reading, each Field overload gives Read a converter; Read finds the
 * key, converts into a temporary and assigns only on success, so a failure becomes a fault in the
 * shared LoadState and the field is untouched. The checker then goes over the same JSON and
 * compares what each reference resolves to with the handle the field now holds. The writer goes
 * the other way, and its floats pass through FloatJson.
 */
#include "engine/content/json_fields.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/core/game_object.h"

namespace hl::detail {
namespace {

// Each converter gives the value, or nothing with `why` saying what was expected.
std::optional<bool> ToBool(const Json& j, std::string& why) {
  // Nothing is coerced: 1 and "true" are both refused.
  if (j.is_boolean()) return j.get<bool>();
  why = "expected true or false";
  return std::nullopt;
}

// Accepts a number by its value, not its spelling: 3.0 gives 3, while 2.5 is refused.
std::optional<int> ToInt(const Json& j, std::string& why) {
  if (j.is_number()) {
    const double d = j.get<double>();
    // The range is tested on the double, before the cast, because casting a value an int cannot
    // hold is undefined. 2147483648 is one past INT_MAX and is refused.
    if (d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
  }
  why = "expected a whole number";
  return std::nullopt;
}

std::optional<float> ToFloat(const Json& j, std::string& why) {
  if (!j.is_number()) {
    why = "expected a number";
    return std::nullopt;
  }
  // A text like 1e39 parses to a double a float cannot hold; casting it would give infinity.
  const double d = j.get<double>();
  // NaN compares false with FLT_MAX, so the range test alone would let it through.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
    why = "the number is beyond the range of a float";
    return std::nullopt;
  }
  // Precision may be lost here without a fault; a number as small as 1e-50 becomes zero.
  return static_cast<float>(d);
}

std::optional<std::string> ToString(const Json& j, std::string& why) {
  if (j.is_string()) return j.get<std::string>();
  why = "expected a text";
  return std::nullopt;
}

// An array of `minimum` to `maximum` numbers; false with `why` saying what `shape` was expected.
bool ToFloats(const Json& j, std::size_t minimum, std::size_t maximum, float* out, const char* shape,
              std::string& why) {
  // The size is checked before anything is written, so `out` needs room for `maximum` floats and
  // no more.
  if (!j.is_array() || j.size() < minimum || j.size() > maximum) {
    why = std::string("expected ") + shape;
    return false;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::optional<float> f = ToFloat(j[i], why);
    if (!f) {
      // Wraps the item's own reason: [1, "a", 2] read as a Vec3 gives "expected [x, y, z], but
      // item 1: expected a number".
      why = std::string("expected ") + shape + ", but item " + std::to_string(i) + ": " + why;
      return false;
    }
    // Items before a bad one are already written when the call fails, so callers pass a local and
    // drop it on false.
    out[i] = *f;
  }
  return true;
}

std::optional<Vec2> ToVec2(const Json& j, std::string& why) {
  Vec2 v{0.f};
  if (ToFloats(j, 2, 2, &v.x, "[x, y]", why)) return v;
  return std::nullopt;
}

std::optional<Vec3> ToVec3(const Json& j, std::string& why) {
  Vec3 v{0.f};
  if (ReadVec3(j, v, why)) return v;
  return std::nullopt;
}

std::optional<Color> ToColor(const Json& j, std::string& why) {
  // With three numbers the fourth slot is not written, so alpha stays 1 and [1, 0, 0] reads as
  // opaque red.
  float c[4] = {1.f, 1.f, 1.f, 1.f};
  if (ToFloats(j, 3, 4, c, "[r, g, b] or [r, g, b, a]", why)) return Color{c[0], c[1], c[2], c[3]};
  return std::nullopt;
}

// Every element, or nothing when one of them does not convert.
template <class T, class Convert>
std::optional<std::vector<T>> ToList(const Json& j, std::string& why, Convert convert) {
  if (!j.is_array()) {
    why = "expected a list";
    return std::nullopt;
  }
  std::vector<T> list;
  // Stops at the first bad element, so a list gives one reason at most. An empty array is valid
  // and gives an empty list, which replaces the field's entries.
  for (std::size_t i = 0; i < j.size(); ++i) {
    std::optional<T> element = convert(j[i], why);
    if (!element) {
      // Reasons nest from the outside in: a bad y in the third of a list of Vec3 reads "item 2:
      // expected [x, y, z], but item 1: expected a number".
      why = "item " + std::to_string(i) + ": " + why;
      return std::nullopt;
    }
    list.push_back(std::move(*element));
  }
  return list;
}

// An empty handle becomes null, which the reader accepts as an empty reference.
Json PathJson(const Handle<GameObject>& handle) {
  GameObject* object = handle.get();
  return object ? Json(object->path()) : Json(nullptr);
}

Json Vec2Json(Vec2 v) { return Json::array({FloatJson(v.x), FloatJson(v.y)}); }

}  // namespace

// Tries 6 to 9 significant digits and stops at the first text that reads back as the same float; 9
// are enough for any float. 0.1f stops at 6 with "0.1", while 16777216 needs 8, since 6 and 7
// digits round it to 16777200 and 16777220.
Json FloatJson(float value) {
  // JSON has no number for NaN or infinity.
  if (!std::isfinite(value)) return Json(nullptr);
  if (value == 0.f) return Json(0.0);  // no "-0.0" in dumps
  char text[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  // Parsed as a double, so the dump shows the short decimal. Widening the float itself would bring
  // out digits such as 0.10000000149011612.
  return Json(std::strtod(text, nullptr));
}

Json Vec3Json(Vec3 v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

bool ReadVec3(const Json& json, Vec3& value, std::string& why) {
  Vec3 v{0.f};
  if (!ToFloats(json, 3, 3, &v.x, "[x, y, z]", why)) return false;
  // Assigned only after all three numbers convert, so `value` is unchanged on failure.
  value = v;
  return true;
}

// ---- reading ----

JsonFieldReader::JsonFieldReader(const Json& fields, ReferenceResolver resolve, std::string where, LoadState& state)
    : fields_(fields), resolve_(std::move(resolve)), where_(std::move(where)), state_(state) {}

template <class T, class Convert>
void JsonFieldReader::Read(std::string_view name, T& value, Convert convert) {
  // Noted before any lookup or conversion, so a key whose value is bad gets its one fault here and
  // is not reported again as unknown.
  seen_.emplace(name);
  if (!fields_.is_object()) return;
  const auto it = fields_.find(name);
  // A missing key is no fault; the field keeps the value it had.
  if (it == fields_.end()) return;
  std::string why;
  std::optional<T> read = convert(*it, why);
  if (read) {
    value = std::move(*read);
  } else {
    state_.Fault(where_ + ", field \"" + std::string(name) + "\": " + why + "; it keeps its value");
  }
}

// Call this after the component has visited its fields with this reader. Before that seen_ is
// empty and every key would count as unknown.
void JsonFieldReader::ReportUnknownFields() {
  if (!fields_.is_object()) return;
  for (const auto& [key, value] : fields_.items()) {
    if (seen_.find(key) == seen_.end()) state_.Fault(where_ + " has no field \"" + key + "\"; it is ignored");
  }
}

void JsonFieldReader::Field(std::string_view name, bool& value) { Read(name, value, ToBool); }
void JsonFieldReader::Field(std::string_view name, int& value) { Read(name, value, ToInt); }
void JsonFieldReader::Field(std::string_view name, float& value) { Read(name, value, ToFloat); }
void JsonFieldReader::Field(std::string_view name, std::string& value) { Read(name, value, ToString); }
void JsonFieldReader::Field(std::string_view name, Vec2& value) { Read(name, value, ToVec2); }
void JsonFieldReader::Field(std::string_view name, Vec3& value) { Read(name, value, ToVec3); }
void JsonFieldReader::Field(std::string_view name, Color& value) { Read(name, value, ToColor); }

void JsonFieldReader::Field(std::string_view name, Handle<GameObject>& value) {
  Read(name, value, [this](const Json& j, std::string& why) -> std::optional<Handle<GameObject>> {
    // null is a real value: it clears a reference the field held before, whereas leaving the key
    // out keeps it.
    if (j.is_null()) return Handle<GameObject>();
    if (!j.is_string()) {
      why = "expected an object path, \"#id\" or null";
      return std::nullopt;
    }
    // On failure the resolver has put its reason in `why`, which Read turns into the fault.
    GameObject* found = resolve_(j.get<std::string>(), why);
    if (!found) return std::nullopt;
    return Handle<GameObject>(found);
  });
}

void JsonFieldReader::Field(std::string_view name, std::vector<int>& value) {
  Read(name, value, [](const Json& j, std::string& why) { return ToList<int>(j, why, ToInt); });
}
void JsonFieldReader::Field(std::string_view name, std::vector<float>& value) {
  Read(name, value, [](const Json& j, std::string& why) { return ToList<float>(j, why, ToFloat); });
}
void JsonFieldReader::Field(std::string_view name, std::vector<std::string>& value) {
  Read(name, value, [](const Json& j, std::string& why) { return ToList<std::string>(j, why, ToString); });
}
void JsonFieldReader::Field(std::string_view name, std::vector<Vec3>& value) {
  Read(name, value, [](const Json& j, std::string& why) { return ToList<Vec3>(j, why, ToVec3); });
}

// A reference that finds nothing leaves its entry empty: the list keeps its length and order.
void JsonFieldReader::Field(std::string_view name, std::vector<Handle<GameObject>>& value) {
  // Two kinds of failure are kept apart. An item of the wrong kind, such as a number, rejects the
  // whole list through `why`; a text that resolves to nothing is a fault of its own and the list
  // goes on. With "#1", an unknown "#9" and null, the result has three entries, the last two
  // empty, and one fault.
  Read(name, value, [this, name](const Json& j, std::string& why) -> std::optional<std::vector<Handle<GameObject>>> {
    if (!j.is_array()) {
      why = "expected a list";
      return std::nullopt;
    }
    std::vector<Handle<GameObject>> list;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const Json& item = j[i];
      if (!item.is_null() && !item.is_string()) {
        why = "item " + std::to_string(i) + ": expected an object path, \"#id\" or null";
        return std::nullopt;
      }
      // Kept apart from `why`, which is meant for a list that is refused as a whole.
      std::string missing;
      GameObject* found = item.is_null() ? nullptr : resolve_(item.get<std::string>(), missing);
      if (!item.is_null() && !found) {
        state_.Fault(where_ + ", field \"" + std::string(name) + "\", item " + std::to_string(i) + ": " + missing +
                     "; the entry stays empty");
      }
      // Added even when null, so entry i of the field still matches item i of the JSON;
      // JsonReferenceChecker pairs them by index.
      list.emplace_back(found);
    }
    return list;
  });
}

// ---- checking ----

JsonReferenceChecker::JsonReferenceChecker(const Json& fields, ReferenceResolver resolve, std::string where,
                                           LoadState& state)
    : fields_(fields), resolve_(std::move(resolve)), where_(std::move(where)), state_(state) {}

// Null here means there is nothing to check: the item is null, of the wrong kind or finds no
// object.
GameObject* JsonReferenceChecker::Found(const Json& reference) const {
  if (!reference.is_string()) return nullptr;
  std::string ignored;  // a reference that finds nothing was reported by the reader
  return resolve_(reference.get<std::string>(), ignored);
}

void JsonReferenceChecker::Check(std::string_view name, const Json& reference, const Handle<GameObject>& value,
                                 const std::string& item) {
  GameObject* found = Found(reference);
  // Only an object that was found while the handle is empty is a fault; a filled handle needs no
  // more checking.
  if (!found || value) return;
  state_.Fault(where_ + ", field \"" + std::string(name) + "\"" + item + ": the object \"" + found->path() +
               "\" has no component of the type the field refers to; it stays empty");
}

void JsonReferenceChecker::Field(std::string_view name, Handle<GameObject>& value) {
  if (!fields_.is_object()) return;
  const auto it = fields_.find(name);
  if (it != fields_.end()) Check(name, *it, value, "");
}

void JsonReferenceChecker::Field(std::string_view name, std::vector<Handle<GameObject>>& value) {
  if (!fields_.is_object()) return;
  const auto it = fields_.find(name);
  if (it == fields_.end() || !it->is_array()) return;
  // Bounded by both sizes, because a list the reader refused leaves the field with its old
  // entries, which may be fewer than the JSON items.
  for (std::size_t i = 0; i < it->size() && i < value.size(); ++i) {
    Check(name, (*it)[i], value[i], ", item " + std::to_string(i));
  }
}

// ---- writing ----

void JsonFieldWriter::Field(std::string_view name, bool& value) { out_[std::string(name)] = value; }
void JsonFieldWriter::Field(std::string_view name, int& value) { out_[std::string(name)] = value; }
void JsonFieldWriter::Field(std::string_view name, float& value) { out_[std::string(name)] = FloatJson(value); }
void JsonFieldWriter::Field(std::string_view name, std::string& value) { out_[std::string(name)] = value; }
void JsonFieldWriter::Field(std::string_view name, Vec2& value) { out_[std::string(name)] = Vec2Json(value); }
void JsonFieldWriter::Field(std::string_view name, Vec3& value) { out_[std::string(name)] = Vec3Json(value); }

void JsonFieldWriter::Field(std::string_view name, Color& value) {
  // Alpha is written even when it is 1, so the array has four items, a length ToColor accepts.
  out_[std::string(name)] = Json::array({FloatJson(value.r), FloatJson(value.g), FloatJson(value.b), FloatJson(value.a)});
}

void JsonFieldWriter::Field(std::string_view name, Handle<GameObject>& value) {
  out_[std::string(name)] = PathJson(value);
}

void JsonFieldWriter::Field(std::string_view name, std::vector<int>& value) { out_[std::string(name)] = value; }

// Goes element by element, unlike the int list, so that each float gets its short decimal from
// FloatJson.
void JsonFieldWriter::Field(std::string_view name, std::vector<float>& value) {
  Json list = Json::array();
  for (float f : value) list.push_back(FloatJson(f));
  out_[std::string(name)] = std::move(list);
}

void JsonFieldWriter::Field(std::string_view name, std::vector<std::string>& value) {
  out_[std::string(name)] = value;
}

void JsonFieldWriter::Field(std::string_view name, std::vector<Vec3>& value) {
  Json list = Json::array();
  for (Vec3 v : value) list.push_back(Vec3Json(v));
  out_[std::string(name)] = std::move(list);
}

void JsonFieldWriter::Field(std::string_view name, std::vector<Handle<GameObject>>& value) {
  Json list = Json::array();
  // Empty handles are written as null rather than skipped, which keeps the list's length and order
  // when it is read back.
  for (const Handle<GameObject>& h : value) list.push_back(PathJson(h));
  out_[std::string(name)] = std::move(list);
}

}  // namespace hl::detail
