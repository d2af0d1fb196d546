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
    Handle<GameObject> object = ObjectOf(value.get());
    Field(name, object);
    value = Handle<T>(ComponentOn<T>(object.get()));
  }

  template <class T>
    requires(!std::is_same_v<T, GameObject>) && std::is_base_of_v<Component, T>
  void Field(std::string_view name, std::vector<Handle<T>>& value) {
    std::vector<Handle<GameObject>> objects;
    for (const Handle<T>& h : value) objects.push_back(ObjectOf(h.get()));
    Field(name, objects);
    value.clear();
    for (const Handle<GameObject>& o : objects) value.push_back(Handle<T>(ComponentOn<T>(o.get())));
  }

 private:
  static GameObject* ObjectOf(Component* component);
  template <class T>
  static T* ComponentOn(GameObject* object);
};

}  // namespace hl
