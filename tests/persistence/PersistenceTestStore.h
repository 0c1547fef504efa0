// PersistenceTestStore.h -- a preferences store in a real SQLite file of a throw-away folder, for the
// statistics and settings tests; reopening it is what the next run of the app would read.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/io/Prefs.h"
#include "platform/scene/StaticState.h"

namespace qb::testing {

class StoreFile : public ::testing::Test {
 protected:
  StoreFile() {
    platform::ResetStaticStateForTests();
    std::string pattern = (std::filesystem::temp_directory_path() / "qb-persist-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    dir_ = pattern;
    EXPECT_TRUE(platform::Prefs::Open(File()));
  }
  ~StoreFile() override {
    platform::Prefs::Close();
    platform::ResetStaticStateForTests();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string File() const { return dir_ + "/prefs.sqlite3"; }
  void Reopen() {
    platform::Prefs::Close();
    ASSERT_TRUE(platform::Prefs::Open(File()));
  }

  // Whether key is in the main database file alone, leaving out the write-ahead log: true only once a
  // write was flushed (checkpointed), which is what survives a power cut.
  bool FlushedToDisk(const std::string& key) const {
    const std::string copy = dir_ + "/main-only.sqlite3";
    std::filesystem::copy_file(File(), copy, std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      // The store's own table layout is private; any table holding the key text will do.
      const std::string sql = "SELECT name FROM sqlite_master WHERE type='table'";
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (!found && sqlite3_step(stmt) == SQLITE_ROW) {
          const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
          found = TableHoldsText(db, table, key);
        }
      }
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    std::filesystem::remove(copy);
    return found;
  }

 private:
  static bool TableHoldsText(sqlite3* db, const std::string& table, const std::string& text) {
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT * FROM \"" + table + "\"";
    bool found = false;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      while (!found && sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt) && !found; ++c) {
          const unsigned char* v = sqlite3_column_text(stmt, c);
          found = v && text == reinterpret_cast<const char*>(v);
        }
    }
    sqlite3_finalize(stmt);
    return found;
  }

  std::string dir_;
};

}  // namespace qb::testing
