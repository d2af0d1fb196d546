/*
 * Puts the save store on real files and breaks their surroundings: disks that are full or
 * read-only, denied permissions, odd paths, a second process and damaged files. A case usually
 * writes a known save, brings in the fault, opens the store again and compares the values, the log
 * lines and the bytes on disk, then lifts the fault to see whether waiting changes land. SaveStore
 * is global to the process, so each Open is paired with a Close before the next one. Cases that
 * need another user or another copy of the game fork a child, and those that need a mount skip
 * themselves where the system refuses it.
 */
#include <doctest/doctest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "tests/engine/store_faults.h"
#include "tests/engine/store_sqlite_support.h"
#include "tests/engine/store_temp_dir.h"

// Faults of the place a save lives in, made real: a full disk, a read-only filesystem, missing
// permissions, a second running copy. None of them is damage, so none may cost the player the save.

namespace {

namespace fs = std::filesystem;
using hl::SaveStore;
using namespace store_sqlite;
using store_faults::RunInChild;
using store_faults::ScratchMount;

// CheckProgress expects exactly these values, so the two must change together.
void SetProgress() {
  SaveStore::SetInt("Coins", 120);
  SaveStore::SetInt("StoryIndex", 3);
  SaveStore::SetString("Name", "Kyle");
}

void WriteProgress(const std::string& path) {
  Open(path);
  SetProgress();
  Close();
}

// A child writes the progress and is killed before it closes the store, as a phone kills a game.
void WriteProgressAndDie(const std::string& path) {
  // SIGKILL cannot be caught and runs no destructors or exit handlers, so nothing folds the log
  // into the save. The size check on the "-wal" file proves that the child left changes there,
  // which is what makes this differ from WriteProgress.
  const pid_t child = fork();
  REQUIRE(child >= 0);
  if (child == 0) {
    Open(path);
    SetProgress();
    raise(SIGKILL);
  }
  int status = 0;
  REQUIRE(waitpid(child, &status, 0) == child);
  REQUIRE(WIFSIGNALED(status));
  REQUIRE(fs::file_size(path + "-wal") > 0);
}

void CheckProgress() {
  CHECK(SaveStore::GetInt("Coins") == 120);
  CHECK(SaveStore::GetInt("StoryIndex") == 3);
  CHECK(SaveStore::GetString("Name") == "Kyle");
}

// The files set aside beside the save: "save.db.damaged", "save.db.damaged-2-wal" and so on.
int AsideCount(const std::string& path) {
  int count = 0;
  const fs::path file(path);
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    // The dot after the file name matters: SQLite's own "save.db-wal" and "save.db-shm" continue
    // with a dash and are not counted.
    if (name.rfind(file.filename().string() + ".", 0) == 0) ++count;
  }
  return count;
}

}  // namespace

TEST_CASE("on a full disk the save is read whole, failed writes wait in memory and land once there is space") {
  for (const bool duringPlay : {false, true}) {
    SUBCASE(duringPlay ? "the disk fills during play" : "the disk is full at launch") {
      ScratchMount disk;
      if (!disk.Ready("fill")) return;
      const std::string path = disk.File("save.db");
      WriteProgress(path);
      // Taken while the store is closed, so these are the bytes that must still be there after the
      // failed writes.
      const std::string before = ReadFile(path);

      hl::LogCapture capture;
      if (!duringPlay) disk.Fill();
      Open(path);
      CheckProgress();
      if (duringPlay) disk.Fill();
      SaveStore::SetInt("Coins", 125);
      SaveStore::SetInt("StoryIndex", 4);
      SaveStore::DeleteKey("Name");
      SaveStore::Save();
      // Three changes and a save meet the full disk, but only the first failure is told.
      CHECK(capture.entries().size() == 1);
      CHECK(capture.Contains("full"));
      CHECK(SaveStore::GetInt("Coins") == 125);
      CHECK_FALSE(SaveStore::HasKey("Name"));
      // The extra parentheses hand doctest a plain bool, so a failure does not print the binary
      // contents of the file.
      CHECK((ReadFile(path) == before));
      CHECK(AsideCount(path) == 0);

      disk.Free();
      // No save is asked for here: an unrelated write is enough to bring the waiting changes
      // along.
      SaveStore::SetInt("PlayCount", 1);
      CHECK(capture.entries().size() == 1);
      Close();
      Open(path);
      CHECK(SaveStore::GetInt("Coins") == 125);
      CHECK(SaveStore::GetInt("StoryIndex") == 4);
      CHECK_FALSE(SaveStore::HasKey("Name"));
      CHECK(SaveStore::GetInt("PlayCount") == 1);
      Close();
    }
  }
}

