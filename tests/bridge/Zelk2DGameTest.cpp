// Zelk2DGameTest.cpp -- the game record: property rules, per-game keys by SKU and orientation, the data
// block file with its upgrade from the old preferences entry, the details texts and the aggregated statistics.
#include "bridge/Zelk2DGame.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "bridge/ControlSchemes.h"
#include "bridge/dispatcher1.h"
#include "persistence/Statistics.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "support/FakeGameLibrary.h"
#include "support/Harness.h"

namespace qb {
namespace {

using platform::Log::Capture;
namespace Prefs = platform::Prefs;
namespace DataFolder = platform::DataFolder;
using testing::Harness;

// Catalogue numbers of the schemes these tests use.
constexpr int kAbsfull = 0, kDpad4 = 8, kLr1 = 27, kNone = 31, kLast = 41;

// Each test starts with record number 3 under the SKU "glim". The two orientations prefer
// different schemes, index 2 for landscape and 1 for portrait, so a result shows which preference
// was used.
class Zelk2DGameTest : public ::testing::Test {
 protected:
  Zelk2DGameTest() : game(3) {
    game.appname = "GLIM";
    game.appsku = "glim";
    game.preferred_control_scheme_landscape = "lr1";
    game.preferred_control_scheme_portrait = "dpad4";
  }
  // Lists the block files really present on disk, whatever the record believes. The directory
  // order is unspecified, so sort the names before comparing them with a list.
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(harness.dataDir()))
      if (entry.path().filename().string().starts_with("appprefs_datablock_"))
        names.push_back(entry.path().filename().string());
    return names;
  }

  // Must stay declared above game: members are built in this order, and the record takes its
  // default zoom from the device class when it is constructed.
  Harness harness;  // 1280 x 720: landscape, device class pc
  Zelk2DGame game;
};

TEST_F(Zelk2DGameTest, StepRateReadsThirtyOutsideFiveToTwentyNine) {
  // The pairs sit on both sides of each limit: 4 and 5, then 29 and 30. Zero and negative numbers
  // read as 30 too.
  const std::pair<int, int> cases[] = {{0, 30}, {4, 30}, {5, 5}, {29, 29}, {30, 30}, {45, 30}, {-3, 30}};
  for (auto [stored, read] : cases) {
    game.set_fps(stored);
    EXPECT_EQ(game.fps(), read) << stored;
  }
}

TEST_F(Zelk2DGameTest, SchemeNumberDefaultsToThePreferredSchemeClampsAndWraps) {
  EXPECT_EQ(game.ControlSchemeKey(), "ControlSchemeNo_landscape_glim");
  EXPECT_EQ(game.CurrentControlSchemeNo(), kLr1);  // the landscape preference
  Prefs::SetInt(game.ControlSchemeKey(), 99);
  EXPECT_EQ(game.CurrentControlSchemeNo(), kLast);
  Prefs::SetInt(game.ControlSchemeKey(), -5);
  EXPECT_EQ(game.CurrentControlSchemeNo(), 0);
  game.SetCurrentControlSchemeNo(-1);
  EXPECT_EQ(Prefs::GetInt(game.ControlSchemeKey(), -9), kLast);
  game.SetCurrentControlSchemeNo(kLast + 1);
  EXPECT_EQ(Prefs::GetInt(game.ControlSchemeKey(), -9), 0);
  game.SetCurrentControlSchemeNo(kDpad4);
  EXPECT_EQ(game.CurrentControlSchemeNo(), kDpad4);

  harness.Resize(720, 1280);  // portrait has a key and a preference of its own
  EXPECT_EQ(game.ControlSchemeKey(), "ControlSchemeNo_portrait_glim");
  EXPECT_EQ(game.preferred_control_scheme(), "dpad4");
  EXPECT_EQ(game.CurrentControlSchemeNo(), kDpad4);
  game.preferred_control_scheme_portrait = "";  // a game that names no scheme gets legacy
  EXPECT_EQ(game.CurrentControlSchemeNo(), 25);
}

