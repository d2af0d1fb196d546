#pragma once

#include <string>

#include "engine/content/json_text.h"

namespace hl::detail {

// What a template holds: the parsed description of its root object, and the file it came
// from for messages.
struct TemplateData {
  std::string file;
  Json root;
};

}  // namespace hl::detail