TEST_CASE("a write group that meets a full disk waits whole and lands whole") {
  ScratchMount disk;
  if (!disk.Ready("fill")) return;
  const std::string path = disk.File("save.db");
  WriteProgress(path);
  hl::LogCapture capture;
  Open(path);
  disk.Fill();
  // Read with the store open and the disk already full, so any difference later comes from the
  // group.
  const std::string before = ReadFile(path);
  {
    SaveStore::WriteGroup group;
    SaveStore::SetInt("Coins", 20);
    SaveStore::SetInt("IslandLock_2_Price", 0);
    SaveStore::DeleteKey("Name");
  }
  SaveStore::Save();
  CHECK(capture.Contains("full"));
  CHECK((ReadFile(path) == before));
  // An empty log shows that no part of the group was left there for a later launch to pick up.
  CHECK(fs::file_size(path + "-wal") == 0);

  disk.Free();
  // The next write after space returns must carry the group with it, so both are looked for after
  // reopening.
  SaveStore::SetInt("StoryIndex", 4);
  Close();
  Open(path);
  CHECK(SaveStore::GetInt("Coins") == 20);
  CHECK(SaveStore::GetInt("IslandLock_2_Price", -1) == 0);
  CHECK_FALSE(SaveStore::HasKey("Name"));
  CHECK(SaveStore::GetInt("StoryIndex") == 4);
  Close();
}

// The disk holds 256 KiB. With SQLite's default page of 4096 bytes, each logged page takes 4120
// with its header, so 300 commits log more than 1.2 million bytes. SQLite's default automatic
// checkpoint waits for 1000 pages, which would not fit here, so the log has to be folded in
// earlier.
TEST_CASE("a small disk filled by the store's own write-ahead log takes every write, the log folded into the save") {
  ScratchMount disk;
  if (!disk.Ready("fill")) return;
  const std::string path = disk.File("save.db");
  WriteProgress(path);
  hl::LogCapture capture;
  Open(path);
  // Each write is a commit of its own, so a few hundred of them log far more than the disk holds.
  for (int i = 1; i <= 300; ++i) SaveStore::SetInt("Coins", i);
  SaveStore::Save();
  CHECK(capture.entries().empty());
  Close();
  Open(path);
  CHECK(SaveStore::GetInt("Coins") == 300);
  CHECK(SaveStore::GetString("Name") == "Kyle");
  Close();
}

TEST_CASE("a launch on a full disk keeps the save for the next launch") {
  ScratchMount disk;
  if (!disk.Ready("fill")) return;
  const std::string path = disk.File("save.db");
  WriteProgress(path);
  disk.Fill();
  {
    // The write that finds the disk full, and the change lost at the end, are told as errors.
    hl::LogCapture full;
    Open(path);
    SaveStore::SetInt("Coins", 1);
    Close();
    CHECK(full.Contains("database or disk is full"));
  }
  // Space comes back only after the store is closed, so the change to 1 is lost, and the next
  // launch must find the earlier 120.
  disk.Free();
  hl::LogCapture capture;
  Open(path);
  CheckProgress();
  CHECK(capture.entries().empty());
  CHECK(AsideCount(path) == 0);
  Close();
}

TEST_CASE("a first launch on a full disk creates the save once there is space, with every write so far") {
  ScratchMount disk;
  if (!disk.Ready("fill")) return;
  const std::string path = disk.File("save.db");
  // The disk is filled before any save exists, so the store cannot even create its file and starts
  // with nothing to read.
  disk.Fill();
  hl::LogCapture capture;
  Open(path);
  SaveStore::SetInt("Coins", 10);
  SaveStore::SetString("Name", "Kyle");
  SaveStore::Save();
  CHECK(capture.entries().size() == 1);
  disk.Free();
  // This write finds room, creates the save and brings the two earlier changes along.
  SaveStore::SetInt("StoryIndex", 1);
  Close();
  Open(path);
  CHECK(SaveStore::GetInt("Coins") == 10);
  CHECK(SaveStore::GetString("Name") == "Kyle");
  CHECK(SaveStore::GetInt("StoryIndex") == 1);
  CHECK(capture.entries().size() == 1);
  Close();
}

