/*
 * Runs the save store on real SQLite files and checks what survives closing, killing, damage,
 * deletion and locking. The usual path is to open a store in a fresh temporary folder, write
 * through SaveStore's static calls, disturb the file or the process, then reopen and read back.
 * The backend is shared by the whole process, so a test closes its store before it ends, and the
 * order of Close, file surgery and Open decides what is being tested. Log captures count lines,
 * which tells a quiet recovery from a reported loss.
 */
#include <doctest/doctest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "tests/engine/kill_harness.h"
#include "tests/engine/store_cases.h"
#include "tests/engine/store_sqlite_support.h"
#include "tests/engine/store_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using hl::SaveStore;
using namespace store_sqlite;

// A store file large enough that cutting it in half loses pages.
void WriteLargeStore(const std::string& path) {
  Open(path);
  // 200 values of 200 bytes come to 40,000 bytes before keys, so half the file cannot hold them
  // all.
  for (int i = 0; i < 200; ++i) SaveStore::SetString("entry_" + std::to_string(i), std::string(200, 'x'));
  // Closing the last connection folds SQLite's write-ahead log into the file, so the size a caller
  // then cuts down covers the entries.
  Close();
}

}  // namespace

TEST_CASE("the SQLite store behaves as the save store must, and keeps it all when reopened") {
  for (const store_cases::StoreCase& c : store_cases::Cases()) {
    // doctest runs the test case again for each subcase and enters one a run, so each gets its own
    // folder. Subcases on one line are told apart by name, so the names must differ.
    SUBCASE(c.name) {
      TempDir dir;
      const std::string path = dir.File("save.db");
      Open(path);
      c.write();
      c.check();
      Close();
      // The first check could be met from memory; after a close and a fresh open the values have
      // to come from the file.
      Open(path);
      c.check();
      Close();
    }
  }
}

TEST_CASE("a missing store file is created without a log line") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  hl::LogCapture capture;
  Open(path);
  SaveStore::SetInt("KEY_StoryIndex", 2);
  CHECK(fs::is_regular_file(path));
  CHECK(capture.entries().empty());
  Close();
}

TEST_CASE("a write survives the process being killed right after it") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  const pid_t child = fork();
  REQUIRE(child >= 0);
  if (child == 0) {
    Open(path);
    SaveStore::SetInt("KEY_COIN_AMOUNT", 1234);
    SaveStore::SetString("IS_MUTE_BGM_KEY", "IS_MUTE_BGM_KEY");
    // SIGKILL cannot be caught, so no destructor or SQLite close runs, and the child never goes on
    // into the parent's checks below.
    raise(SIGKILL);
  }
  int status = 0;
  REQUIRE(waitpid(child, &status, 0) == child);
  // WTERMSIG means something only for a child ended by a signal, hence the REQUIRE first.
  REQUIRE(WIFSIGNALED(status));
  CHECK(WTERMSIG(status) == SIGKILL);
  // The killed process never closed its store, so its writes sit in the write-ahead log.
  CHECK(fs::exists(path + "-wal"));
  hl::LogCapture capture;
  Open(path);
  CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 1234);
  CHECK(SaveStore::GetString("IS_MUTE_BGM_KEY") == "IS_MUTE_BGM_KEY");
  CHECK(capture.entries().empty());
  Close();
}

