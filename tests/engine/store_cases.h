/*
 * Supplies a table of store scenarios that a backend test runs one by one through the static
 * SaveStore calls. Each scenario has a write step and a check step, kept apart so that the check
 * can be repeated on a reopened store. The backend has to be installed and empty before the write
 * step, since several checks count the entries exactly. Nothing passes between the two steps
 * except what the store itself holds.
 */
#pragma once

// Store behaviour every backend must show, shared by the backend tests.

#include <doctest/doctest.h>

#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/log/debug.h"
#include "engine/store/save_store.h"

namespace store_cases {

// One scenario. The check must only read, because a persistent backend runs it twice on the same
// data.
struct StoreCase {
  const char* name;
  std::function<void()> write;
  // Runs after the writes, and again after reopening for backends that persist.
  std::function<void()> check;
};

// The length is given because the constructor would otherwise stop at the NUL: 6 bytes, the NUL
// and 5 more make 12.
inline const std::string kEmbeddedNul("before\0after", 12);

// Builds a fresh list on each call; the lambdas capture nothing, so a case may be run in any order
// on an empty store.
inline std::vector<StoreCase> Cases() {
  using hl::SaveStore;
  // An unrelated key is written first, so the missing one is looked up in a store that is not
  // empty.
  return {
      {"missing keys give the defaults", [] { SaveStore::SetInt("other", 1); },
       [] {
         CHECK_FALSE(SaveStore::HasKey("missing"));
         CHECK(SaveStore::GetInt("missing", 7) == 7);
         CHECK(SaveStore::GetFloat("missing", 2.5f) == 2.5f);
         CHECK(SaveStore::GetString("missing", "fallback") == "fallback");
         // With no default passed, an absent int reads 0 and an absent string reads empty.
         CHECK(SaveStore::GetInt("missing") == 0);
         CHECK(SaveStore::GetString("missing").empty());
       }},
      {"ints keep their full range",
       [] {
         SaveStore::SetInt("max", INT_MAX);
         SaveStore::SetInt("min", INT_MIN);
         SaveStore::SetInt("zero", 0);
       },
       [] {
         // The default of 1 differs from the stored values, so a lost entry cannot pass for a kept
         // one. This matters most for zero, which is also what a read without a default gives.
         CHECK(SaveStore::GetInt("max", 1) == INT_MAX);
         CHECK(SaveStore::GetInt("min", 1) == INT_MIN);
         CHECK(SaveStore::GetInt("zero", 1) == 0);
       }},
      {"floats come back exactly",
       [] {
         SaveStore::SetFloat("tenth", 0.1f);
         SaveStore::SetFloat("negative", -3.75f);
         SaveStore::SetFloat("huge", 1e30f);
       },
       [] {
         // Exact comparison is meant: a backend that stores text has to write enough digits for
         // 0.1f to parse back to the same float.
         CHECK(SaveStore::GetFloat("tenth") == 0.1f);
         CHECK(SaveStore::GetFloat("negative") == -3.75f);
         CHECK(SaveStore::GetFloat("huge") == 1e30f);
       }},
      {"strings come back byte for byte",
       [] {
         SaveStore::SetString("empty", "");
         // Three characters of three UTF-8 bytes each, spelled as escapes so the source file's
         // encoding plays no part.
         SaveStore::SetString("japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
         // Quotes and SQL comment marks have to be kept as plain text by a backend that builds on
         // a database.
         SaveStore::SetString("quote", "'); DROP TABLE save_entries; --");
         SaveStore::SetString("nul", kEmbeddedNul);
       },
       [] {
         // A stored empty string counts as present, so it wins over the default.
         CHECK(SaveStore::HasKey("empty"));
         CHECK(SaveStore::GetString("empty", "default").empty());
         CHECK(SaveStore::GetString("japanese") == "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
         CHECK(SaveStore::GetString("quote") == "'); DROP TABLE save_entries; --");
         CHECK(SaveStore::GetString("nul") == kEmbeddedNul);
       }},
      {"keys of any text are kept apart",
       [] {
         // The empty string is a valid key, and the two IslandLock spellings below differ only in
         // case, so a store that folds case would merge them.
         SaveStore::SetInt("", 1);
         SaveStore::SetInt("IslandLock_2", 2);
         SaveStore::SetInt("islandlock_2", 3);
         SaveStore::SetInt("key with 'quotes' and spaces", 4);
       },
       [] {
         CHECK(SaveStore::GetInt("") == 1);
         CHECK(SaveStore::GetInt("IslandLock_2") == 2);
         CHECK(SaveStore::GetInt("islandlock_2") == 3);
         CHECK(SaveStore::GetInt("key with 'quotes' and spaces") == 4);
       }},
      {"a key read as another kind gives the default",
       [] {
         SaveStore::SetInt("int", 5);
         SaveStore::SetFloat("float", 1.5f);
         SaveStore::SetString("string", "5");
       },
       [] {
         // Kinds are never converted on reading: the int 5 is not returned as 5.0, nor the string
         // "5" as the number 5.
         CHECK(SaveStore::GetFloat("int", -1.f) == -1.f);
         CHECK(SaveStore::GetString("int", "d") == "d");
         CHECK(SaveStore::GetInt("float", -1) == -1);
         CHECK(SaveStore::GetString("float", "d") == "d");
         CHECK(SaveStore::GetInt("string", -1) == -1);
         CHECK(SaveStore::GetFloat("string", -1.f) == -1.f);
       }},
      {"writing another kind replaces the value",
       [] {
         SaveStore::SetInt("value", 5);
         SaveStore::SetString("value", "text");
       },
       [] {
         CHECK(SaveStore::GetInt("value", -1) == -1);
         CHECK(SaveStore::GetString("value") == "text");
         const std::vector<hl::StoreEntry> entries = SaveStore::Entries();
         // The kind belongs to the value and not to the key: the string has taken the int's place,
         // leaving one entry instead of one per kind.
         REQUIRE(entries.size() == 1);
         CHECK(hl::KindOf(entries[0].value) == hl::StoreKind::String);
       }},
      {"DeleteKey removes only that key",
       [] {
         SaveStore::SetInt("keep", 1);
         SaveStore::SetInt("drop", 2);
         SaveStore::DeleteKey("drop");
         // Deleting a key that does not exist is allowed and must leave the others as they are.
         SaveStore::DeleteKey("never there");
       },
       [] {
         CHECK(SaveStore::GetInt("keep") == 1);
         CHECK_FALSE(SaveStore::HasKey("drop"));
         CHECK(SaveStore::GetInt("drop", 9) == 9);
       }},
      {"DeleteAll empties the store and later writes count",
       [] {
         SaveStore::SetInt("a", 1);
         SaveStore::SetString("b", "x");
         SaveStore::DeleteAll();
         // The clearing covers only what came before it, so this write is the one entry left.
         SaveStore::SetFloat("after", 2.f);
       },
       [] {
         CHECK_FALSE(SaveStore::HasKey("a"));
         CHECK_FALSE(SaveStore::HasKey("b"));
         CHECK(SaveStore::GetFloat("after") == 2.f);
         CHECK(SaveStore::Entries().size() == 1);
       }},
      {"values the store cannot keep are refused with a log line and the previous value stays",
       [] {
         // Text of exactly kMaxTextBytes is accepted and one byte more is refused; the same limit
         // holds for keys and for string values.
         const std::string longest(SaveStore::kMaxTextBytes, 'y');
         const std::string tooLong(SaveStore::kMaxTextBytes + 1, 'x');
         SaveStore::SetFloat("speed", 1.5f);
         SaveStore::SetString("note", "short");
         SaveStore::SetString("longest", longest);
         SaveStore::SetInt(longest, 3);
         // Capturing starts after the valid writes, so that only refusals are counted: four floats
         // that are not finite, two strings that are too long and three keys that are too long
         // make the nine.
         hl::LogCapture capture;
         SaveStore::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
         SaveStore::SetFloat("speed", std::numeric_limits<float>::infinity());
         SaveStore::SetFloat("speed", -std::numeric_limits<float>::infinity());
         SaveStore::SetFloat("never", std::numeric_limits<float>::quiet_NaN());
         SaveStore::SetString("note", tooLong);
         SaveStore::SetString("never", tooLong);
         SaveStore::SetInt(tooLong, 1);
         SaveStore::SetFloat(tooLong, 1.f);
         SaveStore::SetString(tooLong, "text");
         CHECK(capture.entries().size() == 9);
         // A message has to stay under 400 characters however long the refused text was.
         for (const hl::LogEntry& entry : capture.entries()) CHECK(entry.message.size() < 400);
       },
       [] {
         CHECK(SaveStore::GetFloat("speed") == 1.5f);
         // The extra parentheses make doctest see a plain bool, so a failure does not print a
         // string that may be very long.
         CHECK((SaveStore::GetString("note") == "short"));
         CHECK(SaveStore::GetString("longest").size() == SaveStore::kMaxTextBytes);
         CHECK(SaveStore::GetInt(std::string(SaveStore::kMaxTextBytes, 'y')) == 3);
         CHECK_FALSE(SaveStore::HasKey("never"));
         // The four are speed, note, longest and the int whose key is itself the longest text; no
         // refused key has left an entry.
         CHECK(SaveStore::Entries().size() == 4);
       }},
      {"a write group keeps every write, deletion and clearing it holds, in order",
       [] {
         SaveStore::SetInt("old", 1);
         SaveStore::SetInt("gone", 2);
         {
           SaveStore::WriteGroup group;
           SaveStore::SetInt("KEY_COIN_AMOUNT", 95);
           // Reads inside the group already see its writes.
           CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 95);
           {
             // Groups may nest, and a key may be written twice within one; the later value, 4,
             // replaces the 5.
             SaveStore::WriteGroup inner;
             SaveStore::SetInt("IslandLock_2_Price", 5);
             SaveStore::SetInt("IslandLock_2_Price", 4);
           }
           SaveStore::DeleteKey("gone");
           SaveStore::SetString("note", "paid");
         }
         {
           SaveStore::WriteGroup group;
           SaveStore::SetInt("cleared", 1);
           // Falls between two writes of the same group: the one before it must vanish along with
           // the older entries, and the one after it must stay. A store that collected the writes
           // and cleared last would lose "after".
           SaveStore::DeleteAll();
           SaveStore::SetInt("after", 7);
         }
       },
       [] {
         CHECK_FALSE(SaveStore::HasKey("old"));
         CHECK_FALSE(SaveStore::HasKey("cleared"));
         CHECK(SaveStore::GetInt("after") == 7);
         CHECK(SaveStore::Entries().size() == 1);
       }},
      {"writes after a group go on as usual",
       [] {
         {
           SaveStore::WriteGroup group;
           SaveStore::SetInt("KEY_COIN_AMOUNT", 95);
           SaveStore::SetInt("IslandLock_2_Price", 4);
           SaveStore::DeleteKey("never there");
         }
         { SaveStore::WriteGroup empty; }
         SaveStore::SetInt("KEY_StoryIndex", 2);
         // Deletes outside any group what the group had written, so of three written keys two
         // remain.
         SaveStore::DeleteKey("IslandLock_2_Price");
       },
       [] {
         CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 95);
         CHECK_FALSE(SaveStore::HasKey("IslandLock_2_Price"));
         CHECK(SaveStore::GetInt("KEY_StoryIndex") == 2);
         CHECK(SaveStore::Entries().size() == 2);
       }},
      {"Entries lists every key in order with its kind",
       [] {
         // Written as c, a, b, while the check expects a, b, c: the order of Entries comes from
         // the keys and not from the time of writing.
         SaveStore::SetString("c", "three");
         SaveStore::SetInt("a", 1);
         SaveStore::SetFloat("b", 2.5f);
         SaveStore::Save();
       },
       [] {
         const std::vector<hl::StoreEntry> entries = SaveStore::Entries();
         REQUIRE(entries.size() == 3);
         CHECK(entries[0].key == "a");
         // std::get throws when the variant holds another kind, so a wrong kind fails the case
         // here too.
         CHECK(std::get<int>(entries[0].value) == 1);
         CHECK(entries[1].key == "b");
         CHECK(std::get<float>(entries[1].value) == 2.5f);
         CHECK(entries[2].key == "c");
         CHECK(std::get<std::string>(entries[2].value) == "three");
         CHECK(std::string(hl::KindName(hl::KindOf(entries[0].value))) == "int");
         CHECK(std::string(hl::KindName(hl::KindOf(entries[1].value))) == "float");
         CHECK(std::string(hl::KindName(hl::KindOf(entries[2].value))) == "string");
       }},
  };
}

}  // namespace store_cases