TEST_F(Zelk2DGameTest, SouthpawReadsFalseUnderASchemeThatCannotSwap) {
  EXPECT_EQ(game.SouthpawKey(), "SouthpawPrefsString_landscape_glim");
  Prefs::SetInt(game.SouthpawKey(), 1);
  game.SetCurrentControlSchemeNo(kAbsfull);
  EXPECT_FALSE(game.CanSouthPaw());
  EXPECT_FALSE(game.SouthPaw());
  game.SetCurrentControlSchemeNo(kNone);
  EXPECT_FALSE(game.SouthPaw());
  game.SetCurrentControlSchemeNo(kDpad4);
  EXPECT_TRUE(game.CanSouthPaw());
  EXPECT_TRUE(game.SouthPaw());
  game.ToggleSouthpaw();
  EXPECT_EQ(Prefs::GetInt(game.SouthpawKey(), -1), 0);
  game.ToggleSouthpaw();
  EXPECT_TRUE(game.SouthPaw());
}

TEST_F(Zelk2DGameTest, ZoomAndCameraFollowingAreKeyedBySku) {
  EXPECT_EQ(game.preferred_zoom_level, 0);  // a PC is a monitor device
  // With nothing stored, the zoom size follows this field. Once SetLandscapeZoomSize has saved 1,
  // the saved value wins over the 3.
  game.preferred_zoom_level = 3;
  EXPECT_EQ(game.LandscapeZoomSize(), 3);
  game.SetLandscapeZoomSize(1);
  EXPECT_EQ(Prefs::GetInt("landscape_zoom_size_key3:glim", -1), 1);
  EXPECT_TRUE(game.EnableCameraFollowing());
  game.SetEnableCameraFollowing(false);
  EXPECT_EQ(Prefs::GetInt("enable_camera_following_key:glim", -1), 0);

  Zelk2DGame again(3);  // a record made by a later build reads the same settings
  again.appsku = "glim";
  // The new record's own default is 0, so the 1 can only come from the preference shared by SKU.
  EXPECT_EQ(again.LandscapeZoomSize(), 1);
  EXPECT_FALSE(again.EnableCameraFollowing());
}

// A plain TEST, because the fixture's harness is fixed to a PC and this case needs a touch device
// in place before the record is built.
TEST(Zelk2DGameZoom, TouchDevicesDefaultToZoomStepTwo) {
  Harness harness({.device = "touch", .platform = platform::PlatformKind::Android});
  EXPECT_EQ(Zelk2DGame::DEFAULT_LANDSCAPE_ZOOM_LEVEL(), 2);
  EXPECT_EQ(Zelk2DGame(0).preferred_zoom_level, 2);
}

TEST_F(Zelk2DGameTest, DataBlockIsKeptInItsFileAndDescribedByByteCount) {
  {
    Capture capture;  // a missing file, as on a game's first start: noted as info, and the block is absent
    EXPECT_FALSE(game.GetDataBlock());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, platform::LogLevel::Info);
    EXPECT_EQ(capture.Lines()[0].text, "GAME: no data block file 'appprefs_datablock_glim.txt'");
  }
  game.SetDataBlock("BaPp");
  EXPECT_EQ(DataFolder::ReadAllText("appprefs_datablock_glim.txt"), "BaPp");
  EXPECT_EQ(game.GetDataBlock(), "BaPp");
  EXPECT_EQ(game.readabledb(), "Datastore size: 2");
  DataFolder::WriteAllText("appprefs_datablock_glim.txt", "AaAaAa");
  EXPECT_EQ(game.readabledb(), "Datastore size: 2");  // cached until the next SetDataBlock
  game.SetDataBlock("");
  EXPECT_EQ(game.GetDataBlock(), "");  // an empty file is a block, though it describes as none
  EXPECT_EQ(game.readabledb(), "Datastore: None");
}