TEST_CASE("a process killed at any moment keeps both writes of a group or neither") {
  // Each step moves coins and a price together, as a lock payment does; the two always sum to
  // the same total, so any step half kept shows.
  constexpr int kTotal = 1000000;
  TempDir dir;
  const std::string path = dir.File("save.db");
  // The fixed seed repeats the same delays on each run, though the write a kill lands on still
  // depends on scheduling.
  std::mt19937 delays(7);
  int paidBefore = 0;
  for (int round = 0; round < 8; ++round) {
    kill_harness::KillMidWork(
        [&](const std::function<void()>& ready) {
          Open(path);
          for (;;) {
            // The first step finds no coins, takes 1000000 and writes 999999 and 1; the next reads
            // 999999 and writes 999998 and 2. Later rounds carry on from what the file kept.
            const int coins = SaveStore::GetInt("KEY_COIN_AMOUNT", kTotal);
            {
              // The inner braces end the group before ready() is called, so a step is announced
              // only once both its writes are finished.
              SaveStore::WriteGroup group;
              SaveStore::SetInt("KEY_COIN_AMOUNT", coins - 1);
              SaveStore::SetInt("IslandLock_2_Price", kTotal - coins + 1);
            }
            ready();
          }
        },
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(delays)));
    Open(path);
    // The default of -1 exposes a missing half: 999999 coins without a price would sum to 999998,
    // not to the total.
    const int coins = SaveStore::GetInt("KEY_COIN_AMOUNT", -1);
    const int paid = SaveStore::GetInt("IslandLock_2_Price", -1);
    CHECK(coins + paid == kTotal);
    // The child had written at least once before it was told to stop.
    CHECK(paid > paidBefore);
    paidBefore = paid;
    Close();
  }
}

TEST_CASE("Save puts every write into the store file itself") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  Open(path);
  SaveStore::SetInt("PLAY_COUNT_KEY", 3);
  SaveStore::SetString("IS_VIBRATE_KEY", "IS_VIBRATE_KEY");
  SaveStore::Save();
  // A copy of the file alone, without the write-ahead log, already holds both.
  const std::string copy = dir.File("copy.db");
  // The copy is taken while the store is still open, because Close would itself fold the log in
  // and hide a Save that did not.
  fs::copy_file(path, copy);
  Close();
  Open(copy);
  CHECK(SaveStore::GetInt("PLAY_COUNT_KEY") == 3);
  CHECK(SaveStore::GetString("IS_VIBRATE_KEY") == "IS_VIBRATE_KEY");
  Close();
}

TEST_CASE("an unusable store file is moved aside with one log line and the game starts on defaults") {
  struct Damage {
    const char* name;
    void (*make)(const std::string& path);
  };
  const Damage damages[] = {
      {"garbage bytes", [](const std::string& path) { WriteFile(path, std::string(3000, '\x5A') + "not a store"); }},
      {"a truncated store",
       [](const std::string& path) {
         WriteLargeStore(path);
         fs::resize_file(path, fs::file_size(path) / 2);
       }},
      {"a store cut inside its header",
       [](const std::string& path) {
         WriteLargeStore(path);
         // SQLite's file header is 100 bytes long, so 50 leaves only half of it.
         fs::resize_file(path, 50);
       }},
      {"a database of something else", [](const std::string& path) { RunSql(path, "CREATE TABLE notes (text)"); }},
      {"a database whose save table lacks columns",
       [](const std::string& path) { RunSql(path, "CREATE TABLE save_entries (key TEXT)"); }},
  };
  for (const Damage& damage : damages) {
    SUBCASE(damage.name) {
      TempDir dir;
      const std::string path = dir.File("save.db");
      damage.make(path);
      const std::string before = ReadFile(path);
      // Capturing starts after the damage is done, since making it may itself open and close a
      // store.
      hl::LogCapture capture;
      Open(path);
      CHECK(capture.entries().size() == 1);
      CHECK(capture.Contains(path + ".damaged"));
      CHECK(SaveStore::Entries().empty());
      // An unusual default shows that the key is absent, which a plain 0 could not tell from a
      // stored 0.
      CHECK(SaveStore::GetInt("KEY_FocusIslandIndex", 999) == 999);
      // The damaged file is kept, untouched, next to the new store.
      REQUIRE(fs::exists(path + ".damaged"));
      CHECK(ReadFile(path + ".damaged") == before);
      // The new store works and keeps what is written.
      SaveStore::SetInt("KEY_COIN_AMOUNT", 5);
      Close();
      Open(path);
      CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 5);
      // Still one line after the second opening: the replacement store is accepted quietly.
      CHECK(capture.entries().size() == 1);
      Close();
    }
  }
}

