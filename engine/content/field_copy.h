/*
 * Copies field values from one component to another by way of a list of named variants. The source
 * component's Fields call visits a FieldRecorder, which stores each value, and the target's Fields
 * call then visits a FieldPlayer built on that list. Both sides see the fields through the same
 * visitor interface, so neither needs to know the component's type. Recording must be finished
 * before playback starts, and the recorder must outlive the player.
 */
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"

namespace hl::detail {

using FieldValue = std::variant<bool, int, float, std::string, Vec2, Vec3, Color, Handle<GameObject>, std::vector<int>,
                                std::vector<float>, std::vector<std::string>, std::vector<Vec3>,
                                std::vector<Handle<GameObject>>>;

// The name is an owned string because the visitor is handed only a view, which may not last until
// playback.
struct RecordedField {
  std::string name;
  FieldValue value;
};

// Takes a copy of every value in a component's field list.
class FieldRecorder final : public FieldVisitor {
 public:
  // Refers to the recorder's own list, so it is valid only while the recorder lives.
  const std::vector<RecordedField>& fields() const { return fields_; }

  void Field(std::string_view name, bool& value) override { Put(name, value); }
  void Field(std::string_view name, int& value) override { Put(name, value); }
  void Field(std::string_view name, float& value) override { Put(name, value); }
  void Field(std::string_view name, std::string& value) override { Put(name, value); }
  void Field(std::string_view name, Vec2& value) override { Put(name, value); }
  void Field(std::string_view name, Vec3& value) override { Put(name, value); }
  void Field(std::string_view name, Color& value) override { Put(name, value); }
  void Field(std::string_view name, Handle<GameObject>& value) override { Put(name, value); }
  void Field(std::string_view name, std::vector<int>& value) override { Put(name, value); }
  void Field(std::string_view name, std::vector<float>& value) override { Put(name, value); }
  void Field(std::string_view name, std::vector<std::string>& value) override { Put(name, value); }
  void Field(std::string_view name, std::vector<Vec3>& value) override { Put(name, value); }
  void Field(std::string_view name, std::vector<Handle<GameObject>>& value) override { Put(name, value); }

 private:
  // T is the exact type of the visited field, so the variant holds that same alternative and Take
  // can find it by type. A new field type needs an entry in FieldValue too.
  template <class T>
  void Put(std::string_view name, const T& value) {
    fields_.push_back(RecordedField{std::string(name), FieldValue(value)});
  }

  std::vector<RecordedField> fields_;
};

// Sets a component's fields from values recorded on another component of its type;
// references pass through `map`, so a copied tree can point at its own copies.
class FieldPlayer final : public FieldVisitor {
 public:
  using ObjectMap = std::function<GameObject*(GameObject*)>;
  // The player keeps a reference to the list, not a copy. The map is also called for empty
  // handles, so it must accept null.
  FieldPlayer(const std::vector<RecordedField>& fields, ObjectMap map) : fields_(fields), map_(std::move(map)) {}

  void Field(std::string_view name, bool& value) override { Take(name, value); }
  void Field(std::string_view name, int& value) override { Take(name, value); }
  void Field(std::string_view name, float& value) override { Take(name, value); }
  void Field(std::string_view name, std::string& value) override { Take(name, value); }
  void Field(std::string_view name, Vec2& value) override { Take(name, value); }
  void Field(std::string_view name, Vec3& value) override { Take(name, value); }
  void Field(std::string_view name, Color& value) override { Take(name, value); }
  // Handles and lists of handles have their own bodies because Take would assign the recorded
  // reference without passing it through the map.
  void Field(std::string_view name, Handle<GameObject>& value) override;
  void Field(std::string_view name, std::vector<int>& value) override { Take(name, value); }
  void Field(std::string_view name, std::vector<float>& value) override { Take(name, value); }
  void Field(std::string_view name, std::vector<std::string>& value) override { Take(name, value); }
  void Field(std::string_view name, std::vector<Vec3>& value) override { Take(name, value); }
  void Field(std::string_view name, std::vector<Handle<GameObject>>& value) override;

 private:
  // The recorded value of `name`, found where the lists line up, else by name.
  const FieldValue* Find(std::string_view name);
  // The field keeps its value when the name was not recorded or was recorded with another type: an
  // int recorded as 3 does not fill a float field of that name.
  template <class T>
  void Take(std::string_view name, T& value) {
    const FieldValue* recorded = Find(name);
    if (const T* v = recorded ? std::get_if<T>(recorded) : nullptr) value = *v;
  }

  const std::vector<RecordedField>& fields_;
  ObjectMap map_;
  // Index of the recorded field expected next. When both components list their fields in the same
  // order, each lookup takes one comparison instead of a search.
  std::size_t next_ = 0;
};

}  // namespace hl::detail
