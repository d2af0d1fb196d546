#pragma once

#include <string>
#include <utility>

namespace hl::detail {

// Shared by everything one load reads: a scene file or a template copy, with every template
// they place. It counts the faults (each one an error line in the log) and the objects made,
// so that no file, however it is built, can make the load run away.
class LoadState {
 public:
  // `file` is the file the load reads first, named when its faults stop being shown.
  explicit LoadState(std::string file = {}) : file_(std::move(file)) {}

  // Counts and logs a fault; past kMaxFaultLines faults are only counted.
  void Fault(const std::string& message);
  int faults() const { return faults_; }

  // Counts one more object; false once the load has made as many as it may, and from then on.
  // The first refusal is a fault naming `where`, always logged: it is what stopped the load.
  bool TakeObject(const std::string& where);
  // The same for components, which copies of a template multiply as they do objects.
  bool TakeComponent(const std::string& where);

 private:
  void Count(const std::string& message, bool alwaysShown);
  bool Take(int& taken, int limit, const char* what, const std::string& where);

  std::string file_;
  int faults_ = 0;
  int objects_ = 0;
  int components_ = 0;
  bool full_ = false;
};

}  // namespace hl::detail