TEST_CASE("moving a damaged store aside never replaces an earlier one") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  WriteFile(path + ".damaged", "first damaged store");
  WriteFile(path, "second damaged store, with more bytes than a header");
  WriteFile(path + "-wal", "its write-ahead log");
  WriteFile(path + "-shm", "its log index");
  hl::LogCapture capture;
  Open(path);
  CHECK(capture.entries().size() == 1);
  CHECK(ReadFile(path + ".damaged") == "first damaged store");
  CHECK(ReadFile(path + ".damaged-2") == "second damaged store, with more bytes than a header");
  // The number goes before "-wal" and "-shm" because SQLite finds these files by adding the suffix
  // to the database's full name. The set-aside database therefore keeps its own log beside it.
  CHECK(ReadFile(path + ".damaged-2-wal") == "its write-ahead log");
  CHECK(ReadFile(path + ".damaged-2-shm") == "its log index");
  Close();
}

TEST_CASE("a database with nothing in it is taken as a new store") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  // This defines no table, unlike the notes table above, which marks a database as belonging to
  // something else.
  RunSql(path, "PRAGMA user_version = 0");
  hl::LogCapture capture;
  Open(path);
  SaveStore::SetInt("KEY_GameLevel", 1);
  Close();
  Open(path);
  CHECK(SaveStore::GetInt("KEY_GameLevel", 0) == 1);
  CHECK(capture.entries().empty());
  CHECK_FALSE(fs::exists(path + ".damaged"));
  Close();
}

TEST_CASE("a store that cannot be created leaves the game on a memory store with one log line") {
  TempDir dir;
  // SQLite creates a missing file but not a missing folder, so opening this path fails.
  const std::string path = dir.File("missing-folder/save.db");
  hl::LogCapture capture;
  Open(path);
  CHECK(capture.entries().size() == 1);
  CHECK(capture.Contains("could not be created"));
  SaveStore::SetInt("KEY_COIN_AMOUNT", 7);
  CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 7);
  SaveStore::Save();
  CHECK_FALSE(fs::exists(path));
  Close();
}

TEST_CASE("a store another process holds locked is left in place, and the game plays on defaults") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  Open(path);
  SaveStore::SetInt("KEY_COIN_AMOUNT", 90);
  Close();
  sqlite3* other = nullptr;
  REQUIRE(sqlite3_open(path.c_str(), &other) == SQLITE_OK);
  // In write-ahead mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking mode,
  // set before the connection first touches the database, keeps them out altogether.
  REQUIRE(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) ==
          SQLITE_OK);
  hl::LogCapture capture;
  Open(path);
  CHECK(capture.entries().size() == 1);
  CHECK(capture.Contains("in use"));
  // 0 rather than 90: the stored value is out of reach, and the check at the end shows it was not
  // lost.
  CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 0);
  CHECK_FALSE(fs::exists(path + ".damaged"));
  Close();
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  // COMMIT ends the transaction, but a connection in exclusive locking mode keeps its lock until
  // it closes, so this must come before the next Open.
  sqlite3_close(other);
  Open(path);
  CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 90);
  Close();
}

TEST_CASE("a save deleted while the game runs is written again whole, with one log line") {
  struct Removal {
    const char* name;
    // Added to the store's path to name the files to remove; "" is the save file itself.
    std::vector<const char*> suffixes;
    bool thenSave;  // noticed at the next save rather than at the next write
  };
  const Removal removals[] = {{"the save file", {""}, false},
                              {"the save file and its log", {"", "-wal"}, false},
                              {"the save file, before a save", {"", "-wal"}, true},
                              {"its log", {"-wal"}, false}};
  for (const Removal& removal : removals) {
    SUBCASE(removal.name) {
      TempDir dir;
      const std::string path = dir.File("save.db");
      Open(path);
      SaveStore::SetInt("Coins", 120);
      SaveStore::SetString("Name", "Kyle");
      SaveStore::Save();
      // Written after Save, so this value starts out in the log while Coins and Name are already
      // in the save file. Removing either file takes away something different.
      SaveStore::SetInt("StoryIndex", 2);
      // On POSIX systems a removed file lives on for whoever has it open, so writes through the
      // old handle would succeed and vanish at close.
      for (const char* suffix : removal.suffixes) REQUIRE(fs::remove(path + suffix));
      hl::LogCapture capture;
      // Here Save has to notice the loss, and the write after it must not report it again; the
      // count below covers both.
      if (removal.thenSave) SaveStore::Save();
      SaveStore::SetInt("Coins", 125);
      CHECK(capture.entries().size() == 1);
      CHECK(capture.Contains(path));
      SaveStore::SetInt("StoryIndex", 3);
      Close();
      CHECK(capture.entries().size() == 1);
      Open(path);
      CHECK(SaveStore::GetInt("Coins") == 125);
      // Name is never set again after the removal, so finding it shows that the whole save was
      // rewritten, not just the later writes.
      CHECK(SaveStore::GetString("Name") == "Kyle");
      CHECK(SaveStore::GetInt("StoryIndex") == 3);
      CHECK(capture.entries().size() == 1);
      Close();
    }
  }
}

