#pragma once

#include <string>
#include <string_view>

#include "engine/content/template.h"

namespace hl {

// Content files by resource path, under one content root folder.
class Resources {
 public:
  // Changing the root forgets every cached template.
  static void SetContentRoot(std::string folder);
  static const std::string& ContentRoot();
  // The file behind a resource path: "<root>/<path>.json".
  static std::string FileOf(std::string_view path);

  // The template at `path`, parsed once and cached. A missing or malformed file, or a path
  // that would leave the content folder, is one log line (once per path) and an empty template.
  static Template Load(std::string_view path);
  static void ClearCache();
};

}  // namespace hl
