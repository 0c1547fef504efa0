// keycodemappingTest.cpp -- the six play keys: defaults, the presets in turn, and the stored keys
// "kcLeft" ... "kcFire2" that a later run reads.
#include "input/keycodemapping.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/io/Prefs.h"
#include "platform/scene/StaticState.h"

namespace qb {
namespace {

namespace Prefs = platform::Prefs;

// Copies the codes in the order left, right, up, down, fire 1, fire 2. The lists below use the
// same order, and a later preset change cannot alter a copy already taken.
std::vector<int> Codes() {
  const keycodemapping::KeyState& k = keycodemapping::state();
  return {k.kcLeft, k.kcRight, k.kcUp, k.kcDown, k.kcFire1, k.kcFire2};
}

// Letters, digits and Space use their character codes, so 32 is Space and 'a' can stand in the
// list as it is.
const std::vector<int> kArrows = {276, 275, 273, 274, 306, 32};
const std::vector<int> kWasd = {'a', 'd', 'w', 's', 305, 303};
const std::vector<int> kJkim = {'j', 'k', 'i', 'm', '1', '2'};

// The key state is shared by the whole process, so it is reset both before and after each test.
class KeyCodeMappingTest : public ::testing::Test {
 protected:
  KeyCodeMappingTest() { platform::ResetStaticStateForTests(); }
  ~KeyCodeMappingTest() override {
    // The store's file lies in dir_, so it is closed before the directory is removed.
    Prefs::Close();
    platform::ResetStaticStateForTests();
    std::filesystem::remove_all(dir_);
  }
  // Only a path: the directory is made by the one test that stores something. Removing it when it
  // does not exist does no harm.
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("qb-keys-" + std::to_string(getpid()));
};

TEST_F(KeyCodeMappingTest, EmptyStoreLoadsTheArrowsControlAndSpace) {
  EXPECT_EQ(keycodemapping::state().kcLeft, 0) << "no key before loading";
  keycodemapping::LoadKeyCodes();
  EXPECT_EQ(Codes(), kArrows);
}

TEST_F(KeyCodeMappingTest, PresetsCycleFromTheStartOfTheRunAndStoreNothing) {
  std::vector<std::vector<int>> seen;
  for (int i = 0; i < 4; ++i) {
    keycodemapping::RestoreDefaultKeyCodes();
    seen.push_back(Codes());
  }
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{kArrows, kWasd, kJkim, kArrows}));
  // PresetNo counts the calls and does not wrap: the fourth call gave the arrows again, yet the
  // number is 4, not 1.
  EXPECT_EQ(keycodemapping::state().PresetNo, 4);
  for (const char* key : {"kcLeft", "kcRight", "kcUp", "kcDown", "kcFire1", "kcFire2"})
    EXPECT_FALSE(Prefs::HasKey(key)) << key;
}

TEST_F(KeyCodeMappingTest, SavedCodesAreTheStoredKeysANewRunLoads) {
  std::filesystem::create_directories(dir_);
  const std::string file = (dir_ / "prefs.sqlite3").string();
  ASSERT_TRUE(Prefs::Open(file));
  keycodemapping::RestoreDefaultKeyCodes();
  keycodemapping::RestoreDefaultKeyCodes();  // preset 1
  // Replaces the preset's 303, so the stored set matches no preset and must have come from the
  // current state.
  keycodemapping::state().kcFire2 = 'x';
  keycodemapping::SaveKeyCodes();
  Prefs::Close();

  platform::ResetStaticStateForTests();  // a new run
  ASSERT_TRUE(Prefs::Open(file));
  // Read straight from the store before LoadKeyCodes runs, so this checks what was saved and not
  // what the loader makes of it.
  const std::vector<int> stored = {Prefs::GetInt("kcLeft"),  Prefs::GetInt("kcRight"), Prefs::GetInt("kcUp"),
                                   Prefs::GetInt("kcDown"),  Prefs::GetInt("kcFire1"), Prefs::GetInt("kcFire2")};
  EXPECT_EQ(stored, (std::vector<int>{'a', 'd', 'w', 's', 305, 'x'}));
  Prefs::SetInt("kcUp", 278);  // written by an earlier build: the loader reads the same key
  // A missing key falls back on its own: down becomes 274 from the arrows, not the 's' of the
  // saved preset, while the other five keep their stored values.
  Prefs::DeleteKey("kcDown");
  keycodemapping::LoadKeyCodes();
  EXPECT_EQ(Codes(), (std::vector<int>{'a', 'd', 278, 274, 305, 'x'}));
  // Loading does not move the preset count, so a new run starts its cycle at the arrows whatever
  // was stored.
  EXPECT_EQ(keycodemapping::state().PresetNo, 0);
}

}  // namespace
}  // namespace qb
