/*
 * Demangles a type's name through the C++ ABI, or keeps the raw name if that fails, then cuts the
 * namespaces.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace hl {

std::string TypeNameOf(const std::type_info& type) {
  int status = 0;
  // The demangled buffer is allocated with malloc, hence std::free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Strip namespaces outside any template argument list.
  int depth = 0;
  // For a::b::C<x::Y> this goes to 3, then 6; the inner :: is at depth 1.
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return name.substr(start);
}

}  // namespace hl
