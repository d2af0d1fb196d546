#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hl {

class GameObject;
class Component;

// A component's field list: each component names its scene values once, in `Fields`,
// and the same list loads scenes, copies templates and dumps live state.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(std::string_view name, bool& value) = 0;
  virtual void Field(std::string_view name, int& value) = 0;
  virtual void Field(std::string_view name, float& value) = 0;
  virtual void Field(std::string_view name, std::string& value) = 0;
  virtual void Field(std::string_view name, Vec2& value) = 0;
  virtual void Field(std::string_view name, Vec3& value) = 0;
  virtual void Field(std::string_view name, Color& value) = 0;
  virtual void Field(std::string_view name, Handle<GameObject>& value) = 0;
  virtual void Field(std::string_view name, std::vector<int>& value) = 0;
  virtual void Field(std::string_view name, std::vector<float>& value) = 0;
  virtual void Field(std::string_view name, std::vector<std::string>& value) = 0;
  virtual void Field(std::string_view name, std::vector<Vec3>& value) = 0;
  virtual void Field(std::string_view name, std::vector<Handle<GameObject>>& value) = 0;

  // Enumerations travel as their numbers.
  template <class E>
    requires std::is_enum_v<E>
  void Field(std::string_view name, E& value) {
    int number = static_cast<int>(value);
    Field(name, number);
    value = static_cast<E>(number);
  }

  // References to components travel as the object that carries them.
  template <class T>
    requires(!std::is_same_v<T, GameObject>) && std::is_base_of_v<Component, T>
  void Field(std::string_view name, Handle<T>& value) {
    const Handle<GameObject> before = ObjectOf(value.get());
    Handle<GameObject> object = before;
    Field(name, object);
    // Only a visit that changed the object rebinds: dumps must leave a reference to a
    // second component of one type on its object alone.
    if (!(object == before)) value = Handle<T>(ComponentOn<T>(object.get()));
  }

  template <class T>
    requires(!std::is_same_v<T, GameObject>) && std::is_base_of_v<Component, T>
  void Field(std::string_view name, std::vector<Handle<T>>& value) {
    std::vector<Handle<GameObject>> before;
    for (const Handle<T>& h : value) before.push_back(ObjectOf(h.get()));
    std::vector<Handle<GameObject>> objects = before;
    Field(name, objects);
    value.resize(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (i >= before.size() || !(objects[i] == before[i])) value[i] = Handle<T>(ComponentOn<T>(objects[i].get()));
    }
  }

 private:
  static GameObject* ObjectOf(Component* component);
  template <class T>
  static T* ComponentOn(GameObject* object);
};

}  // namespace hl
