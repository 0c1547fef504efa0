// Prefs.cpp -- the preferences mirror and its SQLite write-through (one table: key, kind, value), with the
// damaged, locked and read-only cases of the file.
#include "platform/io/Prefs.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <unordered_map>
#include <variant>

#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.h"
#endif
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::platform::Prefs {
namespace {

using Clock = std::chrono::steady_clock;

// The kind column holds the variant index, so the order here is part of the file format.
using Value = std::variant<int, float, std::string>;

constexpr int kBusyWaitMs = 250;    // how long a write waits for another connection's transaction
constexpr int kCloseWaitMs = 2000;  // the last chance at exit for changes queued behind a lock
constexpr auto kRetryEvery = std::chrono::seconds(1);

// Hashes keys and views alike, so the mirror is searched without making a string of the key.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Why changes wait in memory instead of reaching the file; each cause logs one line when it starts and one when
// the queued changes are written.
enum class Holdup { None, Locked, Failing, NotOpen };

struct Store {
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> mirror;
  sqlite3* db = nullptr;              // set by Open, cleared by Close or when the store must be opened again
  sqlite3_stmt* upsert = nullptr;     // prepared with db
  sqlite3_stmt* remove = nullptr;     // prepared with db
  std::string path;
  bool unsaved = false;               // set by every write, cleared by Save
  // While the file cannot take a write (another program's lock, a full disk, a failed open): the keys whose
  // value (or absence) the file still lacks, and whether a DeleteAll waits too. Set by the first write that
  // could not be made, cleared by WritePending.
  std::set<std::string> pending;
  bool pendingClear = false;
  Holdup holdup = Holdup::None;
  bool checkpointFailing = false;     // set by a Save whose checkpoint failed, cleared by the next that works
  Clock::time_point nextRetry;
  // The file the path named when it was opened, so a save notices a data folder removed or replaced under it.
  dev_t device = 0;
  ino_t inode = 0;
  std::function<Clock::time_point()> clock;  // set by SetClockForTests; empty: the steady clock
};

Store g;

Clock::time_point Now() { return g.clock ? g.clock() : Clock::now(); }

void Finalize() {
  sqlite3_finalize(g.upsert);
  sqlite3_finalize(g.remove);
  g.upsert = g.remove = nullptr;
  if (g.db) sqlite3_close_v2(g.db);
  g.db = nullptr;
}

std::string ErrorText() { return g.db ? sqlite3_errmsg(g.db) : "out of memory"; }

// One "PREFS:" line about the file.
void Note(LogLevel level, const std::string& what) { Log::Write(level, "PREFS: '" + g.path + "' " + what); }

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }
bool IsUnwritable(int rc) {
  rc &= 0xff;
  return rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN || rc == SQLITE_PERM || rc == SQLITE_AUTH;
}

int Exec(const char* sql) { return sqlite3_exec(g.db, sql, nullptr, nullptr, nullptr); }

int Prepare() {
  const char* kUpsert =
      "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
  int rc = sqlite3_prepare_v2(g.db, kUpsert, -1, &g.upsert, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(g.db, "DELETE FROM prefs WHERE key = ?1", -1, &g.remove, nullptr);
  return rc;
}

// Text of a column with its length, so keys and values holding NUL bytes survive.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Reads every row into the mirror; rows of an unknown kind (a newer build's) are left in the file.
int Load() {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(g.db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return rc;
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
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void RememberFile() {
  struct stat st {};
  if (::stat(g.path.c_str(), &st) != 0) return;
  g.device = st.st_dev;
  g.inode = st.st_ino;
}

bool PathStillNamesTheFile() {
  struct stat st {};
  return ::stat(g.path.c_str(), &st) == 0 && st.st_dev == g.device && st.st_ino == g.inode;
}

// Opens the file for reading and writing (never through a symbolic link) and loads it; SQLITE_OK, or the code of
// the step that failed (the database is left open then, so its message can be logged).
int Attach() {
  g.mirror.clear();
  int rc = sqlite3_open_v2(g.path.c_str(), &g.db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) return rc;
  // A second copy of the app may hold the lock for a moment; wait that long rather than queue.
  sqlite3_busy_timeout(g.db, kBusyWaitMs);
  if (sqlite3_db_readonly(g.db, "main") == 1) return SQLITE_READONLY;
  if ((rc = Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return rc;
  if ((rc = Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return rc;
  rc = Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
  if (rc != SQLITE_OK) return rc;
  if ((rc = Prepare()) != SQLITE_OK) return rc;
  if ((rc = Load()) != SQLITE_OK) return rc;
  RememberFile();
  return SQLITE_OK;
}

// The file, with its journal files, moves aside under a dated name: a damaged one may still hold what the
// player would want back, so it is never deleted. what ends the line ("is damaged (...)", "is a FIFO"). False
// when it could not be moved (the data folder logged it).
bool KeepAside(const std::string& what) {
  Finalize();
  const std::string kept = DataFolder::MoveAside(g.path);
  if (kept.empty()) return false;
  for (const char* journal : {"-wal", "-shm"}) {
    struct stat st {};
    if (::lstat((g.path + journal).c_str(), &st) == 0) std::rename((g.path + journal).c_str(), (kept + journal).c_str());
  }
  Note(LogLevel::Error, what + "; kept as '" + kept + "', starting with fresh preferences");
  return true;
}

/*
 * Only regular files are the store. Through a symbolic link the app would add its table to another program's
 * database (or make "/dev/zero-journal"), and a FIFO, folder or device under the name, or as its "-wal" or
 * "-shm", would make every later run save nothing. So each is moved aside as a damaged file is (a refused
 * store takes its journal files with it, as they are its own), and the open itself never follows a link.
 */
void MoveAsideWhatIsNotAFile() {
  const std::string what = DataFolder::NotRegularFile(g.path);
  if (!what.empty()) {
    KeepAside(what);
    return;
  }
  for (const char* journal : {"-wal", "-shm"}) {
    const std::string path = g.path + journal;
    const std::string kind = DataFolder::NotRegularFile(path);
    if (kind.empty()) continue;
    const std::string kept = DataFolder::MoveAside(path);
    if (!kept.empty()) Note(LogLevel::Error, "has a journal file '" + path + "' that " + kind + "; kept as '" + kept + "'");
  }
}

// "file:" URI of the path with query, for the read-only opens; characters a URI gives meaning are escaped.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '?' || c == '#' || c == '%' || c < 0x21 || c > 0x7e) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + query;
}

// Reads the stored values without writing the file: a read-only open needs the journal's shared memory file;
// without it the file is read as it stands. Leaves no database open; false when even reading failed.
bool ReadStored() {
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    Finalize();
    g.mirror.clear();
    const std::string uri = FileUri(g.path, query);
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(uri.c_str(), &g.db, flags, nullptr) == SQLITE_OK && Load() == SQLITE_OK) {
      Finalize();
      return true;
    }
  }
  Finalize();
  g.mirror.clear();
  return false;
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

// Runs a bound statement once and rearms it; SQLITE_OK or the failure's code.
int StepAndReset(sqlite3_stmt* stmt, bool bound) {
  const int rc = bound ? sqlite3_step(stmt) : SQLITE_MISUSE;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The mirror's value for key, or its absence, into the file.
int WriteKey(const std::string& key) {
  auto it = g.mirror.find(key);
  if (it == g.mirror.end()) return StepAndReset(g.remove, BindKey(g.remove, key));
  return StepAndReset(g.upsert, BindKey(g.upsert, key) && BindValue(g.upsert, it->second));
}

/*
 * The file may refuse writes for a while: another program (a second copy of the app, a backup tool, someone's
 * sqlite3 shell) holds its write lock for longer than a write waits, the disk is full, an I/O error, or the store
 * could not be opened at all. Dropping the file for the rest of the run would lose the whole session, so the
 * store holds instead: the first write that cannot be made logs one line, from then on writes only mark their
 * keys (no waiting on the main thread), and once a second, at every Save and at Close the marked keys are
 * written from the mirror in one transaction, after opening the store again when that is what failed. One
 * line says when they are written.
 */
void Hold(Holdup cause, const std::string& what) {
  if (g.holdup != Holdup::None) return;
  g.holdup = cause;
  g.nextRetry = Now() + kRetryEvery;
  if (g.db) sqlite3_busy_timeout(g.db, 0);
  Note(LogLevel::Warning, what + "; changes are kept in memory and written once it " +
                              (cause == Holdup::Locked ? "is free" : "can be written again"));
}

// Opens the store again after a failed open or a vanished file: the file's values are loaded and the session's
// changes (the held keys) laid over them, so neither the stored values nor the run's are lost.
bool Reattach() {
  auto held = std::move(g.mirror);
  if (Attach() != SQLITE_OK) {
    Finalize();
    g.mirror = std::move(held);
    return false;
  }
  sqlite3_busy_timeout(g.db, 0);
  if (g.pendingClear) g.mirror.clear();
  for (const std::string& key : g.pending) {
    auto it = held.find(key);
    if (it == held.end())
      g.mirror.erase(key);
    else
      g.mirror[key] = it->second;
  }
  return true;
}

// One transaction with every held change; false while the file still cannot take it.
bool WritePending() {
  if (!g.db && !Reattach()) return false;
  int rc = Exec("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && g.pendingClear) rc = Exec("DELETE FROM prefs");
  for (auto it = g.pending.begin(); rc == SQLITE_OK && it != g.pending.end(); ++it) rc = WriteKey(*it);
  if (rc == SQLITE_OK) rc = Exec("COMMIT");
#ifdef __EMSCRIPTEN__
  if (rc == SQLITE_OK) Browser::PersistDataFolderSoon();
#endif
  if (rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(g.db)) Exec("ROLLBACK");
    return false;
  }
  const size_t written = g.pending.size() + (g.pendingClear ? 1 : 0);
  Note(LogLevel::Info, std::string(g.holdup == Holdup::Locked ? "is free again; " : "can be written again; ") +
                           std::to_string(written) + " queued changes written");
  g.pending.clear();
  g.pendingClear = false;
  g.holdup = Holdup::None;
  sqlite3_busy_timeout(g.db, kBusyWaitMs);
  return true;
}

// Writes key through to the file, or holds it while the file cannot take writes.
void WriteThrough(const std::string& key) {
  if (g.holdup == Holdup::None) {
    if (!g.db) return;
    const int rc = WriteKey(key);
    if (rc == SQLITE_OK) return;
    if (IsBusy(rc))
      Hold(Holdup::Locked, "is locked by another program");
    else
      Hold(Holdup::Failing, "cannot be written (" + ErrorText() + ")");
  }
  g.pending.insert(key);
  Poll();
}

/*
 * A data folder removed (or replaced) while the app runs leaves the store writing into a file no name leads to,
 * and SQLite does not notice. So a save looks at the path again; when it names another file or none, the folder
 * is made again and a new store under the path gets everything the mirror holds.
 */
void StartOverWhenTheFileIsGone() {
  if (!g.db || PathStillNamesTheFile()) return;
  Note(LogLevel::Error, "no longer names the open store (was the data folder removed?); writing the " +
                            std::to_string(g.mirror.size()) + " preferences held to a new one");
  Finalize();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(g.path).parent_path(), ec);
  for (const auto& entry : g.mirror) g.pending.insert(entry.first);
  if (g.holdup == Holdup::None) g.holdup = Holdup::NotOpen;
  WritePending();
}

void SetValue(const std::string& key, Value value) {
  g.unsaved = true;
  g.mirror[key] = std::move(value);
  WriteThrough(key);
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
  MoveAsideWhatIsNotAFile();
  int rc = Attach();
  if (IsDamage(rc) && KeepAside("is damaged (" + ErrorText() + ")")) rc = Attach();
  if (rc == SQLITE_OK) return true;
  // A file SQLite opened read-only leaves no error behind; the other cases name theirs.
  const std::string why = g.db && sqlite3_errcode(g.db) == SQLITE_OK ? "the file is read-only" : ErrorText();
  const bool read = ReadStored();
  if (IsUnwritable(rc) && read) {
    Note(LogLevel::Error, "cannot be written (" + why + "); the stored preferences are read, but nothing of this run will be saved");
    return false;
  }
  // No folder, a full disk, an I/O error: what can be read is kept, and the open is tried again.
  Hold(Holdup::NotOpen, "cannot be opened (" + why + ")");
  return false;
}

void Close() {
  if (g.holdup != Holdup::None) {
    if (g.db) sqlite3_busy_timeout(g.db, kCloseWaitMs);
    const size_t queued = g.pending.size() + (g.pendingClear ? 1 : 0);
    const bool locked = g.holdup == Holdup::Locked;
    if (!WritePending() && queued > 0)
      Note(LogLevel::Error, std::string(locked ? "is still locked by another program; " : "still cannot be written; ") +
                                std::to_string(queued) + " changes of this run are not saved");
  }
  if (g.holdup == Holdup::None) Save();
  Finalize();
  g.mirror.clear();
  g.pending.clear();
  g.unsaved = g.pendingClear = g.checkpointFailing = false;
  g.holdup = Holdup::None;
}

bool isOpen() { return g.db != nullptr; }

int GetInt(std::string_view key, int defaultValue) { return Read(key, defaultValue); }
float GetFloat(std::string_view key, float defaultValue) { return Read(key, defaultValue); }
std::string GetString(std::string_view key, const std::string& defaultValue) { return Read(key, defaultValue); }

void SetInt(const std::string& key, int value) { SetValue(key, value); }
void SetFloat(const std::string& key, float value) { SetValue(key, value); }
void SetString(const std::string& key, const std::string& value) { SetValue(key, value); }

bool HasKey(std::string_view key) { return g.mirror.find(key) != g.mirror.end(); }

void DeleteKey(const std::string& key) {
  if (!g.mirror.erase(key)) return;
  g.unsaved = true;
  WriteThrough(key);
}

void DeleteAll() {
  g.mirror.clear();
  g.unsaved = true;
  if (g.holdup == Holdup::None) {
    if (!g.db) return;
    const int rc = Exec("DELETE FROM prefs");
    if (rc == SQLITE_OK) return;
    if (IsBusy(rc))
      Hold(Holdup::Locked, "is locked by another program");
    else
      Hold(Holdup::Failing, "cannot be written (" + ErrorText() + ")");
  }
  g.pending.clear();
  g.pendingClear = true;
}

void Save() {
  StartOverWhenTheFileIsGone();
  if (g.holdup != Holdup::None && !WritePending()) return;
  if (!g.db || !g.unsaved) return;
  // With synchronous=NORMAL a checkpoint syncs the WAL before copying it and the database after. Another
  // connection's transaction can make it busy; the WAL then stays and the next Save tries again. So does a
  // full disk: what the WAL holds is committed, only not yet synced.
  const int rc = sqlite3_wal_checkpoint_v2(g.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (IsBusy(rc)) return;
  if (rc != SQLITE_OK) {
    if (!g.checkpointFailing) Note(LogLevel::Error, "could not be synced to disk (" + ErrorText() + "); the next save tries again");
    g.checkpointFailing = true;
    return;
  }
  if (g.checkpointFailing) Note(LogLevel::Info, "is synced to disk again");
  g.checkpointFailing = false;
  g.unsaved = false;
}

void Poll() {
  if (g.holdup == Holdup::None || Now() < g.nextRetry) return;
  g.nextRetry = Now() + kRetryEvery;
  WritePending();
}

void SetClockForTests(std::function<Clock::time_point()> clock) { g.clock = std::move(clock); }

}  // namespace qb::platform::Prefs