TEST_CASE("a store that could not be created leaves alone a save that turns up there later") {
  TempDir dir;
  const std::string folder = dir.File("later");
  const std::string path = folder + "/save.db";
  hl::LogCapture capture;
  // The folder does not exist yet, so the store cannot be created, and the first change waits in
  // memory.
  Open(path);
  SaveStore::SetInt("Coins", 0);
  CHECK(capture.entries().size() == 1);
  fs::create_directory(folder);
  // Another save appears at the same path with 500 coins. The running store never read it, so
  // writing its own 1 there would destroy progress it knows nothing about.
  RunSql(path, "CREATE TABLE save_entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
               "INSERT INTO save_entries VALUES ('Coins', 0, 500)");
  const std::string before = ReadFile(path);
  SaveStore::SetInt("Coins", 1);
  SaveStore::Save();
  // One line tells that the store could not be created, and a second that the file found later is
  // left alone.
  CHECK(capture.entries().size() == 2);
  CHECK(capture.Contains("left alone"));
  CHECK(SaveStore::GetInt("Coins") == 1);
  Close();
  CHECK((ReadFile(path) == before));
}

TEST_CASE("a save on a read-only filesystem gives its values; changes wait in memory until it is writable") {
  struct Start {
    const char* name;
    void (*write)(const std::string& path);
    // Where the store may put a copy to read (empty: the system's temporary folder).
    const char* temporaryFolder;
  };
  // The killed run matters because its newest values are only in the write-ahead log. The last row
  // takes away the temporary folder, so the values must be read without making a copy.
  const Start starts[] = {{"the last run closed the store", WriteProgress, ""},
                          {"the last run was killed before closing it", WriteProgressAndDie, ""},
                          {"the last run closed the store, and no copy can be made", WriteProgress, "/nonexistent"}};
  for (const Start& start : starts) {
    SUBCASE(start.name) {
      ScratchMount disk;
      if (!disk.Ready("make read-only")) return;
      const std::string path = disk.File("save.db");
      start.write(path);
      disk.SetReadOnly(true);
      const std::string before = ReadFile(path);

      hl::LogCapture capture;
      const char* systemTemporary = std::getenv("TMPDIR");
      // The text is copied because setenv may invalidate the pointer that getenv returned. After
      // that the pointer only tells whether the variable was set at all.
      const std::string restore = systemTemporary ? systemTemporary : "";
      if (*start.temporaryFolder) setenv("TMPDIR", start.temporaryFolder, 1);
      Open(path);
      // The folder is put back right after Open, before any check, so a failing check cannot leave
      // it changed for later cases.
      if (*start.temporaryFolder) {
        if (systemTemporary) {
          setenv("TMPDIR", restore.c_str(), 1);
        } else {
          unsetenv("TMPDIR");
        }
      }
      CheckProgress();
      CHECK(capture.entries().size() == 1);
      CHECK(capture.Contains("cannot be written"));
      SaveStore::SetInt("Coins", 130);
      SaveStore::Save();
      CHECK(capture.entries().size() == 1);
      CHECK(SaveStore::GetInt("Coins") == 130);
      CHECK((ReadFile(path) == before));

      disk.SetReadOnly(false);
      // The store stays open while the disk becomes writable, so this one write has to bring the
      // waiting 130 coins with it.
      SaveStore::SetString("Name", "Elina");
      Close();
      Open(path);
      CHECK(SaveStore::GetInt("Coins") == 130);
      CHECK(SaveStore::GetInt("StoryIndex") == 3);
      CHECK(SaveStore::GetString("Name") == "Elina");
      CHECK(capture.entries().size() == 1);
      CHECK(AsideCount(path) == 0);
      Close();
    }
  }
}

