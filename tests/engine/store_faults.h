#pragma once

// Real faults for the save store tests: a small filesystem of our own that can be filled to
// the last byte or made read-only, and child processes that can run as an unprivileged user
// (root reads and writes through any permission bits).

#include <doctest/doctest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace store_faults {

// The unprivileged user the permission cases run as when the tests run as root.
constexpr uid_t kNobody = 65534;

// A tmpfs of its own on a fresh folder, unmounted and removed afterwards. Where the system
// refuses the mount, `Ready` is false and the test says why it is skipped.
class ScratchMount {
 public:
  ScratchMount() {
    std::string pattern = (std::filesystem::temp_directory_path() / "harborlight-mount-XXXXXX").string();
    REQUIRE(mkdtemp(pattern.data()) != nullptr);
    path_ = pattern;
    if (mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=256k,mode=0755") == 0) {
      mounted_ = true;
    } else {
      why_ = std::strerror(errno);
    }
  }
  ~ScratchMount() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  // Whether the test can go on; where there is no filesystem of its own it says it is skipped.
  bool Ready(const char* purpose) const {
    if (!mounted_) MESSAGE("skipped: no filesystem of our own to " << std::string(purpose) << " (" << why_ << ")");
    return mounted_;
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

  void SetReadOnly(bool readOnly) {
    REQUIRE(mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0);
  }

  // Takes every free byte with a filler file.
  void Fill() {
    const int fd = open(File("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    REQUIRE(fd >= 0);
    const std::string block(4096, 'f');
    for (std::size_t size : {block.size(), std::size_t{1}}) {
      while (write(fd, block.data(), size) > 0) {
      }
      REQUIRE(errno == ENOSPC);
    }
    close(fd);
  }
  void Free() { REQUIRE(std::filesystem::remove(File("filler"))); }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string why_;
};

// Hands `path` and everything under it to the unprivileged user, when we are root.
inline void GiveToNobody(const std::filesystem::path& path) {
  if (geteuid() != 0) return;
  REQUIRE(lchown(path.c_str(), kNobody, kNobody) == 0);
  if (!std::filesystem::is_directory(path)) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    REQUIRE(lchown(entry.path().c_str(), kNobody, kNobody) == 0);
  }
}

// Runs `body` in a forked child and returns the text it reports. As root the child first
// becomes the unprivileged user, so permission bits bind it. A child that has not finished
// within `seconds` is killed, and the report says so.
inline std::string RunInChild(const std::function<std::string()>& body, unsigned seconds = 20) {
  int fds[2];
  REQUIRE(pipe(fds) == 0);
  const pid_t child = fork();
  REQUIRE(child >= 0);
  if (child == 0) {
    close(fds[0]);
    alarm(seconds);
    std::string report;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      report = "could not drop privileges";
    } else {
      // Nothing may escape into the test runner the child was forked from.
      try {
        report = body();
      } catch (const std::exception& e) {
        report = std::string("threw: ") + e.what();
      }
    }
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t n = write(fds[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buffer[256];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  REQUIRE(waitpid(child, &status, 0) == child);
  if (WIFSIGNALED(status)) {
    return WTERMSIG(status) == SIGALRM ? "timed out" : "killed by signal " + std::to_string(WTERMSIG(status));
  }
  return report;
}

}  // namespace store_faults
