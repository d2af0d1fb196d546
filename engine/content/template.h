#pragma once

#include <memory>
#include <string>
#include <utility>

namespace hl {

namespace detail {
struct TemplateData;
}

// An object tree described in a content file ("Prefabs/Coin3D" -> content/Prefabs/Coin3D.json),
// ready to be copied into the scene with Instantiate. Cheap to copy; empty when loading failed
// (it still knows the path it was asked for).
class Template {
 public:
  Template() = default;
  Template(std::string path, std::shared_ptr<const detail::TemplateData> data)
      : path_(std::move(path)), data_(std::move(data)) {}

  explicit operator bool() const { return data_ != nullptr; }
  // The resource path it was loaded by.
  const std::string& path() const { return path_; }
  const std::shared_ptr<const detail::TemplateData>& data() const { return data_; }

 private:
  std::string path_;
  std::shared_ptr<const detail::TemplateData> data_;
};

}  // namespace hl
