#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace hl {

// Component types by the names scene files and templates use. Filled by explicit calls at
// start-up (the engine's own types, then the game's), never by static initialisers: the
// libraries are static and the linker would drop self-registering files nobody references.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // The registry the scene loader, templates and clones use.
  static ComponentRegistry& Instance();

  template <class T>
    requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>
  void Register(std::string name = TypeName<T>()) {
    Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
  }

  bool Contains(std::string_view name) const;
  // Null for an unknown name.
  std::unique_ptr<Component> Create(std::string_view name) const;
  // A fresh component of the same type as `original`; null when its type is not registered.
  std::unique_ptr<Component> CreateLike(const Component& original) const;
  // The registered name of the component's type, or its class name when it has none.
  std::string NameOf(const Component& component) const;

 private:
  struct Entry {
    std::string name;
    std::type_index type;
    Factory factory;
  };

  void Add(std::string name, std::type_index type, Factory factory);
  const Entry* ByName(std::string_view name) const;
  const Entry* ByType(std::type_index type) const;

  std::vector<Entry> entries_;
};

}  // namespace hl
