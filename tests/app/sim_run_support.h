/*
 * Quotes the arguments into one shell command, reads the child's standard output through a pipe
 * and its standard error from a scratch file, and hands both back with the exit status. The output
 * can then be parsed as a row of JSON values. Scratch folders serve the tests and the runner
 * itself, and a small content tree can be written into one.
 */
#pragma once

// Runs the built harborlight-sim and collects what it printed.

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace sim_test {

struct SimResult {
  int status = -1;
  std::string out;
  std::string err;

  // Every JSON document printed on standard output, in order.
  std::vector<nlohmann::json> Documents() const {
    std::vector<nlohmann::json> documents;
    std::istringstream stream(out);
    // Skipping white space first lets a trailing newline end the loop instead of reaching the
    // parser, which throws on text that holds no JSON value.
    while ((stream >> std::ws) && stream.peek() != EOF) {
      nlohmann::json document;
      stream >> document;
      documents.push_back(std::move(document));
    }
    return documents;
  }
};

// A fresh folder for one test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running at once apart, the counter keeps folders within
    // one program apart.
    path_ = std::filesystem::temp_directory_path() /
            ("hl_sim_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }
  std::string Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Inside single quotes the shell takes each character as it is, except the closing quote. A quote
// in the text therefore closes, adds an escaped quote and reopens: it's becomes 'it'\''s'.
inline std::string ShellQuoted(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// A file that cannot be opened gives empty text.
inline std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The status stays -1 when the pipe cannot be opened or the child did not exit normally, for
// instance when a signal ended it.
inline SimResult RunSim(const std::vector<std::string>& args) {
  const ScratchFolder scratch;
  const std::string errFile = scratch / "stderr.txt";
  std::string command = ShellQuoted(HL_SIM_PATH);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  // popen reads one stream only, so standard error goes to a file and stays out of the JSON.
  command += " 2>" + ShellQuoted(errFile);

  SimResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  // pclose waits for the child to end, so the error file is complete when it is read.
  const int raw = ::pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.err = ReadAll(errFile);
  return result;
}

// A content folder holding just a build list and a "Game" scene.
inline std::string WriteContent(const ScratchFolder& folder, const std::string& gameScene) {
  folder.Write("content/scenes/build_list.json", R"json({"scenes": ["Game"]})json");
  folder.Write("content/scenes/Game.json", gameScene);
  return folder / "content";
}

}  // namespace sim_test