TEST_CASE("a save the player's permissions do not allow is left in place") {
  struct Denial {
    const char* name;
    const char* target;  // "file" or "folder"
    fs::perms denied, restored;
    // Whether the game can still read the save; one it cannot read it never writes.
    bool readable;
  };
  const Denial denials[] = {
      {"a read-only save file", "file", fs::perms::owner_read, fs::perms::owner_read | fs::perms::owner_write, true},
      {"a read-only folder", "folder", fs::perms::owner_read | fs::perms::owner_exec, fs::perms::owner_all, true},
      {"a save file it may not read", "file", fs::perms::none, fs::perms::owner_read | fs::perms::owner_write, false},
  };
  for (const Denial& denial : denials) {
    SUBCASE(denial.name) {
      TempDir dir;
      const std::string folder = dir.File("home");
      fs::create_directory(folder);
      const std::string path = folder + "/save.db";
      WriteProgress(path);
      // Changing permissions takes ownership, so the child must own the files if it is to deny and
      // restore them after giving up root.
      store_faults::GiveToNobody(dir.File("."));
      const std::string target = std::string(denial.target) == "file" ? path : folder;
      const std::string before = ReadFile(path);

      // Checks made in the child would not count in the parent's test run, so the child returns
      // what it saw as text and the parent compares it.
      const std::string report = RunInChild([&] {
        fs::permissions(target, denial.denied);
        hl::LogCapture capture;
        Open(path);
        const std::string seen = "coins " + std::to_string(SaveStore::GetInt("Coins"));
        // Where the save can be read this makes 121. Where it cannot, it makes 1 from the default
        // of 0, a value that must never replace the real 120.
        SaveStore::SetInt("Coins", SaveStore::GetInt("Coins") + 1);
        SaveStore::Save();
        const std::string lines = ", lines " + std::to_string(capture.entries().size());
        // The permissions come back while the store is still open. A store that could read its
        // save now writes the waiting changes; one that could not must still leave the file alone.
        fs::permissions(target, denial.restored);
        SaveStore::SetInt("After", 1);
        Close();
        return seen + lines + ", lines after " + std::to_string(capture.entries().size());
      });
      CHECK(report == (denial.readable ? "coins 120, lines 1, lines after 1" : "coins 0, lines 1, lines after 1"));

      CHECK(AsideCount(path) == 0);
      if (!denial.readable) CHECK((ReadFile(path) == before));
      Open(path);
      // 121 proves that the waiting change landed, and 120 that the save nobody could read was not
      // touched.
      CHECK(SaveStore::GetInt("Coins") == (denial.readable ? 121 : 120));
      CHECK(SaveStore::HasKey("After") == denial.readable);
      CHECK(SaveStore::GetString("Name") == "Kyle");
      Close();
    }
  }
}

TEST_CASE("a store path that cannot be checked gives a memory store at once, with one log line") {
  TempDir dir;
  const std::string locked = dir.File("locked");
  fs::create_directory(locked);
  WriteProgress(locked + "/save.db");
  const std::string before = ReadFile(locked + "/save.db");
  // The link points to its own name, so following it never ends and the system gives an error.
  fs::create_symlink("loop", dir.File("loop"));
  store_faults::GiveToNobody(dir.File("."));
  // Without the execute bit the folder can be listed, but nothing in it can be reached, so even
  // asking whether the save exists fails.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_write);

  // A name that fits where the names of its write-ahead log and journal do not.
  const std::string crowded = dir.File(std::string(250, 's'));
  // Linux file names usually end at 255 bytes. 300 is too long both as a file and as a folder,
  // while 250 fits on its own but becomes 258 with "-journal" added.
  const std::string paths[] = {dir.File(std::string(300, 's')), dir.File(std::string(300, 's') + "/save.db"),
                               locked + "/save.db", dir.File("loop"), crowded};
  for (const std::string& path : paths) {
    CAPTURE(path);
    // The child is given 10 seconds: a store that keeps retrying such a path is killed and
    // reported as "timed out", which fails the comparison.
    const std::string report = RunInChild(
        [&] {
          hl::LogCapture capture;
          Open(path);
          SaveStore::SetInt("Coins", 7);
          SaveStore::Save();
          const std::string seen = "coins " + std::to_string(SaveStore::GetInt("Coins")) + ", lines " +
                                   std::to_string(capture.entries().size()) +
                                   (capture.Contains(path) ? ", names the path" : "") +
                                   (capture.Contains("memory store") ? ", on a memory store" : "");
          Close();
          return seen;
        },
        10);
    CHECK(report == "coins 7, lines 1, names the path, on a memory store");
  }
  // The name itself would have been allowed, so this shows that the store did not create the file
  // before finding out that its companions cannot exist.
  CHECK_FALSE(fs::exists(crowded));
  // Access is given back before the save is read, as the parent may not be root.
  fs::permissions(locked, fs::perms::owner_all);
  CHECK((ReadFile(locked + "/save.db") == before));
  CHECK(AsideCount(locked + "/save.db") == 0);
  CHECK(fs::is_symlink(dir.File("loop")));
}

