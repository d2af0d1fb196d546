#include "engine/store/sqlite_store.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/log/debug.h"
#include "engine/store/memory_store.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

struct StatementDeleter {
  // Finalizing repeats the last step's result, which was checked when the step ran.
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
  void operator()(sqlite3* db) const {
    // Every statement is finalized first, so this fails only on a fault worth hearing of.
    if (sqlite3_close(db) != SQLITE_OK) {
      Debug::LogError(std::string("Save store could not close its file: ") + sqlite3_errmsg(db));
    }
  }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS save_entries ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)), value)";

// The files SQLite may keep next to a database, moved with it when it is set aside. The
// database itself goes last, so an interruption never leaves it beside another file's log.
constexpr const char* kAsideOrder[] = {"-wal", "-shm", "-journal", ""};
constexpr int kAsideNames = 100;

// The write-ahead log is folded into the save once it holds this much, at every flush, and at
// least once a minute: the log can then never take the last of a small disk, and a log that is
// damaged costs at most what it held since.
constexpr std::uintmax_t kFoldLogBytes = 128 * 1024;
constexpr auto kFoldInterval = std::chrono::seconds(60);
// Pages the save file keeps allocated beyond its data, at least as many as the log holds before
// it is folded: folding it in then never needs space the log itself may have taken.
constexpr sqlite3_int64 kReservePages = 32;
// A save shorter than SQLite's header is no save, whatever SQLite makes of it.
constexpr std::uintmax_t kHeaderBytes = 100;

// How long opening waits on a lock another process holds only for a moment, and how long each
// try at it waits before it lets go and tries again.
constexpr int kOpenWaitMs = 1000;
constexpr int kRetryWaitMs = 50;

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Why a file cannot serve as the store. Only damage to the file itself lets it be set aside:
// a full disk, a read-only place or missing permissions pass, and another copy of the game
// holding the save is no fault of the file at all.
enum class Trouble { Unavailable, InUse, Damaged };

struct Failure {
  std::string reason;
  Trouble trouble = Trouble::Unavailable;
  // Another process held a lock at that moment: trying again may find it free.
  bool locked = false;
};

void Fail(Failure& failure, sqlite3* db) {
  failure.reason = ErrorOf(db);
  failure.locked = false;
  switch (db ? sqlite3_errcode(db) : SQLITE_NOMEM) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      failure.trouble = Trouble::InUse;
      failure.locked = true;
      break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: failure.trouble = Trouble::Damaged; break;
    default: failure.trouble = Trouble::Unavailable; break;
  }
}

void Fail(Failure& failure, Trouble trouble, std::string reason) { failure = {std::move(reason), trouble, false}; }

Database OpenDatabase(const std::string& name, int flags, int waitMs, Failure& failure) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  Database db(raw);
  if (rc != SQLITE_OK || sqlite3_busy_timeout(db.get(), waitMs) != SQLITE_OK) {
    Fail(failure, db.get());
    return nullptr;
  }
  return db;
}

Statement Prepare(sqlite3* db, const char* sql, Failure& failure) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    Fail(failure, db);
    sqlite3_finalize(statement);
    return nullptr;
  }
  return Statement(statement);
}

// Runs a statement to its end; the first column of the first row, if any, goes to `firstValue`.
bool Run(sqlite3* db, const char* sql, Failure& failure, std::string* firstValue = nullptr) {
  Statement statement = Prepare(db, sql, failure);
  if (!statement) return false;
  int rc;
  bool first = true;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (first && firstValue) {
      const unsigned char* text = sqlite3_column_text(statement.get(), 0);
      if (!text && sqlite3_column_type(statement.get(), 0) != SQLITE_NULL) {
        Fail(failure, db);
        return false;
      }
      *firstValue = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  if (rc != SQLITE_DONE) {
    Fail(failure, db);
    return false;
  }
  return true;
}

// One step of a prepared statement, left ready for the next use.
bool Step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  const int reset = sqlite3_reset(statement);
  return (rc == SQLITE_DONE || rc == SQLITE_ROW) && reset == SQLITE_OK;
}

