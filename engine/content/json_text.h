#pragma once

// Only .cpp files that read JSON files include this: nlohmann-json is slow to compile.

#include <nlohmann/json.hpp>
#include <string>

namespace hl::detail {

using Json = nlohmann::json;

// The whole file; false, with `why` saying why when given, when it cannot be read or is no
// regular file or too large for content.
bool ReadTextFile(const std::string& file, std::string& text, std::string* why = nullptr);

// Parses without exceptions; on failure `error` tells where the text goes wrong and why.
bool ParseJson(const std::string& text, Json& out, std::string& error);

// Reads and parses a content file; false with an error naming the file.
bool ReadJsonFile(const std::string& file, Json& out, std::string& error);

}  // namespace hl::detail