TEST_CASE("a second copy of the game on the same save plays on a memory store and leaves the save alone") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  WriteProgress(path);
  // Two pipes put the processes in order: `ready` tells that the first copy holds the save, and
  // `done` lets it go on once the second copy has closed.
  int ready[2], done[2];
  REQUIRE(pipe(ready) == 0);
  REQUIRE(pipe(done) == 0);
  // The store is closed at this point, as it must be: an SQLite connection may not be carried
  // across a fork.
  const pid_t first = fork();
  REQUIRE(first >= 0);
  if (first == 0) {
    char byte = 0;
    Open(path);
    SaveStore::SetInt("Coins", 200);
    // The first copy keeps the store open while it waits here, so the parent's Open is sure to
    // meet it.
    if (write(ready[1], &byte, 1) != 1 || read(done[0], &byte, 1) != 1) _exit(1);
    SaveStore::SetInt("Coins", 250);
    SaveStore::SetInt("FirstCopy", 1);
    Close();
    _exit(0);
  }
  char byte = 0;
  REQUIRE(read(ready[0], &byte, 1) == 1);

  hl::LogCapture capture;
  Open(path);
  CHECK(capture.entries().size() == 1);
  CHECK(capture.Contains("another copy"));
  // The default and not 120 or 200: the second copy does not even read the save that the first one
  // holds.
  CHECK(SaveStore::GetInt("Coins") == 0);
  SaveStore::SetInt("Coins", 999);
  SaveStore::SetInt("SecondCopy", 1);
  SaveStore::Save();
  Close();
  // Closing the memory store adds no line about lost changes, since the first line already told of
  // it.
  CHECK(capture.entries().size() == 1);

  REQUIRE(write(done[1], &byte, 1) == 1);
  int status = 0;
  REQUIRE(waitpid(first, &status, 0) == first);
  CHECK(WIFEXITED(status));
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);

  // With both copies gone, the save holds the first copy's last values and nothing of the
  // second's.
  Open(path);
  CHECK(SaveStore::GetInt("Coins") == 250);
  CHECK(SaveStore::GetInt("FirstCopy") == 1);
  CHECK_FALSE(SaveStore::HasKey("SecondCopy"));
  CHECK(SaveStore::GetInt("StoryIndex") == 3);
  CHECK(AsideCount(path) == 0);
  Close();
}

