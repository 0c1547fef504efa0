// SETTINGSTest.cpp -- volume wrapping, the background colour range and default, the remote configuration
// text, the details mode and the interrupted-play list, all against the stored keys.
#include "persistence/SETTINGS.h"

#include <gtest/gtest.h>

#include "persistence/PauseLostFocusTracker.h"
#include "persistence/PersistenceTestStore.h"
#include "platform/io/Prefs.h"
#include "support/Harness.h"

namespace qb {
namespace {

namespace Prefs = platform::Prefs;

// Checks the settings accessors against the raw preference keys of a real SQLite store, both what
// a write leaves under a key and what a read makes of it. The two sides differ by setting: the
// volume is stored as given and corrected on reading, while the background colour is corrected
// both ways. Tests on this fixture start from a new store; the defaults test builds a harness per
// device instead, because the default depends on the device.
class SettingsTest : public testing::StoreFile {};

TEST_F(SettingsTest, VolumeReadsWrapBothWaysAndWritesStoreAsGiven) {
  EXPECT_EQ(SETTINGS::VolumeLevel(), 2);  // MEDIUM on a fresh install
  struct Case {
    int stored, read;
  };
  // This is not a remainder: anything below 0 reads as 3 and anything above 3 reads as 0, so -7
  // gives 3 and 9 gives 0, where modulo 4 would give 1 for both.
  const Case cases[] = {{-7, 3}, {-1, 3}, {0, 0}, {1, 1}, {3, 3}, {4, 0}, {9, 0}};
  for (const Case& c : cases) {
    SETTINGS::SetVolumeLevel(c.stored);
    EXPECT_EQ(Prefs::GetInt("AudioVolumeLevel", 99), c.stored) << "written unchanged";
    EXPECT_EQ(SETTINGS::VolumeLevel(), c.read) << c.stored;
  }
}

TEST_F(SettingsTest, SteppingTheVolumeCyclesThroughOff) {
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    // From 2 the first step stores 3 and the next stores 4, which reads as 0; the step after that
    // therefore stores 1, not 5.
    SETTINGS::SetVolumeLevel(SETTINGS::VolumeLevel() + 1);
    seen.push_back(SETTINGS::VolumeLevel());
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 0, 1, 2, 3}));
}

TEST_F(SettingsTest, BackgroundColourIsConstrainedOnReadAndWrite) {
  SETTINGS::SetBGColorNo(3);
  EXPECT_EQ(Prefs::GetInt("BackgroundColor2", -1), 3);
  EXPECT_EQ(SETTINGS::BGColorNo(), 3);
  SETTINGS::SetBGColorNo(5);
  EXPECT_EQ(Prefs::GetInt("BackgroundColor2", -1), 0);
  // Writing the key directly bypasses the setter's check, so this tests the one made on reading.
  // The allowed range is 0 to 4.
  Prefs::SetInt("BackgroundColor2", -2);  // a store damaged or written by someone else
  EXPECT_EQ(SETTINGS::BGColorNo(), 0);
  Prefs::SetInt("BackgroundColor2", 4);
  EXPECT_EQ(SETTINGS::BGColorNo(), 4);
}

TEST(SettingsDefaults, BackgroundColourDefaultsToBlackOnTvAndGreyElsewhere) {
  for (const char* device : {"tv", "pc", "touch"}) {
    testing::Harness h({.device = device});
    EXPECT_EQ(SETTINGS::BGColorNo(), std::string(device) == "tv" ? 4 : 0) << device;
  }
}

TEST_F(SettingsTest, RemoteConfigurationIsStoredOnlyWhenItChanged) {
  EXPECT_EQ(SETTINGS::s_RemoteConfigKey(), "RemoteConfig-20191023");
  EXPECT_EQ(SETTINGS::GetStoredRemoteConfig(), "");
  EXPECT_FALSE(SETTINGS::SaveNewRemoteConfig(""));
  EXPECT_FALSE(Prefs::HasKey("RemoteConfig-20191023"));  // the same (empty) text writes nothing
  EXPECT_TRUE(SETTINGS::SaveNewRemoteConfig("enable,glim\n"));
  EXPECT_FALSE(SETTINGS::SaveNewRemoteConfig("enable,glim\n"));
  // A different text replaces the stored one whole; the two are not merged.
  EXPECT_TRUE(SETTINGS::SaveNewRemoteConfig("disable,glim\n"));
  Reopen();
  EXPECT_EQ(Prefs::GetString("RemoteConfig-20191023"), "disable,glim\n");
}

TEST_F(SettingsTest, DetailsModeStartsAsAttractAndOutOfRangeWritesBecomeAppInfo) {
  EXPECT_EQ(SETTINGS::GetDetailsType(), DetailsType::ATTRACT);
  struct Case {
    int written;
    DetailsType read;
  };
  // ATTRACT is written again before -1, so that the APPINFO read afterwards cannot be left over
  // from the case before.
  const Case cases[] = {{0, DetailsType::APPINFO}, {1, DetailsType::ATTRACT}, {2, DetailsType::APPINFO},
                        {1, DetailsType::ATTRACT}, {-1, DetailsType::APPINFO}};
  for (const Case& c : cases) {
    SETTINGS::SetDetailsType(c.written);
    EXPECT_EQ(SETTINGS::GetDetailsType(), c.read) << c.written;
  }
  SETTINGS::SetDetailsType(DetailsType::MAXIMUM);
  EXPECT_EQ(SETTINGS::GetDetailsType(), DetailsType::APPINFO);
}

TEST_F(SettingsTest, SouthpawLabel) {
  EXPECT_EQ(SETTINGS::SouthpawString(true), "SWAP:YES");
  EXPECT_EQ(SETTINGS::SouthpawString(false), "SWAP:NO");
}

TEST_F(SettingsTest, InterruptedPlaysAreJoinedByCommasAndClearedWhenRetrieved) {
  PauseLostFocusTracker::RecordPausedLostFocusThisSKU("a");
  PauseLostFocusTracker::RecordPausedLostFocusThisSKU("b");
  // Checked before Reopen(), because closing a SQLite database can itself move the write-ahead log
  // into the main file and hide a missing flush.
  EXPECT_TRUE(FlushedToDisk("a,b"));
  Reopen();
  EXPECT_EQ(Prefs::GetString("LastSessionSKUList"), "a,b");
  EXPECT_EQ(PauseLostFocusTracker::RetrieveAndClearLastSessionsPauses(), "a,b");
  EXPECT_EQ(PauseLostFocusTracker::LastSessionSKUList(), "");
  EXPECT_EQ(PauseLostFocusTracker::RetrieveAndClearLastSessionsPauses(), "");
  PauseLostFocusTracker::RecordPausedLostFocusThisSKU("glim");
  EXPECT_EQ(Prefs::GetString("LastSessionSKUList"), "glim");  // no leading comma after a clear
}

}  // namespace
}  // namespace qb