bool BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool BindValue(sqlite3_stmt* statement, int index, const StoreValue& value) {
  if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(statement, index, *i) == SQLITE_OK;
  if (const float* f = std::get_if<float>(&value)) return sqlite3_bind_double(statement, index, *f) == SQLITE_OK;
  return BindText(statement, index, std::get<std::string>(value));
}

// The row's value when it is one of the kind the row names, which the store wrote it as.
std::optional<StoreValue> ReadValue(sqlite3_stmt* statement) {
  const int type = sqlite3_column_type(statement, 2);
  switch (sqlite3_column_int(statement, 1)) {
    case 0: {
      if (type != SQLITE_INTEGER) return std::nullopt;
      const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
      if (value < INT_MIN || value > INT_MAX) return std::nullopt;
      return StoreValue(static_cast<int>(value));
    }
    case 1: {
      if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
      const double value = sqlite3_column_double(statement, 2);
      if (!(std::fabs(value) <= FLT_MAX)) return std::nullopt;
      return StoreValue(static_cast<float>(value));
    }
    case 2: {
      if (type != SQLITE_TEXT) return std::nullopt;
      const unsigned char* text = sqlite3_column_text(statement, 2);
      if (!text) return std::nullopt;
      const int size = sqlite3_column_bytes(statement, 2);
      return StoreValue(std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)));
    }
    default: return std::nullopt;
  }
}

// Reads every entry of an open file after checking that it is whole and holds our table (an
// empty database is a new store). Rows that cannot be read as their kind are counted in `skipped`.
bool ReadEntries(sqlite3* db, std::vector<StoreEntry>& entries, int& skipped, Failure& failure) {
  std::string check;
  // The full check, not the quick one: a save is a few pages, and an index that disagrees with
  // its table passes the quick check only to break at the first write.
  if (!Run(db, "PRAGMA integrity_check", failure, &check)) return false;
  if (check != "ok") {
    Fail(failure, Trouble::Damaged, "integrity check failed: " + check);
    return false;
  }
  std::string objects, ours;
  if (!Run(db, "SELECT count(*) FROM sqlite_master", failure, &objects) ||
      !Run(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'save_entries'", failure,
           &ours)) {
    return false;
  }
  if (ours == "0") {
    if (objects == "0") return true;
    Fail(failure, Trouble::Damaged, "the database holds no save table");
    return false;
  }
  Statement statement = Prepare(db, "SELECT key, kind, value FROM save_entries ORDER BY key", failure);
  if (!statement) {
    // The table is there, so a query of our columns that does not compile means they are not ours.
    if (sqlite3_errcode(db) == SQLITE_ERROR) failure.trouble = Trouble::Damaged;
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(statement.get(), 0);
    std::optional<StoreValue> value = ReadValue(statement.get());
    if (sqlite3_errcode(db) == SQLITE_NOMEM) {
      Fail(failure, db);
      return false;
    }
    if (!key || !value) {
      ++skipped;
      continue;
    }
    const int size = sqlite3_column_bytes(statement.get(), 0);
    entries.push_back({std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(size)), *value});
  }
  if (rc != SQLITE_DONE) {
    Fail(failure, db);
    return false;
  }
  return true;
}

// A connection that may write the store, with the statements the writes use.
struct Connection {
  Database db;
  Statement begin, commit, rollback, put, erase, eraseAll;
};

