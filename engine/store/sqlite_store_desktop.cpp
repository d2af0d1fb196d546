#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/log/debug.h"
#include "engine/store/memory_store.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS save_entries ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)), value)";

// The companion files SQLite keeps next to a database in WAL mode.
constexpr const char* kCompanionSuffixes[] = {"", "-wal", "-shm"};

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Why a file cannot serve as the store. A file another process holds locked is not damaged.
struct Failure {
  std::string reason;
  bool inUse = false;
};

void Fail(Failure& failure, sqlite3* db) {
  failure.reason = ErrorOf(db);
  const int code = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
  failure.inUse = code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

void Fail(Failure& failure, std::string reason) { failure = {std::move(reason), false}; }

// Opens with a short wait for locks another process holds only for a moment.
Database OpenDatabase(const std::string& path, int flags, Failure& failure) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Database db(raw);
  if (rc != SQLITE_OK) {
    Fail(failure, db.get());
    return nullptr;
  }
  sqlite3_busy_timeout(db.get(), 1000);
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

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::optional<StoreValue> ReadValue(sqlite3_stmt* statement, int kindColumn, int valueColumn) {
  switch (sqlite3_column_int(statement, kindColumn)) {
    case 0: return StoreValue(sqlite3_column_int(statement, valueColumn));
    case 1: return StoreValue(static_cast<float>(sqlite3_column_double(statement, valueColumn)));
    case 2: {
      const unsigned char* text = sqlite3_column_text(statement, valueColumn);
      const int size = sqlite3_column_bytes(statement, valueColumn);
      return StoreValue(text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                             : std::string());
    }
    default: return std::nullopt;
  }
}

// Checks an existing file on a read-only connection, which never writes to the file or its
// companions, so a file that turns out not to be ours is left exactly as it was.
bool Inspect(const std::string& path, Failure& failure) {
  Database db = OpenDatabase(path, SQLITE_OPEN_READONLY, failure);
  if (!db) return false;
  std::string check;
  if (!Run(db.get(), "PRAGMA quick_check", failure, &check)) return false;
  if (check != "ok") {
    Fail(failure, "integrity check failed: " + check);
    return false;
  }
  std::string objects, ours;
  if (!Run(db.get(), "SELECT count(*) FROM sqlite_master", failure, &objects) ||
      !Run(db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'save_entries'", failure,
           &ours)) {
    return false;
  }
  if (ours == "0") {
    if (objects == "0") return true;
    Fail(failure, "the database holds no save table");
    return false;
  }
  return Run(db.get(), "SELECT key, kind, value FROM save_entries LIMIT 0", failure);
}

class SqliteStoreBackend final : public StoreBackend {
 public:
  // Opens a new file or one that Inspect accepted; null with `failure` set when that fails.
  static std::unique_ptr<SqliteStoreBackend> Open(const std::string& path, Failure& failure);

  std::vector<StoreEntry> LoadAll() override { return std::move(loaded_); }

  void Put(const std::string& key, const StoreValue& value) override {
    sqlite3_stmt* statement = put_.get();
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(statement, 3, *i);
    if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(statement, 3, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) BindText(statement, 3, *s);
    Execute(statement, "write");
  }

  void Erase(const std::string& key) override {
    BindText(erase_.get(), 1, key);
    Execute(erase_.get(), "delete");
  }

  void EraseAll() override { Execute(eraseAll_.get(), "delete all"); }

  // With synchronous=NORMAL a checkpoint syncs the write-ahead log and then the database file.
  void Flush() override { Execute(checkpoint_.get(), "flush"); }

 private:
  // A failed write keeps the game going on the value in memory; the log says so once per
  // run of failures rather than every frame.
  void Execute(sqlite3_stmt* statement, const char* what) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
      failing_ = false;
      return;
    }
    if (!failing_) {
      Debug::LogError("Save store " + std::string(what) + " failed on \"" + path_ + "\": " + ErrorOf(db_.get()) +
                      "; the game goes on with the value in memory");
    }
    failing_ = true;
  }

  bool Load(Failure& failure);

  std::string path_;
  Database db_;
  Statement put_, erase_, eraseAll_, checkpoint_;
  std::vector<StoreEntry> loaded_;
  bool failing_ = false;
};

