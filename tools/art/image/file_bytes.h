/*
 * Whole-file reading and writing for the art tools, where false reports a failure without giving a
 * reason.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::art {

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool WriteFileText(const std::string& path, const std::string& text);

}  // namespace tools::art