// Opens `name` for writing and takes the save for this process alone: another copy of the game
// opening it later finds it locked. Holding the lock for the whole run also lets SQLite keep
// the write-ahead log's index in memory, so the save needs no "-shm" file beside it. With
// `create` the file is made when missing and must hold no entries: a save found there instead
// is not ours to write over.
std::optional<Connection> OpenWritable(const std::string& name, bool create, int waitMs,
                                       std::vector<StoreEntry>& entries, int& skipped, Failure& failure) {
  Connection c;
  c.db = OpenDatabase(name, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), waitMs, failure);
  if (!c.db) return std::nullopt;
  sqlite3* db = c.db.get();
  if (sqlite3_db_readonly(db, "main") != 0) {
    Fail(failure, Trouble::Unavailable, "the file is read-only");
    return std::nullopt;
  }
  // Until the file has passed its check, closing must not fold the write-ahead log into it or
  // delete the log: a file that fails is set aside with its companions exactly as they were.
  if (sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) != SQLITE_OK) {
    Fail(failure, db);
    return std::nullopt;
  }
  // The lock comes before anything is read, so nothing read can change under us.
  if (!Run(db, "PRAGMA locking_mode=EXCLUSIVE", failure) || !Run(db, "BEGIN EXCLUSIVE", failure) ||
      !ReadEntries(db, entries, skipped, failure)) {
    return std::nullopt;
  }
  if (create && (!entries.empty() || skipped > 0)) {
    Fail(failure, Trouble::InUse, "another save is there");
    return std::nullopt;
  }
  if (!Run(db, "COMMIT", failure)) return std::nullopt;
  if (sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr) != SQLITE_OK) {
    Fail(failure, db);
    return std::nullopt;
  }
  // WAL with synchronous=NORMAL: a commit has reached the operating system when it returns, so
  // a killed process keeps it; syncing to the disk is left to Flush.
  std::string mode;
  if (!Run(db, "PRAGMA journal_mode=WAL", failure, &mode)) return std::nullopt;
  if (mode != "wal") {
    Fail(failure, Trouble::Unavailable, "the write-ahead log could not be started");
    return std::nullopt;
  }
  // The log is folded in by the store itself, which then reserves the file's room again.
  if (!Run(db, "PRAGMA synchronous=NORMAL", failure) || !Run(db, "PRAGMA wal_autocheckpoint=0", failure) ||
      !Run(db, kCreateTable, failure)) {
    return std::nullopt;
  }
  c.begin = Prepare(db, "BEGIN IMMEDIATE", failure);
  c.commit = Prepare(db, "COMMIT", failure);
  c.rollback = Prepare(db, "ROLLBACK", failure);
  c.put = Prepare(db, "INSERT OR REPLACE INTO save_entries (key, kind, value) VALUES (?1, ?2, ?3)", failure);
  c.erase = Prepare(db, "DELETE FROM save_entries WHERE key = ?1", failure);
  c.eraseAll = Prepare(db, "DELETE FROM save_entries", failure);
  if (!c.begin || !c.commit || !c.rollback || !c.put || !c.erase || !c.eraseAll) return std::nullopt;
  return c;
}

// OpenWritable, trying again for up to kOpenWaitMs while another process holds a lock. Two
// copies of the game opening at once can each hold the shared lock the other must wait on, and
// SQLite then fails both at once rather than wait: each lets go and tries again after a pause
// of its own length, so that one of them takes the save.
std::optional<Connection> OpenWritableWaiting(const std::string& name, bool create, std::vector<StoreEntry>& entries,
                                              int& skipped, Failure& failure) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kOpenWaitMs);
  std::minstd_rand pause(static_cast<std::minstd_rand::result_type>(getpid()));
  for (;;) {
    entries.clear();
    skipped = 0;
    std::optional<Connection> connection = OpenWritable(name, create, kRetryWaitMs, entries, skipped, failure);
    if (connection || !failure.locked || Clock::now() >= deadline) return connection;
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + pause() % 30));
  }
}

enum class Presence { Absent, Present, Unknown };

Presence PresenceOf(const std::string& path) {
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(path, ec).type();
  if (type == fs::file_type::not_found) return Presence::Absent;
  return ec ? Presence::Unknown : Presence::Present;
}