// Each round starts two children that wait on `go`, open the same save and answer through `told`.
// The release comes only after both answers, as otherwise the first copy could close early and the
// other would get the save as well.
TEST_CASE("of two copies of the game started at the same moment on one save, one always keeps it") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  WriteProgress(path);
  int kept = 0;
  for (int round = 0; round < 8; ++round) {
    int go[2], told[2], release[2];
    REQUIRE(pipe(go) == 0);
    REQUIRE(pipe(told) == 0);
    REQUIRE(pipe(release) == 0);
    pid_t copies[2];
    for (pid_t& copy : copies) {
      copy = fork();
      REQUIRE(copy >= 0);
      // The parent goes on to the next fork. The child runs the rest of the body and leaves
      // through _exit, so it never starts copies of its own.
      if (copy != 0) continue;
      char byte = 0;
      if (read(go[0], &byte, 1) != 1) _exit(1);
      hl::LogCapture capture;
      Open(path);
      // The copy that keeps the save holds it until both have told what they got.
      byte = capture.Contains("another copy") ? 'm' : 'k';
      if (write(told[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1) _exit(1);
      Close();
      _exit(0);
    }
    // One byte for each child, written after both exist, so they start as close together as
    // possible.
    REQUIRE(write(go[1], "gg", 2) == 2);
    char results[2] = {};
    REQUIRE(read(told[0], &results[0], 1) == 1);
    REQUIRE(read(told[0], &results[1], 1) == 1);
    REQUIRE(write(release[1], "rr", 2) == 2);
    for (pid_t copy : copies) {
      int status = 0;
      REQUIRE(waitpid(copy, &status, 0) == copy);
    }
    for (int fd : {go[0], go[1], told[0], told[1], release[0], release[1]}) close(fd);
    // A round with one keeper adds 1, so eight good rounds give the 8 checked at the end.
    kept += (results[0] == 'k') + (results[1] == 'k');
    // Both "kk", two copies sharing a save, and "mm", a save that nobody took, fail here.
    CHECK_MESSAGE((results[0] == 'k') != (results[1] == 'k'), "round " << round << ": " << std::string(results, 2));
  }
  CHECK(kept == 8);
}

TEST_CASE("a damaged store is set aside with its companions or not at all") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  const std::string garbage = std::string(3000, '\x5A') + "not a store";
  // Garbage in place of the header that SQLite expects, so the file cannot be taken for a store.
  WriteFile(path, garbage);
  WriteFile(path + "-wal", "its write-ahead log");
  // A companion that cannot move: a mount point stays where it is mounted.
  fs::create_directory(path + "-shm");
  if (mount("tmpfs", (path + "-shm").c_str(), "tmpfs", 0, "size=16k") != 0) {
    MESSAGE("skipped: no mount point to pin a companion with (" << std::string(std::strerror(errno)) << ")");
    return;
  }
  hl::LogCapture capture;
  Open(path);
  // Unmounted before the checks, so that the temporary folder can be removed whatever they find.
  umount2((path + "-shm").c_str(), MNT_DETACH);
  CHECK(capture.entries().size() == 1);
  CHECK(capture.Contains("could not be moved aside"));
  CHECK((ReadFile(path) == garbage));
  // The log could have been moved on its own, but a save and its log belong together, so it must
  // be back or still in place.
  CHECK(ReadFile(path + "-wal") == "its write-ahead log");
  CHECK(AsideCount(path) == 0);
  SaveStore::SetInt("Coins", 5);
  SaveStore::Save();
  CHECK(SaveStore::GetInt("Coins") == 5);
  CHECK((ReadFile(path) == garbage));
  Close();
}

TEST_CASE("a damaged save on a read-only filesystem stays where it is, and the game plays on defaults") {
  ScratchMount disk;
  if (!disk.Ready("make read-only")) return;
  const std::string path = disk.File("save.db");
  const std::string garbage = std::string(3000, '\x5A') + "not a store";
  WriteFile(path, garbage);
  disk.SetReadOnly(true);
  hl::LogCapture capture;
  Open(path);
  CHECK(capture.entries().size() == 1);
  CHECK(capture.Contains("could not be moved aside"));
  // The change lives in memory only, and closing must not add a second line about it.
  SaveStore::SetInt("Coins", 5);
  SaveStore::Save();
  CHECK(SaveStore::GetInt("Coins") == 5);
  Close();
  CHECK(capture.entries().size() == 1);
  CHECK((ReadFile(path) == garbage));
}

TEST_CASE("a path that is not a file is left alone, with one log line and a memory store") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  SUBCASE("a folder") { fs::create_directory(path); }
  // A plain blocking open of a pipe for reading waits for a writer that never comes here, so this
  // case also shows that the store does not hang on it.
  SUBCASE("a pipe") { REQUIRE(mkfifo(path.c_str(), 0644) == 0); }
  const fs::file_type type = fs::status(path).type();
  hl::LogCapture capture;
  Open(path);
  SaveStore::SetInt("Coins", 5);
  SaveStore::Save();
  CHECK(SaveStore::GetInt("Coins") == 5);
  Close();
  CHECK(capture.entries().size() == 1);
  CHECK(fs::status(path).type() == type);
  CHECK(AsideCount(path) == 0);
}

