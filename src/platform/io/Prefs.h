// Prefs.h -- the preferences store: int, float and string values by key, kept in SQLite (prefs.sqlite3 in
// the data folder) with an in-memory mirror. Settings, statistics and every other persistent fact use it.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace qb::platform {

/*
 * How it works
 *
 * Every value lives twice: in a map in memory, which answers every read, and in one table of an SQLite
 * database in WAL mode with synchronous=NORMAL. Each Set writes the map and then commits one small
 * transaction (a WAL append without fsync). So a crash of the process (even kill -9) loses no write that
 * returned, and SQLite's journal keeps the file consistent. Save() is the durability point against power
 * loss too: it checkpoints the WAL, which syncs the log and then the database file.
 * Measured (bench/PrefsBench.cpp, on the build machine): a Set about 13 us, a Set plus Save about 0.2 ms, a Get
 * about 20 ns. Batching writes in a transaction until Save would cut a Set to 1-3 us but lose unsaved
 * writes on a crash; at one commit per Set the store is already far from any frame budget.
 *
 * Keys and values only ever travel as bound parameters. A key stored with one type and read with another
 * answers the read's default.
 *
 * What can be wrong with the file, each costing one "PREFS: ..." line:
 * - damaged (not a database, or corrupt), or not a regular file (a symbolic link, a FIFO, a folder, a device,
 *   also as its "-wal" or "-shm"): it is moved aside as "prefs.sqlite3.damaged-YYYYMMDD-HHMMSS" with its
 *   journal files, never deleted, and a fresh store starts; the open never follows a link;
 * - locked by another program for longer than a write waits (250 ms), a full disk or an I/O error while
 *   writing, or an open that failed (no folder, a full disk): changes are kept in memory and written once a
 *   second, at Save and at Close until the file takes them, opening it again when needed, instead of dropping
 *   the file; one more line says when they are written;
 * - not writable (a read-only data folder or file): it is read, so the player's settings hold, and the
 *   store runs in memory, saying that nothing of the run will be saved;
 * - gone (the data folder removed while the app runs): the next Save notices that the path no longer names
 *   the open file, makes the folder again and writes everything held into a new store there.
 *
 * Before Open (and after Close) the store is memory-only: tests of other modules can use it freely.
 * Main thread only.
 */
namespace Prefs {

// Opens (creating if needed) the database at path and loads every value into the mirror, replacing what
// the mirror held. Returns false (logged) when the file cannot be written now; the store then runs in memory,
// with the stored values when the file could still be read, and tries again unless the file is read-only.
bool Open(const std::string& path);
void Close();          // saves, closes the database and empties the mirror
bool isOpen();         // a database is attached (not while an open waits to be tried again)

// Keys are looked up as views, so a read with a literal key (many a frame) allocates nothing.
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
std::string GetString(std::string_view key, const std::string& defaultValue = "");

void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);

bool HasKey(std::string_view key);  // of any type
void DeleteKey(const std::string& key);
void DeleteAll();  // for tests and developer tools

// Makes every write so far durable on disk (see above). Cheap when nothing changed since the last Save.
void Save();

// Writes the changes held while the file could not take them, at most once a second; the engine calls it
// every frame, and it costs nothing while no change waits.
void Poll();

// Replaces the steady clock that paces those retries (empty restores it); the static state reset restores it too.
void SetClockForTests(std::function<std::chrono::steady_clock::time_point()> clock);

}  // namespace Prefs
}  // namespace qb::platform