// A URI naming `path` for a read that takes no lock and writes nothing, the log included.
std::string ImmutableUri(const std::string& path) {
  std::error_code ec;
  const std::string absolute = fs::absolute(path, ec).string();
  std::string uri = "file:";
  for (unsigned char c : ec ? path : absolute) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?immutable=1";
}

// Reads a copy made in the temporary folder: SQLite replays there the write-ahead log that a
// killed run left beside a save it cannot write.
bool ReadCopy(const std::string& path, std::vector<StoreEntry>& entries, int& skipped, Failure& failure) {
  std::error_code ec;
  std::string folder = (fs::temp_directory_path(ec) / "harborlight-save-XXXXXX").string();
  if (ec || !mkdtemp(folder.data())) {
    Fail(failure, Trouble::Unavailable, "no temporary folder for a copy");
    return false;
  }
  struct Remove {
    std::string folder;
    ~Remove() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } remove{folder};
  const std::string copy = folder + "/save";
  for (const char* suffix : {"", "-wal"}) {
    if (*suffix && PresenceOf(path + suffix) == Presence::Absent) continue;
    // The copy is ours to write, whatever the permissions of the save.
    if (!fs::copy_file(path + suffix, copy + suffix, ec) ||
        (fs::permissions(copy + suffix, fs::perms::owner_read | fs::perms::owner_write, ec), ec)) {
      Fail(failure, Trouble::Unavailable, ec.message());
      return false;
    }
  }
  return OpenWritable(copy, false, 0, entries, skipped, failure).has_value();
}

// Reads a save this process cannot write, touching nothing of it. Where no copy can be made
// the file is read as it stands, without the log of a run that was killed.
bool ReadOnly(const std::string& path, std::vector<StoreEntry>& entries, int& skipped, Failure& failure) {
  if (ReadCopy(path, entries, skipped, failure)) return true;
  if (failure.trouble == Trouble::Damaged) return false;
  entries.clear();
  skipped = 0;
  Database db = OpenDatabase(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, 0, failure);
  return db && ReadEntries(db.get(), entries, skipped, failure);
}

// Which file a path names at this moment, to notice a save deleted or replaced under the game.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

StoreCommitHook& CommitHook() {
  static StoreCommitHook hook;
  return hook;
}

class SqliteStoreBackend final : public StoreBackend {
 public:
  // `connection` is empty when the file cannot be written yet: every change then waits in
  // memory and each later write or flush tries again, creating the file if `create`.
  SqliteStoreBackend(std::string path, std::string name, std::optional<Connection> connection,
                     std::vector<StoreEntry> loaded, bool create)
      : path_(std::move(path)),
        name_(std::move(name)),
        connection_(std::move(connection)),
        loaded_(std::move(loaded)),
        create_(create),
        failing_(!connection_),
        folded_(std::chrono::steady_clock::now()) {
    for (const StoreEntry& entry : loaded_) all_.insert_or_assign(entry.key, entry.value);
    if (connection_) Remember();
  }

  // Changes the file could not take are lost with the process: the log says so once, and a
  // save this run created but never wrote into is not left behind as an empty file.
  ~SqliteStoreBackend() override {
    if (gaveUp_) return;
    if (Write("write") && connection_) CheckPlace();
    const std::size_t lost = pending_.size() + (eraseAll_ ? 1 : 0);
    if (lost > 0) {
      Debug::LogError("Save store \"" + path_ + "\": " + std::to_string(lost) +
                      (lost == 1 ? " change" : " changes") + " could not be written before the game ended; " +
                      (lost == 1 ? "it was" : "they were") + " not kept");
    }
    if (!connection_ && create_) {
      std::error_code ec;
      if (fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0 && !ec) fs::remove(path_, ec);
    }
  }

  std::vector<StoreEntry> LoadAll() override { return std::move(loaded_); }

