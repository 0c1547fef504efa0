// PrefsBench.cpp -- what a preferences write and a Save cost, against the batched alternative we passed on.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/io/Log.h"
#include "platform/io/Prefs.h"

namespace {

using namespace qb::platform;

// A fresh database file for one benchmark, removed afterwards.
struct TempDb {
  std::string dir;
  std::string file;
  TempDb() {
    dir = (std::filesystem::temp_directory_path() / "qb-prefs-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) dir = std::filesystem::temp_directory_path().string();
    file = dir + "/prefs.sqlite3";
  }
  ~TempDb() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

// One Set as shipped: the mirror plus one committed WAL append.
void BM_SetIntCommitsEachWrite(benchmark::State& state) {
  TempDb db;
  Prefs::Open(db.file);
  int i = 0;
  for (auto _ : state) Prefs::SetInt("Statistics-glim-NumPlays", ++i);
  Prefs::Close();
}
BENCHMARK(BM_SetIntCommitsEachWrite);

// A tally as the statistics do it: one write, then the durable Save.
void BM_SetIntThenSave(benchmark::State& state) {
  TempDb db;
  Prefs::Open(db.file);
  int i = 0;
  for (auto _ : state) {
    Prefs::SetInt("Statistics-glim-NumPlays", ++i);
    Prefs::Save();
  }
  Prefs::Close();
}
BENCHMARK(BM_SetIntThenSave);

void BM_GetIntFromMirror(benchmark::State& state) {
  TempDb db;
  Prefs::Open(db.file);
  Prefs::SetInt("Statistics-glim-NumPlays", 3);
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt("Statistics-glim-NumPlays"));
  Prefs::Close();
}
BENCHMARK(BM_GetIntFromMirror);

// The alternative: writes gathered in one open transaction, committed every `range` writes.
void BM_SetIntBatchedInTransaction(benchmark::State& state) {
  TempDb db;
  sqlite3* handle = nullptr;
  sqlite3_open(db.file.c_str(), &handle);
  sqlite3_exec(handle, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(handle,
                     "INSERT INTO prefs(key, kind, value) VALUES(?1, 0, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                     -1, &upsert, nullptr);
  const int batch = static_cast<int>(state.range(0));
  int i = 0;
  sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
  for (auto _ : state) {
    sqlite3_bind_text(upsert, 1, "Statistics-glim-NumPlays", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, ++i);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
    if (i % batch == 0) sqlite3_exec(handle, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
  }
  sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(upsert);
  sqlite3_close(handle);
}
BENCHMARK(BM_SetIntBatchedInTransaction)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
