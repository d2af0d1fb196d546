#pragma once

// The JSON sides of a component's field list: reading scene values, writing live state.

#include <functional>
#include <set>
#include <string>

#include "engine/content/json_text.h"
#include "engine/content/load_state.h"
#include "engine/core/fields.h"
#include "engine/core/partial_field_visitor.h"

namespace hl::detail {

// Turns a reference text ("#id" or an object path) into an object; null with `error` set.
using ReferenceResolver = std::function<GameObject*(const std::string& reference, std::string& error)>;

// Sets the fields named in a JSON object. A value of the wrong shape or out of its kind's
// range, a reference that finds nothing or a field the component does not have is one fault
// naming `where` and the field; the field keeps its value and the rest still load.
class JsonFieldReader final : public FieldVisitor {
 public:
  JsonFieldReader(const Json& fields, ReferenceResolver resolve, std::string where, LoadState& state);

  // A fault for every key that no Field call asked for.
  void ReportUnknownFields();

  void Field(std::string_view name, bool& value) override;
  void Field(std::string_view name, int& value) override;
  void Field(std::string_view name, float& value) override;
  void Field(std::string_view name, std::string& value) override;
  void Field(std::string_view name, Vec2& value) override;
  void Field(std::string_view name, Vec3& value) override;
  void Field(std::string_view name, Color& value) override;
  void Field(std::string_view name, Handle<GameObject>& value) override;
  void Field(std::string_view name, std::vector<int>& value) override;
  void Field(std::string_view name, std::vector<float>& value) override;
  void Field(std::string_view name, std::vector<std::string>& value) override;
  void Field(std::string_view name, std::vector<Vec3>& value) override;
  void Field(std::string_view name, std::vector<Handle<GameObject>>& value) override;

 private:
  template <class T, class Convert>
  void Read(std::string_view name, T& value, Convert convert);

  const Json& fields_;
  ReferenceResolver resolve_;
  std::string where_;
  LoadState& state_;
  std::set<std::string, std::less<>> seen_;
};

// Run after a JsonFieldReader over the same fields: a fault for every reference that found
// its object but left the field empty, because the object lacks the component the field
// refers to. Visits change nothing.
class JsonReferenceChecker final : public PartialFieldVisitor {
 public:
  JsonReferenceChecker(const Json& fields, ReferenceResolver resolve, std::string where, LoadState& state);

  using PartialFieldVisitor::Field;

  void Field(std::string_view name, Handle<GameObject>& value) override;
  void Field(std::string_view name, std::vector<Handle<GameObject>>& value) override;

 private:
  // The object `reference` names when it is a reference text that resolves; else null.
  GameObject* Found(const Json& reference) const;
  void Check(std::string_view name, const Json& reference, const Handle<GameObject>& value, const std::string& item);

  const Json& fields_;
  ReferenceResolver resolve_;
  std::string where_;
  LoadState& state_;
};

// Writes every field into a JSON object; references become object paths (null when empty).
class JsonFieldWriter final : public FieldVisitor {
 public:
  explicit JsonFieldWriter(Json& out) : out_(out) {}

  void Field(std::string_view name, bool& value) override;
  void Field(std::string_view name, int& value) override;
  void Field(std::string_view name, float& value) override;
  void Field(std::string_view name, std::string& value) override;
  void Field(std::string_view name, Vec2& value) override;
  void Field(std::string_view name, Vec3& value) override;
  void Field(std::string_view name, Color& value) override;
  void Field(std::string_view name, Handle<GameObject>& value) override;
  void Field(std::string_view name, std::vector<int>& value) override;
  void Field(std::string_view name, std::vector<float>& value) override;
  void Field(std::string_view name, std::vector<std::string>& value) override;
  void Field(std::string_view name, std::vector<Vec3>& value) override;
  void Field(std::string_view name, std::vector<Handle<GameObject>>& value) override;

 private:
  Json& out_;
};

// A float as the shortest decimal that reads back as the same float, so 0.1f dumps as 0.1.
Json FloatJson(float value);
Json Vec3Json(Vec3 value);
// Reads [x, y, z] of numbers a float can hold; false with `why` set otherwise.
bool ReadVec3(const Json& json, Vec3& value, std::string& why);

}  // namespace hl::detail
