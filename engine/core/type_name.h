#pragma once

#include <string>
#include <typeinfo>

namespace hl {

// The class name without namespaces, e.g. "GameManager" for game::GameManager.
std::string TypeNameOf(const std::type_info& type);

template <class T>
const std::string& TypeName() {
  static const std::string name = TypeNameOf(typeid(T));
  return name;
}

}  // namespace hl
