/*
 * Gives each pure virtual overload of FieldVisitor an empty body, so a derived visitor overrides
 * just the kinds it needs.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"

namespace hl {

// A visitor that sees only the fields it overrides: every other visit does nothing.
class PartialFieldVisitor : public FieldVisitor {
 public:
  void Field(std::string_view, bool&) override {}
  // Enumerations visited through FieldVisitor land here too, as numbers.
  void Field(std::string_view, int&) override {}
  void Field(std::string_view, float&) override {}
  void Field(std::string_view, std::string&) override {}
  void Field(std::string_view, Vec2&) override {}
  void Field(std::string_view, Vec3&) override {}
  void Field(std::string_view, Color&) override {}
  // Component references also arrive here; left unchanged, they are not rebound.
  void Field(std::string_view, Handle<GameObject>&) override {}
  void Field(std::string_view, std::vector<int>&) override {}
  void Field(std::string_view, std::vector<float>&) override {}
  void Field(std::string_view, std::vector<std::string>&) override {}
  void Field(std::string_view, std::vector<Vec3>&) override {}
  // An untouched list keeps its size and every component reference in it.
  void Field(std::string_view, std::vector<Handle<GameObject>>&) override {}
};

}  // namespace hl