// What a damaged or planted block file can be. Each is refused with one line, kept aside as it was (a link
// as a link), reads as absent, and the next write goes to a fresh file beside it.
TEST_F(Zelk2DGameTest, DamagedBlockFileIsKeptAsideAndReadsAsAbsent) {
  namespace fs = std::filesystem;
  const std::string path = harness.dataDir() + "/appprefs_datablock_glim.txt";
  auto write = [&](const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* line;
  };
  const Case cases[] = {
      {"link to a system file", [&] { fs::create_symlink("/etc/passwd", path); }, "is a symbolic link"},
      {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }, "is a symbolic link"},
      {"FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "is a FIFO"},
      {"folder", [&] { fs::create_directory(path); }, "is a folder"},
      {"too large", [&] { write(std::string(DataFolder::kMaxReadBytes + 2, 'A')); }, "more than the"},
      {"binary", [&] { write(std::string("\x7f" "ELF\0\x01\xff\xfe", 8)); }, "is not a letter-coded block (character 1"},
      {"letters out of place", [&] { write("BaPpaB"); }, "is not a letter-coded block (character 5"},
      {"odd length", [&] { write("BaPpB"); }, "has an odd length (5 characters)"},
      {"empty", [&] { write(""); }, "is empty"},
  };
  game.datablocksize = 47;  // announced by the game, so an empty file is not its block
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    Capture capture;
    EXPECT_FALSE(game.GetDataBlock());
    ASSERT_EQ(capture.Lines().size(), 1u);
    const std::string& line = capture.Lines()[0].text;
    EXPECT_TRUE(line.starts_with("GAME: data block file 'appprefs_datablock_glim.txt' ")) << line;
    EXPECT_NE(line.find(c.line), std::string::npos) << line;
    EXPECT_NE(line.find("; kept as 'appprefs_datablock_glim.txt.damaged-"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    game.SetDataBlock("PpPp");
    EXPECT_EQ(game.GetDataBlock(), "PpPp");
    std::vector<std::string> files = DataFiles();
    EXPECT_EQ(files.size(), 2u) << "the fresh block and the damaged one beside it";
    for (const auto& name : files)
      if (name != "appprefs_datablock_glim.txt") fs::remove_all(harness.dataDir() + "/" + name);
    fs::remove(path);
  }
  fs::create_symlink("/etc/passwd", path);
  game.GetDataBlock();
  for (const auto& name : DataFiles()) EXPECT_TRUE(fs::is_symlink(harness.dataDir() + "/" + name)) << "moved as a link";
}

TEST_F(Zelk2DGameTest, AnEmptyFileIsTheBlockOfAGameThatAnnouncedNone) {
  game.SetDataBlock("");
  Capture capture;
  EXPECT_EQ(game.GetDataBlock(), "");
  EXPECT_TRUE(capture.Lines().empty());
}

// GETDATA is asked each time; the file is written only when the answer differs from the last block read or
// written, so a steady block costs no disk writes.
TEST_F(Zelk2DGameTest, SaveDataBlockNowWritesOnlyAChangedBlock) {
  testing::FakeGameLibrary fake;
  fake.Answer(D1OP1::GETDATA, "BaPp");
  DataFolder::WriteAllText("appprefs_datablock_glim.txt", "BaPp");
  ASSERT_EQ(game.GetDataBlock(), "BaPp");
  EXPECT_FALSE(game.SaveDataBlockNow());
  fake.Answer(D1OP1::GETDATA, "BbPp");
  EXPECT_TRUE(game.SaveDataBlockNow());
  EXPECT_EQ(DataFolder::ReadAllText("appprefs_datablock_glim.txt"), "BbPp");
  DataFolder::WriteAllText("appprefs_datablock_glim.txt", "changed behind our back");
  EXPECT_FALSE(game.SaveDataBlockNow());
  EXPECT_EQ(fake.CountOf(D1OP1::GETDATA), 3);
}

// A block whose write failed is not taken for written: a game over or the end of play writes it once the disk
// takes it, while the once-a-second save leaves it until it changes.
TEST_F(Zelk2DGameTest, ABlockWhoseWriteFailedIsWrittenByTheNextSaveNow) {
  testing::FakeGameLibrary fake;
  fake.Answer(D1OP1::GETDATA, "BbPp");
  const std::string path = harness.dataDir() + "/appprefs_datablock_glim.txt";
  std::filesystem::create_directory(path);  // the rename over it fails, as the write on a full disk does
  Capture capture;
  EXPECT_TRUE(game.SaveDataBlockNow());
  EXPECT_TRUE(capture.Contains("GAME: could not write the data block file"));
  std::filesystem::remove(path);
  EXPECT_FALSE(game.SaveChangedDataBlock());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(game.SaveDataBlockNow());
  EXPECT_EQ(DataFolder::ReadAllText("appprefs_datablock_glim.txt"), "BbPp");
  EXPECT_FALSE(game.SaveDataBlockNow()) << "on disk now";
}

TEST_F(Zelk2DGameTest, OldPreferencesEntryMovesIntoTheFileOnFirstRead) {
  Prefs::SetString("appprefs_datablock_glim", "BaPp");
  Capture capture;
  EXPECT_EQ(game.GetDataBlock(), "BaPp");
  EXPECT_TRUE(capture.Contains("GetDataBlock(): upgrading from Prefbank to file..."));
  // The move also deletes the old entry, so the file is left as the only copy.
  EXPECT_FALSE(Prefs::HasKey("appprefs_datablock_glim"));
  EXPECT_EQ(DataFolder::ReadAllText("appprefs_datablock_glim.txt"), "BaPp");
  // Clearing the capture lets the last check look at the second read alone.
  capture.Clear();
  EXPECT_EQ(game.GetDataBlock(), "BaPp");  // from the file now
  EXPECT_FALSE(capture.Contains("upgrading"));
}

TEST_F(Zelk2DGameTest, FileWinsOverAnOldPreferencesEntry) {
  game.SetDataBlock("Pp");
  Prefs::SetString("appprefs_datablock_glim", "Aa");
  EXPECT_EQ(game.GetDataBlock(), "Pp");
  // The entry stays because the upgrade runs only when there is no file to read.
  EXPECT_TRUE(Prefs::HasKey("appprefs_datablock_glim"));
}

TEST_F(Zelk2DGameTest, SkuThatWouldNameAnythingButAPlainFileIsRefused) {
  // The list covers parent steps, both kinds of slash and control characters, any of which could
  // lead the name out of the folder or garble it.
  for (const char* sku : {"../glim", "a/b", "..", "a\\b", "x\ny", "\x7f"}) {
    game.appsku = sku;
    // An old entry is planted under each name so that the upgrade path is put to the test too: it
    // must not write a file either.
    Prefs::SetString(std::string("appprefs_datablock_") + sku, "BaPp");
    Capture capture;
    game.SetDataBlock("Pp");
    EXPECT_FALSE(game.GetDataBlock()) << sku;
    // At least two messages are expected, one from the write and one from the read.
    EXPECT_GE(capture.Count("cannot name a data block file"), 2) << sku;
    // The SKU "x\ny" holds a line break, and printing it raw would split one log message into two.
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
  }
  EXPECT_TRUE(DataFiles().empty());
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(harness.dataDir()).parent_path() / "appprefs_datablock_.txt"));
}