TEST_CASE("stored rows whose value does not fit their kind are skipped, never read as 0 or empty text") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  // Opening and writing once lets the store make its own table, into which the bad rows are then
  // put.
  Open(path);
  SaveStore::SetInt("Good", 1);
  Close();
  // The second column is the kind: 0 for int, 1 for float, 2 for text. 1099511627776 is 2 to the
  // power of 40, too big for a 32-bit int, and 1e300 is too big for a float. The blob holds the
  // byte of "A" but is not text, so it is skipped too.
  RunSql(path,
         "INSERT INTO save_entries VALUES ('NullFloat', 1, NULL), ('NullText', 2, NULL), ('TextInt', 0, 'x'),"
         " ('HugeInt', 0, 1099511627776), ('HugeFloat', 1, 1e300), ('BlobText', 2, x'41')");
  hl::LogCapture capture;
  Open(path);
  CHECK(SaveStore::GetInt("Good") == 1);
  CHECK(SaveStore::Entries().size() == 1);
  CHECK(capture.entries().size() == 1);
  CHECK(capture.Contains("skipped 6"));
  Close();
}

TEST_CASE("a store path is always a file, even when it reads like SQLite's in-memory name or a URI") {
  TempDir dir;
  const fs::path before = fs::current_path();
  // The names are relative, so the case moves into the temporary folder for the files to land
  // there, and goes back at the end.
  fs::current_path(dir.File("."));
  for (const std::string name : {":memory:", "file:save.db?mode=memory", "file::memory:"}) {
    CAPTURE(name);
    Open(name);
    SaveStore::SetInt("Coins", 42);
    Close();
    // An in-memory database would pass a check within one run, so the file itself is looked for
    // and the value is read again after a reopen.
    CHECK(fs::is_regular_file(name));
    Open(name);
    CHECK(SaveStore::GetInt("Coins") == 42);
    Close();
  }
  fs::current_path(before);
}

TEST_CASE("a disk full at the first launch and freed during play takes every change from then on, however much is logged") {
  ScratchMount disk;
  if (!disk.Ready("fill")) return;
  const std::string path = disk.File("save.db");
  disk.Fill();
  hl::LogCapture capture;
  Open(path);
  SaveStore::SetInt("Coins", 1);
  CHECK(capture.entries().size() == 1);
  disk.Free();
  // Far more commits than the disk holds, and new keys, so the file must grow as they land.
  for (int i = 0; i < 2000; ++i) {
    SaveStore::SetInt("Coins", i);
    if (i % 20 == 0) SaveStore::SetString("Entry_" + std::to_string(i), std::string(100, 'e'));
  }
  SaveStore::Save();
  CHECK(capture.entries().size() == 1);
  Close();
  CHECK(capture.entries().size() == 1);
  Open(path);
  CHECK(SaveStore::GetInt("Coins") == 1999);
  CHECK(SaveStore::GetString("Entry_1980") == std::string(100, 'e'));
  // `i` is a multiple of 20 for 0, 20 and so on up to 1980, which makes 100 entries, and "Coins"
  // is one more. Their text takes about 10,000 bytes, so the data fits easily and only an unfolded
  // log could fill the disk.
  CHECK(SaveStore::Entries().size() == 101);
  Close();
}

TEST_CASE("changes still waiting when the game ends are named in one line, and no empty save is left behind") {
  ScratchMount disk;
  if (!disk.Ready("fill")) return;
  const std::string path = disk.File("save.db");
  disk.Fill();
  hl::LogCapture capture;
  Open(path);
  SaveStore::SetInt("Coins", 10);
  SaveStore::SetString("Name", "Kyle");
  SaveStore::Save();
  CHECK(capture.entries().size() == 1);
  Close();
  CHECK(capture.entries().size() == 2);
  // One change for each key still waiting, "Coins" and "Name"; the call to Save adds none.
  CHECK(capture.Contains("2 changes could not be written"));
  CHECK(capture.Contains("not kept"));
  // An empty file left here would look like a save to the next launch, which instead has to start
  // without a log line.
  CHECK_FALSE(fs::exists(path));
  disk.Free();
  hl::LogCapture next;
  Open(path);
  CHECK(next.entries().empty());
  Close();
}
