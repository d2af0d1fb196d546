/*
 * Reads content files whole into memory and parses them as JSON, reporting failure as false plus a
 * text. ReadJsonFile chains the two steps and puts the file name before whichever reason comes
 * back. A text that fails is parsed a second time, through ParseErrorCatcher, purely to obtain the
 * message, so a good file costs one parse.
 */
#include "engine/content/json_text.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/content/load_limits.h"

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
    // In "[json.exception.parse_error.101] parse error" the bracket closes at index 31, so 33
    // characters go and "parse error" stays. A message without that opening is kept whole.
    if (message.rfind("[json.", 0) == 0 && close != std::string::npos) message.erase(0, close + 2);
    // False stops the parse, so the message is that of the first error.
    return false;
  }
};

}  // namespace

bool ReadTextFile(const std::string& file, std::string& text, std::string* why) {
  const auto fail = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  const char* const unreadable = "cannot be read (missing or unreadable)";
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (ec) return fail(unreadable);
  // A pipe would wait for a writer for ever, and a device such as /dev/zero never ends.
  if (!std::filesystem::is_regular_file(status)) return fail("is not a file");
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return fail(unreadable);
  if (size > kMaxContentFileBytes) {
    return fail("is larger than " + std::to_string(kMaxContentFileBytes >> 20) + " MB, too large for a content file");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(unreadable);
  text.resize(static_cast<std::size_t>(size));
  // A read that comes up short puts the stream in a failed state, so a file that shrank after
  // file_size is refused, not padded with zeros.
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) return fail(unreadable);
  return true;
}

bool ParseJson(const std::string& text, Json& out, std::string& error) {
  out = Json::parse(text, nullptr, false);
  if (!out.is_discarded()) return true;
  ParseErrorCatcher catcher;
  // The flags are strict and ignore-comments, set to the defaults the first parse uses. If the two
  // differed, a text refused above could pass here and leave no message.
  Json::sax_parse(text, &catcher, nlohmann::json::input_format_t::json, true, false);
  error = catcher.message.empty() ? "not valid JSON" : catcher.message;
  return false;
}

bool ReadJsonFile(const std::string& file, Json& out, std::string& error) {
  std::string text;
  std::string unread;
  if (!ReadTextFile(file, text, &unread)) {
    error = file + ": " + unread;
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