TEST_F(Zelk2DGameTest, WithoutASkuThereIsNoBlock) {
  game.appsku = "";
  game.SetDataBlock("Pp");
  EXPECT_FALSE(game.GetDataBlock());
  EXPECT_TRUE(DataFiles().empty());
}

TEST_F(Zelk2DGameTest, DetailsAndStatisticsTexts) {
  game.controls_required = "LR1";
  // The bool does not affect the details text: both keys are listed, though only the first has it
  // set.
  game.cheatKeys = std::vector<CheatKey>{{'L', "Extra life", true}, {'W', "Skip wave", false}};
  game.SetDataBlock("BaPpAa");
  EXPECT_EQ(game.appdetailtext(),
            "Game details:\n\nGLIM\n  SKU:glim (#3)\n\nControls Required:\n  LR1\nPreferred Controls:\n  lr1\n"
            "Cheat Keys:\n  L: Extra life\n  W: Skip wave\nDatastore size: 3");
  // A record with no name, controls or cheat keys leaves the name line blank and drops those
  // sections entirely.
  Zelk2DGame bare(0);
  bare.appsku = "bare";
  Capture capture;  // no file yet: the failed read is logged
  EXPECT_EQ(bare.appdetailtext(), "Game details:\n\n\n  SKU:bare (#0)\n\nDatastore: None");

  Statistics::TallySingleLaunch("glim");
  Statistics::TallySingleLaunch("glim");
  Statistics::TallySingleGameStart("glim");
  Statistics::TallySecondsPlayed("glim", 299.9f);
  // The counts are launches, then starts. Seconds are cut, not rounded, so 299.9 shows as 299s;
  // one more second makes 300.9, which is shown in whole minutes as 5m.
  EXPECT_EQ(game.statistics1(), "Stats:\n2/1\n299s");
  Statistics::TallySecondsPlayed("glim", 1.0f);
  EXPECT_EQ(game.statistics1(), "Stats:\n2/1\n5m");
  EXPECT_EQ(game.ToString(), "[Zelk2DGame: gameno=3, name=GLIM, sku=glim");
}

