/*
 * Reads a command line from left to right against two tables, one of bare flags and one of options
 * with a value, and stops at the first argument it cannot place. The tables are filled first; the
 * stored callbacks then run during the reading and do the actual work. The number and size helpers
 * check text for such callbacks and write their outputs only on success.
 */
#include "app/common/option_parser.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace app {

void OptionParser::Flag(std::string name, std::function<void()> seen) { flags_[std::move(name)] = std::move(seen); }

void OptionParser::Value(std::string name, ValueReader read) { values_[std::move(name)] = std::move(read); }

OptionParser::Outcome OptionParser::Parse(const std::vector<std::string>& args, std::string& error) const {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool named = arg.rfind("--", 0) == 0;
    const std::size_t equals = arg.find('=');
    // Without '=' the search gives npos, and substr then takes the whole argument.
    const std::string name = named ? arg.substr(0, equals) : arg;
    const bool inlineValue = equals != std::string::npos;
    const auto flag = flags_.find(name);
    if (name == "--help" || flag != flags_.end()) {
      if (inlineValue) {
        error = name + " takes no value";
        return Outcome::Error;
      }
      if (name == "--help") return Outcome::Help;
      flag->second();
      continue;
    }
    const auto reader = values_.find(name);
    if (!named || reader == values_.end()) {
      error = named ? "unknown option " + name : "unexpected argument \"" + arg + "\"";
      return Outcome::Error;
    }
    std::string value;
    if (inlineValue) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like: in "--store --verbose" the value is
      // "--verbose".
      value = args[++i];
    } else {
      error = name + " needs a value";
      return Outcome::Error;
    }
    // Callbacks that ran for earlier arguments are not undone when this one fails.
    if (!reader->second(value, error)) return Outcome::Error;
  }
  return Outcome::Run;
}

bool RefuseValue(std::string& error, const std::string& name, const std::string& value, const char* expected) {
  error = "bad value \"" + value + "\" for " + name + ": expected " + expected;
  return false;
}

bool ParseWholeNumber(const std::string& text, unsigned long long low, unsigned long long high,
                      unsigned long long& out) {
  // strtoull would skip leading spaces and accept a sign, turning "-1" into a huge number, so the
  // first character must be a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

bool ParseSize(const std::string& text, int most, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  unsigned long long w = 0;
  unsigned long long h = 0;
  const auto limit = static_cast<unsigned long long>(most);
  // "540x960x2" splits at the first x, and the rest, "960x2", fails as a number.
  if (!ParseWholeNumber(text.substr(0, x), 1, limit, w) || !ParseWholeNumber(text.substr(x + 1), 1, limit, h)) {
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace app