  void Put(const std::string& key, const StoreValue& value) override {
    Queue(key, value);
    Write("write");
  }

  void Erase(const std::string& key) override {
    Queue(key, std::nullopt);
    Write("delete");
  }

  void EraseAll() override {
    QueueEraseAll();
    Write("delete all");
  }

  // The group joins the waiting changes, and every waiting change goes in one transaction, so
  // a group that waits lands whole with whatever comes after it.
  void Apply(const std::vector<StoreChange>& changes) override {
    for (const StoreChange& change : changes) {
      switch (change.kind) {
        case StoreChange::Kind::Put: Queue(change.key, change.value); break;
        case StoreChange::Kind::Erase: Queue(change.key, std::nullopt); break;
        case StoreChange::Kind::EraseAll: QueueEraseAll(); break;
      }
    }
    Write("write");
  }

  // With synchronous=NORMAL a checkpoint syncs the write-ahead log and then the database file.
  void Flush() override {
    if (!Write("flush") || !connection_ || !CheckPlace()) return;
    if (!Fold()) Report("flush", ErrorOf(connection_->db.get()), "the changes stay safe in the write-ahead log");
  }

 private:
  void Queue(const std::string& key, const std::optional<StoreValue>& value) {
    pending_.insert_or_assign(key, value);
    if (value) {
      all_.insert_or_assign(key, *value);
    } else {
      all_.erase(key);
    }
  }

  void QueueEraseAll() {
    pending_.clear();
    eraseAll_ = true;
    all_.clear();
  }

  // Writes every waiting change in one transaction; they stay waiting when it fails.
  bool Write(const char* what) {
    if (pending_.empty() && !eraseAll_) return true;
    if (!connection_ && !Reconnect(what)) return false;
    std::string reason;
    int code = SQLITE_OK;
    bool ok = Transaction(reason, code);
    // Folded into the save and truncated, a log that filled the disk gives the space back.
    // The room it gives goes to the write first; the file's reserve is taken again afterwards.
    if (!ok && connection_ && code == SQLITE_FULL && Fold(false)) ok = Transaction(reason, code);
    if (!ok) {
      Report(what, reason);
      return false;
    }
    const bool recovered = failing_;
    pending_.clear();
    eraseAll_ = false;
    failing_ = false;
    if (!CheckPlace()) return true;
    // After a run of failures the save file may still lack the room its data needs: it takes
    // it now, while there is space, rather than when the log has taken it again.
    if (recovered || !reserved_ || LogBytes() >= kFoldLogBytes ||
        std::chrono::steady_clock::now() - folded_ >= kFoldInterval) {
      Fold();
    }
    return true;
  }