TEST_F(Zelk2DGameTest, StartAndGameOverCountsGoToTheStatisticsOfTheSku) {
  game.IncrementGameStart();
  game.IncrementGameStart();
  game.IncrementGameOver();
  EXPECT_EQ(Prefs::GetInt("Statistics-glim-NumPlays", 0), 2);
  EXPECT_EQ(Prefs::GetInt("Statistics-glim-NumGameOvers", 0), 1);
  EXPECT_EQ(game.GetNumGameStarts(), 2);
  EXPECT_EQ(game.GetNumGameOvers(), 1);
}

TEST_F(Zelk2DGameTest, AggregatedStatisticsListLaunchedGamesMostPlayedFirst) {
  auto make = [](const char* sku) {
    auto g = std::make_shared<Zelk2DGame>(0);
    g->appsku = sku;
    return g;
  };
  dispatcher1::UseGamesForTests({make("a"), make("b"), make("c")});
  Statistics::TallySingleLaunch("a");
  Statistics::TallySecondsPlayed("a", 2.3f);
  Statistics::TallySingleLaunch("b");
  Statistics::TallySingleLaunch("b");
  Statistics::TallySingleGameStart("b");
  Statistics::TallySingleGameOver("b");
  Statistics::TallySecondsPlayed("b", 90.0f);
  Statistics::TallySecondsPlayed("c", 500.0f);  // never launched: left out
  // Slashes separate the records and commas the fields, with playtime to one decimal. Game b leads
  // with 90.0 seconds against 2.3, although a was added first.
  EXPECT_EQ(Zelk2DGame::AggregatedAppStatistics(),
            "sku,launches,starts,gameovers,playtime/b:2,1,1,90.0/a:1,0,0,2.3");
  // Takes the three records out of the shared game list. With no games the result is empty,
  // without even the header.
  dispatcher1::UseGamesForTests({});
  EXPECT_EQ(Zelk2DGame::AggregatedAppStatistics(), "");
}

TEST_F(Zelk2DGameTest, OwnPaletteReplacesTheDefaultForThisRecordOnly) {
  Zelk2DGame other(1);
  EXPECT_EQ(game.current_palette(), dpe_palette::color_data);
  Palette own = dpe_palette::color_data;
  own[15] = {9, 9, 9, 255};
  game.set_current_palette(own);
  EXPECT_EQ(game.current_palette()[15], (platform::Color32{9, 9, 9, 255}));
  EXPECT_EQ(other.current_palette(), dpe_palette::color_data);
  EXPECT_EQ(dpe_palette::color_data[15], (platform::Color32{0xFF, 0xFF, 0xFF, 255}));
}

}  // namespace
}  // namespace qb