TEST_CASE("a save too short to be one, or a log without its save, is set aside with one line") {
  struct Leftover {
    const char* name;
    const char* suffix;  // of the file that is set aside
    void (*make)(const std::string& path);
  };
  const Leftover leftovers[] = {
      {"an empty save", "", [](const std::string& path) { WriteFile(path, ""); }},
      {"a save of one byte", "", [](const std::string& path) { WriteFile(path, "S"); }},
      {"the log of a killed run whose save is gone", "-wal",
       [](const std::string& path) {
         const pid_t child = fork();
         REQUIRE(child >= 0);
         if (child == 0) {
           Open(path);
           SaveStore::SetInt("Coins", 1210);
           SaveStore::SetInt("StoryIndex", 2);
           raise(SIGKILL);
         }
         int status = 0;
         REQUIRE(waitpid(child, &status, 0) == child);
         // A log with content proves there is something to set aside once the save is removed.
         REQUIRE(fs::file_size(path + "-wal") > 0);
         REQUIRE(fs::remove(path));
       }},
  };
  for (const Leftover& leftover : leftovers) {
    SUBCASE(leftover.name) {
      TempDir dir;
      const std::string path = dir.File("save.db");
      leftover.make(path);
      const std::string kept = ReadFile(path + leftover.suffix);
      hl::LogCapture capture;
      Open(path);
      CHECK(capture.entries().size() == 1);
      CHECK(capture.Contains("save.db.damaged"));
      // The extra parentheses hand doctest a single bool, so a failure does not print the binary
      // contents.
      CHECK((ReadFile(path + ".damaged" + leftover.suffix) == kept));
      CHECK(SaveStore::Entries().empty());
      SaveStore::SetInt("Coins", 5);
      Close();
      hl::LogCapture next;
      Open(path);
      CHECK(SaveStore::GetInt("Coins") == 5);
      CHECK(next.entries().empty());
      Close();
    }
  }
}

TEST_CASE("a damaged write-ahead log costs only the writes since the log was last folded into the save") {
  TempDir dir;
  const std::string path = dir.File("save.db");
  constexpr int kWrites = 300;
  const pid_t child = fork();
  REQUIRE(child >= 0);
  if (child == 0) {
    Open(path);
    // Each write stores its own number, so the value read back tells how many writes were kept.
    for (int i = 1; i <= kWrites; ++i) SaveStore::SetInt("Coins", i);
    raise(SIGKILL);
  }
  int status = 0;
  REQUIRE(waitpid(child, &status, 0) == child);
  std::string log = ReadFile(path + "-wal");
  // A byte of the first frame's page: SQLite drops that frame and every one after it.
  REQUIRE(log.size() > 100);
  // The log opens with a 32-byte header and each frame with one of 24, so index 66 is the eleventh
  // byte of the first page. XOR with a nonzero value is sure to change it, and the frame's
  // checksum no longer matches.
  log[32 + 24 + 10] ^= 0x5A;
  WriteFile(path + "-wal", log);
  Open(path);
  // A fold's worth of log holds a few dozen such writes.
  CHECK(SaveStore::GetInt("Coins") > kWrites - 50);
  Close();
}