  // One try at the transaction of every waiting change; `reason` and `code` say why it failed.
  bool Transaction(std::string& reason, int& code) {
    sqlite3* db = connection_->db.get();
    bool ok = Step(connection_->begin.get());
    if (ok && eraseAll_) ok = Step(connection_->eraseAll.get());
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
      sqlite3_stmt* statement = it->second ? connection_->put.get() : connection_->erase.get();
      ok = BindText(statement, 1, it->first);
      if (ok && it->second) {
        ok = sqlite3_bind_int(statement, 2, static_cast<int>(it->second->index())) == SQLITE_OK &&
             BindValue(statement, 3, *it->second);
      }
      ok = ok && Step(statement);
    }
    ok = ok && Step(connection_->commit.get());
    if (ok) {
      if (CommitHook()) CommitHook()(Committed());
      return true;
    }
    reason = ErrorOf(db);
    code = sqlite3_errcode(db);
    // A connection that cannot even undo its transaction is dropped and opened afresh later.
    if (!sqlite3_get_autocommit(db) && !Step(connection_->rollback.get())) connection_.reset();
    return false;
  }

  // The waiting changes as the transaction just wrote them, for the commit hook of tests.
  std::vector<StoreChange> Committed() const {
    std::vector<StoreChange> changes;
    if (eraseAll_) changes.push_back({StoreChange::Kind::EraseAll, {}, {}});
    for (const auto& [key, value] : pending_) {
      changes.push_back(value ? StoreChange{StoreChange::Kind::Put, key, *value}
                              : StoreChange{StoreChange::Kind::Erase, key, {}});
    }
    return changes;
  }

  // Folds the log into the save, truncates it, and reserves the file's room again.
  bool Fold(bool reserve = true) {
    sqlite3* db = connection_->db.get();
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
      return false;
    }
    folded_ = std::chrono::steady_clock::now();
    Failure ignored;
    std::string pages, pageSize;
    reserved_ = false;
    if (reserve && Run(db, "PRAGMA page_count", ignored, &pages) && Run(db, "PRAGMA page_size", ignored, &pageSize)) {
      sqlite3_int64 size = (std::atoll(pages.c_str()) + kReservePages) * std::atoll(pageSize.c_str());
      reserved_ = sqlite3_file_control(db, "main", SQLITE_FCNTL_SIZE_HINT, &size) == SQLITE_OK;
    }
    return true;
  }

  std::uintmax_t LogBytes() const {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path_ + "-wal", ec);
    return ec ? 0 : size;
  }

  // The files the connection writes into, as the paths name them now.
  void Remember() {
    file_ = IdentityOf(path_);
    log_ = IdentityOf(path_ + "-wal");
  }

  // True while the paths still name the files the connection writes into. A save deleted while
  // the game runs, or its log, is written again whole; another file put in its place is left alone.
  bool CheckPlace() {
    const std::optional<FileIdentity> file = IdentityOf(path_);
    const std::optional<FileIdentity> log = IdentityOf(path_ + "-wal");
    if (!log_) log_ = log;
    if (file && file == file_ && log == log_) return true;
    connection_.reset();
    if (file && file != file_) {
      gaveUp_ = true;
      Debug::LogError("Save store \"" + path_ +
                      "\" was replaced by another file while the game ran, which is left alone; changes stay in "
                      "memory and will not be kept");
      return false;
    }
    Debug::LogError("Save store \"" + path_ + "\" " + (file ? "lost its write-ahead log" : "was deleted") +
                    " while the game ran; writing the whole store to it again");
    create_ = !file;
    reserved_ = false;
    const std::map<std::string, StoreValue> entries = all_;
    QueueEraseAll();
    for (const auto& [key, value] : entries) Queue(key, value);
    Write("write");
    return false;
  }

  bool Reconnect(const char* what) {
    if (gaveUp_) return false;
    std::vector<StoreEntry> ignored;
    int skipped = 0;
    Failure failure;
    std::optional<Connection> connection = OpenWritable(name_, create_, 0, ignored, skipped, failure);
    if (connection) {
      connection_ = std::move(connection);
      create_ = false;
      Remember();
      return true;
    }
    if (failure.trouble != Trouble::Unavailable) {
      // Another copy of the game holds the save now, or another save took the place, or it
      // turned bad: it is left to that.
      gaveUp_ = true;
      Debug::LogError("Save store \"" + path_ + "\" is left alone from now on (" + failure.reason +
                      "); changes stay in memory and will not be kept");
      return false;
    }
    Report(what, failure.reason);
    return false;
  }

  // The log says so once per run of failures rather than every frame.
  void Report(const char* what, const std::string& reason,
              const char* outcome = "the change waits in memory and is written once the store can take it") {
    if (!failing_) {
      Debug::LogError("Save store " + std::string(what) + " failed on \"" + path_ + "\": " + reason + "; " + outcome);
    }
    failing_ = true;
  }

  std::string path_, name_;
  std::optional<Connection> connection_;
  std::vector<StoreEntry> loaded_;
  // Changes the file has not taken yet, by key (empty: delete the key), after `eraseAll_`.
  std::map<std::string, std::optional<StoreValue>> pending_;
  bool eraseAll_ = false;
  // Every entry as the game has it, to write the store again where its file went.
  std::map<std::string, StoreValue> all_;
  bool create_;
  bool failing_;
  bool gaveUp_ = false;
  bool reserved_ = false;
  std::chrono::steady_clock::time_point folded_;
  std::optional<FileIdentity> file_, log_;
};

