#include "engine/content/json_text.h"

#include <fstream>
#include <sstream>

namespace hl::detail {
namespace {

// Consumes parser events only to learn where and why a text fails to parse.
class ParseErrorCatcher final : public nlohmann::json_sax<Json> {
 public:
  std::string message;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    message = ex.what();
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    const std::size_t close = message.find("] ");
    if (message.rfind("[json.", 0) == 0 && close != std::string::npos) message.erase(0, close + 2);
    return false;
  }
};

}  // namespace

bool ReadTextFile(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  text = buffer.str();
  return true;
}

bool ParseJson(const std::string& text, Json& out, std::string& error) {
  out = Json::parse(text, nullptr, false);
  if (!out.is_discarded()) return true;
  ParseErrorCatcher catcher;
  Json::sax_parse(text, &catcher, nlohmann::json::input_format_t::json, true, false);
  error = catcher.message.empty() ? "not valid JSON" : catcher.message;
  return false;
}

bool ReadJsonFile(const std::string& file, Json& out, std::string& error) {
  std::string text;
  if (!ReadTextFile(file, text)) {
    error = file + ": cannot be read (missing or unreadable)";
    return false;
  }
  std::string why;
  if (!ParseJson(text, out, why)) {
    error = file + ": " + why;
    return false;
  }
  return true;
}

}  // namespace hl::detail
