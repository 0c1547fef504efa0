// KeptRoundTest.cpp -- the kept round's file: written while a round is under way and erased once none is, read
// back at the next start up to the journal's cap, and a damaged or foreign one kept aside with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "bridge/KeptRound.h"
#include "bridge/PlayState.h"
#include "bridge/RunJournal.h"
#include "bridge/dispatcher1.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "support/Harness.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using platform::Log::Capture;

class KeptRoundTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return harness.dataDir() + "/" + name; }
  // A recording of steps whose arguments change every step, as the shell records a session.
  static void Record(const std::string& sku, const std::string& build, int steps) {
    // Begin starts a new journal, so anything recorded earlier must be encoded first if it is
    // still needed. The build and sku are parameters so that a journal from a foreign library or
    // game can be made as well.
    RunJournal::Begin({.libraryBuild = build, .shellVersion = "1", .device = "pc", .width = 320, .height = 240, .sku = sku});
    RunJournal::RecordCall2(int(D1OP2::TESTING1), "test1 is testing...");
    // The step count is an upper limit: recording stops as soon as the journal is full.
    for (int i = 0; i < steps && !RunJournal::Full(); ++i) {
      // The modulo keeps the product within int: at most 99999 × 7919 = 791,892,081. With ten
      // million steps the plain product would overflow.
      RunJournal::RecordCall1(int(D1OP1::HARDKEYS), (i % 100000) * 7919);
      RunJournal::RecordCall1(int(D1OP1::ONEFRAME), 0);
    }
  }
  // Files beside the kept one that it was moved aside to.
  int KeptAside(const std::string& name) const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(harness.dataDir()))
      n += entry.path().filename().string().starts_with(name + ".damaged-");
    return n;
  }

  testing::Harness harness;
};

TEST_F(KeptRoundTest, IsWrittenWhileARoundIsUnderWayAndErasedOnceNoneIs) {
  const std::string file = PathOf(KeptRound::FileName("glim"));
  // Nothing has been kept yet, so there is no round to resume, and the missing file is not an
  // error.
  EXPECT_FALSE(KeptRound::Start("glim"));
  Record("glim", RunJournal::LibraryBuild(), 40);
  PlayState::playing = true;
  // Tick adds up the time it is given: half a second writes nothing, and the second half completes
  // the interval.
  KeptRound::Tick(0.5f);
  EXPECT_FALSE(fs::exists(file)) << "written before a second went by";
  KeptRound::Tick(0.5f);
  std::string bytes;
  ASSERT_TRUE(platform::DataFolder::ReadAllText(KeptRound::FileName("glim"), bytes));
  // The file is the encoded journal byte for byte, with nothing added around it.
  EXPECT_EQ(bytes, RunJournal::Encoded());

  PlayState::playing = false;  // the round ended without a game over (the game went back to its title)
  KeptRound::Tick(1);
  EXPECT_FALSE(fs::exists(file));

  PlayState::playing = true;
  KeptRound::Tick(1);
  ASSERT_TRUE(fs::exists(file));
  // Clear removes the file at once, without waiting for a Tick, but does not switch keeping off.
  // As play is still marked as under way, the next full second writes it again.
  KeptRound::Clear();  // a game over
  EXPECT_FALSE(fs::exists(file));
  KeptRound::Tick(1);
  EXPECT_TRUE(fs::exists(file)) << "the next round of the session is kept again";
  KeptRound::KeepNow();
  EXPECT_TRUE(KeptRound::Start("glim")) << "kept when play ended";
}

TEST_F(KeptRoundTest, AJournalAtItsCapIsKeptAndReadBack) {
  EXPECT_FALSE(KeptRound::Start("glim"));
  Capture capture;
  // Ten million steps only have to be more than the cap allows; the assertion on Full below proves
  // that the cap ended the recording.
  Record("glim", RunJournal::LibraryBuild(), 10'000'000);
  ASSERT_TRUE(RunJournal::Full());
  EXPECT_TRUE(capture.Contains("reached its cap"));
  const std::string atCap = RunJournal::Encoded();
  // The encoded form of a full journal is larger than kMaxBytes, so a reader that took that figure
  // as its size limit would turn away a file the game itself had written.
  ASSERT_GT(atCap.size(), RunJournal::kMaxBytes);
  ASSERT_TRUE(platform::DataFolder::WriteAllText(KeptRound::FileName("glim"), atCap));
  // Ends the recording in memory, so the journal that Start returns has to come from the file.
  RunJournal::End();
  const auto journal = KeptRound::Start("glim");
  ASSERT_TRUE(journal) << (capture.Lines().empty() ? "" : capture.Lines().back().text);
  RunJournal::Continue(*journal);
  EXPECT_EQ(RunJournal::Encoded(), atCap) << "recording goes on from the journal as it was";
}

TEST_F(KeptRoundTest, ADamagedOrForeignRoundIsKeptAsideWithItsReason) {
  Record("glim", RunJournal::LibraryBuild(), 20);
  // Taken as a copy before the cases run, because two of them record anew and replace the current
  // journal.
  const std::string good = RunJournal::Encoded();
  struct Case {
    const char* name;
    std::function<std::string()> make;
    const char* reason;
  };
  // The first two cases break the content and must fall at the checksum. The other two are whole
  // journals, so they pass it and are refused for their build or game. Each is made only when its
  // turn comes.
  const Case cases[] = {
      {"a flipped byte", [&] { std::string b = good; b[b.size() / 2] ^= 0x10; return b; }, "checksum"},
      {"cut short", [&] { return good.substr(0, good.size() / 2); }, "checksum"},
      {"another library build", [] { Record("glim", "0123456789abcdef", 20); return RunJournal::Encoded(); },
       "library build 0123456789abcdef"},
      {"another game", [] { Record("brov", RunJournal::LibraryBuild(), 20); return RunJournal::Encoded(); },
       "a run of brov, not of glim"},
  };
  const std::string name = KeptRound::FileName("glim");
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::DataFolder::WriteAllText(name, c.make())) << c.name;
    // Files moved aside by earlier cases stay in the folder, so each case is measured against the
    // count before it.
    const int asideBefore = KeptAside(name);
    // Opened after the case's file was made, so that messages from recording do not count towards
    // the single line expected.
    Capture capture;
    EXPECT_FALSE(KeptRound::Start("glim")) << c.name;
    ASSERT_EQ(capture.Lines().size(), 1u) << c.name;
    EXPECT_NE(capture.Lines()[0].text.find(c.reason), std::string::npos) << c.name << ": " << capture.Lines()[0].text;
    EXPECT_NE(capture.Lines()[0].text.find("starts afresh"), std::string::npos) << capture.Lines()[0].text;
    // The bad file must leave its place, or the next start would meet and report it again.
    EXPECT_FALSE(fs::exists(PathOf(name))) << c.name;
    EXPECT_EQ(KeptAside(name), asideBefore + 1) << c.name << ": kept aside, not deleted";
  }
}

}  // namespace
}  // namespace qb