std::unique_ptr<SqliteStoreBackend> SqliteStoreBackend::Open(const std::string& path, Failure& failure) {
  Database db = OpenDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure);
  if (!db) return nullptr;
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    Fail(failure, "the file is read-only");
    return nullptr;
  }
  // WAL with synchronous=NORMAL: a commit has reached the operating system when it returns, so
  // a killed process keeps it; syncing to the disk is left to Flush.
  if (!Run(db.get(), "PRAGMA journal_mode=WAL", failure) || !Run(db.get(), "PRAGMA synchronous=NORMAL", failure) ||
      !Run(db.get(), kCreateTable, failure)) {
    return nullptr;
  }
  auto backend = std::unique_ptr<SqliteStoreBackend>(new SqliteStoreBackend());
  backend->path_ = path;
  backend->db_ = std::move(db);
  sqlite3* handle = backend->db_.get();
  backend->put_ = Prepare(handle, "INSERT OR REPLACE INTO save_entries (key, kind, value) VALUES (?1, ?2, ?3)", failure);
  backend->erase_ = Prepare(handle, "DELETE FROM save_entries WHERE key = ?1", failure);
  backend->eraseAll_ = Prepare(handle, "DELETE FROM save_entries", failure);
  backend->checkpoint_ = Prepare(handle, "PRAGMA wal_checkpoint(TRUNCATE)", failure);
  if (!backend->put_ || !backend->erase_ || !backend->eraseAll_ || !backend->checkpoint_) return nullptr;
  if (!backend->Load(failure)) return nullptr;
  return backend;
}

bool SqliteStoreBackend::Load(Failure& failure) {
  Statement statement = Prepare(db_.get(), "SELECT key, kind, value FROM save_entries ORDER BY key", failure);
  if (!statement) return false;
  int rc;
  int skipped = 0;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(statement.get(), 0);
    std::optional<StoreValue> value = ReadValue(statement.get(), 1, 2);
    if (!key || !value) {
      ++skipped;
      continue;
    }
    const int size = sqlite3_column_bytes(statement.get(), 0);
    loaded_.push_back({std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(size)), *value});
  }
  if (rc != SQLITE_DONE) {
    Fail(failure, db_.get());
    return false;
  }
  if (skipped > 0) {
    Debug::LogWarning("Save store \"" + path_ + "\": skipped " + std::to_string(skipped) +
                      " entries of unknown kind");
  }
  return true;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Moves the file and its companions to the first free "<path>.damaged", "<path>.damaged-2", ...
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
  for (int attempt = 1;; ++attempt) {
    std::string aside = path + ".damaged";
    if (attempt > 1) aside += "-" + std::to_string(attempt);
    bool taken = false;
    for (const char* suffix : kCompanionSuffixes) taken = taken || Exists(aside + suffix);
    if (taken) continue;
    for (const char* suffix : kCompanionSuffixes) {
      if (!Exists(path + suffix)) continue;
      std::error_code ec;
      fs::rename(path + suffix, aside + suffix, ec);
      if (ec) {
        error = ec.message();
        return std::nullopt;
      }
    }
    return aside;
  }
}

}  // namespace

std::unique_ptr<StoreBackend> OpenSqliteStore(const std::string& path) {
  const std::string where = "Save store \"" + path + "\"";
  std::error_code ec;
  const fs::file_type type = fs::status(path, ec).type();
  Failure failure;
  if (type == fs::file_type::not_found) {
    if (auto backend = SqliteStoreBackend::Open(path, failure)) return backend;
    Debug::LogError(where + " could not be created (" + failure.reason + "); progress will not be kept");
    return std::make_unique<MemoryStoreBackend>();
  }
  if (type != fs::file_type::regular) {
    Fail(failure, "not a regular file");
  } else if (Inspect(path, failure)) {
    if (auto backend = SqliteStoreBackend::Open(path, failure)) return backend;
  }
  if (failure.inUse) {
    Debug::LogError(where + " is in use by another process (" + failure.reason +
                    "); starting on defaults, progress will not be kept");
    return std::make_unique<MemoryStoreBackend>();
  }
  std::string moveError;
  const std::optional<std::string> aside = MoveAside(path, moveError);
  if (!aside) {
    Debug::LogError(where + " is unreadable (" + failure.reason + ") and could not be moved aside (" + moveError +
                    "); starting on defaults, progress will not be kept");
    return std::make_unique<MemoryStoreBackend>();
  }
  Failure fresh;
  if (auto backend = SqliteStoreBackend::Open(path, fresh)) {
    Debug::LogError(where + " is unreadable (" + failure.reason + "); moved it to \"" + *aside +
                    "\", starting on defaults");
    return backend;
  }
  Debug::LogError(where + " is unreadable (" + failure.reason + "); moved it to \"" + *aside +
                  "\" but a new store could not be created (" + fresh.reason +
                  "); starting on defaults, progress will not be kept");
  return std::make_unique<MemoryStoreBackend>();
}

}  // namespace hl