std::unique_ptr<StoreBackend> Backend(const std::string& path, const std::string& name,
                                      std::optional<Connection> connection, std::vector<StoreEntry> loaded,
                                      bool create) {
  return std::make_unique<SqliteStoreBackend>(path, name, std::move(connection), std::move(loaded), create);
}

// Moves the file and its companions to the first free "<path>.damaged", "<path>.damaged-2", ...,
// all of them or, when one cannot move, none.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
  std::vector<const char*> present;
  for (const char* suffix : kAsideOrder) {
    const Presence presence = PresenceOf(path + suffix);
    if (presence == Presence::Unknown) {
      error = "\"" + path + suffix + "\" cannot be checked";
      return std::nullopt;
    }
    if (presence == Presence::Present) present.push_back(suffix);
  }
  for (int attempt = 1; attempt <= kAsideNames; ++attempt) {
    std::string aside = path + ".damaged";
    if (attempt > 1) aside += "-" + std::to_string(attempt);
    bool taken = false;
    for (const char* suffix : kAsideOrder) taken = taken || PresenceOf(aside + suffix) != Presence::Absent;
    if (taken) continue;
    for (std::size_t moved = 0; moved < present.size(); ++moved) {
      std::error_code ec;
      fs::rename(path + present[moved], aside + present[moved], ec);
      if (!ec) continue;
      error = "\"" + path + present[moved] + "\": " + ec.message();
      while (moved-- > 0) {
        fs::rename(aside + present[moved], path + present[moved], ec);
        if (ec) error += "; \"" + aside + present[moved] + "\" could not be put back: " + ec.message();
      }
      return std::nullopt;
    }
    return aside;
  }
  error = "every name up to \"" + path + ".damaged-" + std::to_string(kAsideNames) + "\" is taken";
  return std::nullopt;
}

// The name SQLite is given: a relative path gets "./" so that no path reads as a URI or as
// SQLite's in-memory database.
std::string FileName(const std::string& path) { return path.front() == '/' ? path : "./" + path; }

}  // namespace

void SetStoreCommitHookForTests(StoreCommitHook hook) { CommitHook() = std::move(hook); }

