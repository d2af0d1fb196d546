#pragma once

// Opening and closing the SQLite save store as the game does, and reading the files it keeps.

#include <doctest/doctest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/store/save_store.h"
#include "engine/store/sqlite_store.h"

namespace store_sqlite {

inline void Open(const std::string& path) { hl::SaveStore::UseBackend(hl::OpenSqliteStore(path)); }

// Lets go of the file as a quitting game would.
inline void Close() { hl::SaveStore::UseBackend(nullptr); }

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  REQUIRE(sqlite3_open(path.c_str(), &db) == SQLITE_OK);
  CHECK(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK);
  sqlite3_close(db);
}

}  // namespace store_sqlite
