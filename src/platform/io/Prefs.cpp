// Prefs.cpp -- the preferences mirror and its SQLite write-through (one table: key, kind, value).
#include "platform/io/Prefs.h"

#include <sqlite3.h>

#include <functional>
#include <unordered_map>
#include <variant>

#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::platform::Prefs {
namespace {

// The kind column holds the variant index, so the order here is part of the file format.
using Value = std::variant<int, float, std::string>;

// Hashes keys and views alike, so the mirror is searched without making a string of the key.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

struct Store {
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> mirror;
  sqlite3* db = nullptr;              // set by Open, cleared by Close or by the first failure
  sqlite3_stmt* upsert = nullptr;     // prepared with db
  sqlite3_stmt* remove = nullptr;     // prepared with db
  std::string path;
  bool unsaved = false;               // set by every write, cleared by Save
};

Store g;

void Finalize() {
  sqlite3_finalize(g.upsert);
  sqlite3_finalize(g.remove);
  g.upsert = g.remove = nullptr;
  if (g.db) sqlite3_close_v2(g.db);
  g.db = nullptr;
}

// Logs one line and drops the database, so a broken disk costs one line, not one per write.
void Fail(const std::string& what) {
  std::string reason = g.db ? sqlite3_errmsg(g.db) : "out of memory";
  Log::Error("PREFS: " + what + " failed for '" + g.path + "' (" + reason + "); keeping preferences in memory");
  Finalize();
}

bool Exec(const char* sql) {
  if (sqlite3_exec(g.db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  Fail(sql);
  return false;
}

bool Prepare() {
  const char* kUpsert =
      "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
  if (sqlite3_prepare_v2(g.db, kUpsert, -1, &g.upsert, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(g.db, "DELETE FROM prefs WHERE key = ?1", -1, &g.remove, nullptr) != SQLITE_OK) {
    Fail("preparing statements");
    return false;
  }
  return true;
}

// Text of a column with its length, so keys and values holding NUL bytes survive.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Reads every row into the mirror; rows of an unknown kind (a newer build's) are left in the file.
bool Load() {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(g.db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
    Fail("reading");
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string key = ColumnText(select, 0);
    switch (sqlite3_column_int(select, 1)) {
      case 0: g.mirror[key] = static_cast<int>(sqlite3_column_int64(select, 2)); break;
      case 1: g.mirror[key] = static_cast<float>(sqlite3_column_double(select, 2)); break;
      case 2: g.mirror[key] = ColumnText(select, 2); break;
      default: break;
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    Fail("reading");
    return false;
  }
  return true;
}

bool BindKey(sqlite3_stmt* stmt, const std::string& key) {
  return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool BindValue(sqlite3_stmt* stmt, const Value& value) {
  if (sqlite3_bind_int(stmt, 2, static_cast<int>(value.index())) != SQLITE_OK) return false;
  if (auto* i = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, 3, *i) == SQLITE_OK;
  if (auto* f = std::get_if<float>(&value)) return sqlite3_bind_double(stmt, 3, *f) == SQLITE_OK;
  const auto& s = std::get<std::string>(value);
  return sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// Runs a bound statement once as its own transaction and rearms it.
void StepAndReset(sqlite3_stmt* stmt, bool bound, const char* what) {
  bool ok = bound && sqlite3_step(stmt) == SQLITE_DONE;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (!ok) Fail(what);
}

void Write(const std::string& key, Value value) {
  g.unsaved = true;
  if (g.db) StepAndReset(g.upsert, BindKey(g.upsert, key) && BindValue(g.upsert, value), "writing");
  g.mirror[key] = std::move(value);
}

template <typename T>
T Read(std::string_view key, const T& defaultValue) {
  auto it = g.mirror.find(key);
  if (it == g.mirror.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] {
  Finalize();
  g = Store{};
});

}  // namespace

bool Open(const std::string& path) {
  Close();
  g.path = path;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &g.db, flags, nullptr) != SQLITE_OK) {
    Fail("opening");
    return false;
  }
  // A second copy of the app may hold the lock for a moment; wait rather than fail.
  sqlite3_busy_timeout(g.db, 2000);
  return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
         Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)") &&
         Prepare() && Load();
}

void Close() {
  Save();
  Finalize();
  g.mirror.clear();
  g.unsaved = false;
}

bool isOpen() { return g.db != nullptr; }

int GetInt(std::string_view key, int defaultValue) { return Read(key, defaultValue); }
float GetFloat(std::string_view key, float defaultValue) { return Read(key, defaultValue); }
std::string GetString(std::string_view key, const std::string& defaultValue) { return Read(key, defaultValue); }

void SetInt(const std::string& key, int value) { Write(key, value); }
void SetFloat(const std::string& key, float value) { Write(key, value); }
void SetString(const std::string& key, const std::string& value) { Write(key, value); }

bool HasKey(std::string_view key) { return g.mirror.find(key) != g.mirror.end(); }

void DeleteKey(const std::string& key) {
  if (!g.mirror.erase(key)) return;
  g.unsaved = true;
  if (g.db) StepAndReset(g.remove, BindKey(g.remove, key), "deleting");
}

void DeleteAll() {
  g.mirror.clear();
  g.unsaved = true;
  if (g.db) Exec("DELETE FROM prefs");
}

void Save() {
  if (!g.db || !g.unsaved) return;
  // With synchronous=NORMAL a checkpoint syncs the WAL before copying it and the database after.
  if (sqlite3_wal_checkpoint_v2(g.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) {
    Fail("saving");
    return;
  }
  g.unsaved = false;
}

}  // namespace qb::platform::Prefs