std::unique_ptr<StoreBackend> OpenSqliteStore(const std::string& path) {
  const std::string where = "Save store \"" + path + "\"";
  const char* const noProgress = "; playing on a memory store, progress will not be kept";
  if (path.empty()) {
    Debug::LogError(std::string("Save store has no file name") + noProgress);
    return std::make_unique<MemoryStoreBackend>();
  }
  const std::string name = FileName(path);
  std::error_code ec;
  const fs::file_type type = fs::status(path, ec).type();

  std::vector<StoreEntry> entries;
  int skipped = 0;
  Failure failure;
  // A new file, or a fresh one after the damaged file went aside. Where it cannot be made yet,
  // the changes wait in memory until it can.
  auto create = [&](const std::string& done) -> std::unique_ptr<StoreBackend> {
    std::vector<StoreEntry> none;
    int ignored = 0;
    Failure fresh;
    if (auto connection = OpenWritableWaiting(name, true, none, ignored, fresh)) {
      if (!done.empty()) Debug::LogError(where + done + ", starting on defaults");
      return Backend(path, name, std::move(connection), std::move(none), true);
    }
    const std::string line = where + done + (done.empty() ? "" : "; a new store") + " could not be created (" +
                             fresh.reason + ")";
    if (fresh.trouble != Trouble::Unavailable) {
      Debug::LogError(line + noProgress);
      return std::make_unique<MemoryStoreBackend>();
    }
    Debug::LogError(line + "; changes wait in memory until it can be");
    return Backend(path, name, std::nullopt, {}, true);
  };

  if (ec && type != fs::file_type::not_found) {
    Debug::LogError(where + " cannot be checked (" + ec.message() + ")" + noProgress);
    return std::make_unique<MemoryStoreBackend>();
  }
  // SQLite keeps its log and journal beside the save under longer names, which must fit too.
  for (const char* suffix : kAsideOrder) {
    if (!*suffix) continue;
    std::error_code companion;
    if (fs::symlink_status(path + suffix, companion).type() != fs::file_type::not_found && companion) {
      Debug::LogError(where + " cannot keep its companion \"" + path + suffix + "\" (" + companion.message() + ")" +
                      noProgress);
      return std::make_unique<MemoryStoreBackend>();
    }
  }
  if (type == fs::file_type::not_found) {
    // SQLite would delete unread a log without its database, though a killed run's whole
    // session may be in it: it goes aside, and the game says so.
    std::error_code logError;
    if (fs::file_size(path + "-wal", logError) == 0 || logError) return create("");
    std::string moveError;
    const std::optional<std::string> aside = MoveAside(path, moveError);
    if (!aside) {
      Debug::LogError(where + " is missing beside its write-ahead log, which could not be moved aside (" + moveError +
                      ")" + noProgress);
      return std::make_unique<MemoryStoreBackend>();
    }
    return create(" is missing beside its write-ahead log; moved the log to \"" + *aside + "-wal\"");
  }
  if (type != fs::file_type::regular) {
    Debug::LogError(where + " is not a file; it is left as it is" + noProgress);
    return std::make_unique<MemoryStoreBackend>();
  }
  auto warnSkipped = [&] {
    if (skipped > 0) {
      Debug::LogWarning(where + ": skipped " + std::to_string(skipped) + " entries that cannot be read as their kind");
    }
  };
  // SQLite reads a file of a byte or none as an empty database and would write over it.
  std::error_code sizeError;
  const std::uintmax_t size = fs::file_size(path, sizeError);
  if (!sizeError && size < kHeaderBytes) {
    Fail(failure, Trouble::Damaged, std::to_string(size) + (size == 1 ? " byte" : " bytes") + ", too short for a save");
  } else if (auto connection = OpenWritableWaiting(name, false, entries, skipped, failure)) {
    warnSkipped();
    return Backend(path, name, std::move(connection), std::move(entries), false);
  }
  if (failure.trouble == Trouble::Unavailable) {
    Failure readFailure;
    entries.clear();
    skipped = 0;
    if (ReadOnly(path, entries, skipped, readFailure)) {
      Debug::LogError(where + " cannot be written (" + failure.reason +
                      "); playing on its stored values, changes wait in memory until it can be written");
      warnSkipped();
      return Backend(path, name, std::nullopt, std::move(entries), false);
    }
    if (readFailure.trouble != Trouble::Damaged) {
      Debug::LogError(where + " cannot be opened (" + failure.reason + "); it is left as it is" + noProgress);
      return std::make_unique<MemoryStoreBackend>();
    }
    failure = readFailure;
  }
  if (failure.trouble == Trouble::InUse) {
    Debug::LogError(where + " is in use by another copy of the game (" + failure.reason +
                    "), which keeps it; playing on a memory store, progress will not be kept");
    return std::make_unique<MemoryStoreBackend>();
  }
  std::string moveError;
  const std::optional<std::string> aside = MoveAside(path, moveError);
  if (!aside) {
    Debug::LogError(where + " is damaged (" + failure.reason + ") and could not be moved aside (" + moveError +
                    ")" + noProgress);
    return std::make_unique<MemoryStoreBackend>();
  }
  return create(" is damaged (" + failure.reason + "); moved it to \"" + *aside + "\"");
}

}  // namespace hl
