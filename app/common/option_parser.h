#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace app {

// The command line of a front end: "--name value", "--name=value" and bare flags, read
// against the options the front end declares, each value handed to its option's reader.
class OptionParser {
 public:
  // Takes an option's value; false with `error` set when it is wrong (see RefuseValue).
  using ValueReader = std::function<bool(const std::string& value, std::string& error)>;

  void Flag(std::string name, std::function<void()> seen);
  void Value(std::string name, ValueReader read);

  enum class Outcome { Run, Help, Error };
  // "--help" stops the reading with Help; an unknown option, a missing value, a value given
  // to a flag or a value its reader refuses stops it with Error and `error` saying which.
  Outcome Parse(const std::vector<std::string>& args, std::string& error) const;

 private:
  std::map<std::string, std::function<void()>, std::less<>> flags_;
  std::map<std::string, ValueReader, std::less<>> values_;
};

// Sets `error` in the wording every front end uses for a refused value; always false.
bool RefuseValue(std::string& error, const std::string& name, const std::string& value, const char* expected);

// A whole decimal number from `low` to `high` and nothing else: no sign, no spaces.
bool ParseWholeNumber(const std::string& text, unsigned long long low, unsigned long long high,
                      unsigned long long& out);
// "WIDTHxHEIGHT", each side a whole number from 1 to `most`.
bool ParseSize(const std::string& text, int most, int& width, int& height);

}  // namespace app
