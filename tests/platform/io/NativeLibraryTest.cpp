// NativeLibraryTest.cpp -- loading the game library: the real file, a missing file, a library without the entry points.
#include "platform/io/NativeLibrary.h"

#include <gtest/gtest.h>

#include "platform/io/LaunchOptions.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::platform {
namespace {

// Drives the static NativeLibrary interface through good and failed loads, the choice of path, and
// calls made with nothing or only stubs behind them. The loaded library, the explicit path and the
// current launch options outlive a single test, so the fixture resets them around each one and the
// tests can run in any order. Tests that expect a complaint hold a Log::Capture while they provoke
// it.
class NativeLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStaticStateForTests(); }
  void TearDown() override { ResetStaticStateForTests(); }
};

TEST_F(NativeLibraryTest, LoadsTheBuiltLibraryAndItsFourEntryPoints) {
  ASSERT_TRUE(NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << NativeLibrary::Error();
  EXPECT_TRUE(NativeLibrary::IsLoaded());
  EXPECT_EQ(NativeLibrary::LoadedPath(), QB_DOZADUD_PATH);
  EXPECT_EQ(NativeLibrary::Error(), "");
  EXPECT_NE(NativeLibrary::CallEntrypoint1(1, 25), nullptr);
}

TEST_F(NativeLibraryTest, MissingFileGivesAClearErrorAndNothingLoaded) {
  Log::Capture capture;
  const std::string path = "/nonexistent/dir/libdozadud.so";
  EXPECT_FALSE(NativeLibrary::LoadFrom(path));
  EXPECT_FALSE(NativeLibrary::IsLoaded());
  EXPECT_NE(NativeLibrary::Error().find("could not be loaded"), std::string::npos) << NativeLibrary::Error();
  EXPECT_NE(NativeLibrary::Error().find(path), std::string::npos) << NativeLibrary::Error();
  EXPECT_TRUE(capture.Contains(path));
}

TEST_F(NativeLibraryTest, LibraryWithoutTheEntryPointsNamesTheMissingSymbol) {
  Log::Capture capture;
  // The C maths library opens without trouble, so the failure has to come from the symbol lookup
  // and not from opening the file. The bare name leaves finding it to the dynamic loader.
  EXPECT_FALSE(NativeLibrary::LoadFrom("libm.so.6"));
  EXPECT_FALSE(NativeLibrary::IsLoaded());
  EXPECT_NE(NativeLibrary::Error().find("lacks the entry point 'dispatcher1_entrypoint1'"), std::string::npos)
      << NativeLibrary::Error();
}

TEST_F(NativeLibraryTest, FailedLoadDropsThePreviousLibrary) {
  ASSERT_TRUE(NativeLibrary::LoadFrom(QB_DOZADUD_PATH));
  Log::Capture capture;
  // A failed load does not fall back to the library loaded before it: both the loaded state and
  // the path are cleared.
  EXPECT_FALSE(NativeLibrary::LoadFrom("libm.so.6"));
  EXPECT_FALSE(NativeLibrary::IsLoaded());
  EXPECT_EQ(NativeLibrary::LoadedPath(), "");
}

TEST_F(NativeLibraryTest, ExplicitPathIsTheOnlyCandidate) {
  Log::Capture capture;
  NativeLibrary::SetExplicitPath("/nonexistent/libdozadud.so");
  // The default search would find the built library next to this test binary; the explicit path must win.
  EXPECT_FALSE(NativeLibrary::Load());
  // A second explicit path replaces the first, and the failed Load before it does not block
  // another try.
  NativeLibrary::SetExplicitPath(QB_DOZADUD_PATH);
  EXPECT_TRUE(NativeLibrary::Load()) << NativeLibrary::Error();
}

TEST_F(NativeLibraryTest, LibraryFlagIsTheOnlyCandidate) {
  Log::Capture capture;
  // Written straight into the process-wide options, as if the flag had been parsed. Unless the
  // fixture reset it, the default search test would be sent to this path too.
  LaunchOptions::Current().libraryPath = "/nonexistent/from-flag/libdozadud.so";
  EXPECT_FALSE(NativeLibrary::Load());
  EXPECT_NE(NativeLibrary::Error().find("from-flag"), std::string::npos) << NativeLibrary::Error();
}

TEST_F(NativeLibraryTest, DefaultSearchFindsTheLibraryNextToTheExecutable) {
  EXPECT_TRUE(NativeLibrary::Load()) << NativeLibrary::Error();
}

TEST_F(NativeLibraryTest, CallsWithNothingLoadedAnswerNeutrallyAndLogOnce) {
  Log::Capture capture;
  EXPECT_STREQ(NativeLibrary::CallEntrypoint1(24, 0), "");
  EXPECT_STREQ(NativeLibrary::CallEntrypoint2(1001, "1006"), "");
  EXPECT_EQ(NativeLibrary::CallGetKpWorkBuf(), nullptr);
  // A recognisable value, so that a write to the pixel would show. Without a library the render
  // call has to leave the buffer alone.
  unsigned int pixel = 0x12345678u;
  NativeLibrary::CallRenderColor(&pixel, 1, 0);
  EXPECT_EQ(pixel, 0x12345678u);
  // Four calls were made with nothing loaded, yet the complaint appears once, which keeps calls
  // repeated every frame from flooding the log.
  EXPECT_EQ(capture.Count("no game library loaded"), 1);
}

// Stubs with the signatures of the four entry points, listed in the order InstallForTests takes
// them. The three that return something answer null.
const char* NullAnswer(int, int) { return nullptr; }
const char* NullAnswer2(int, const char*) { return nullptr; }
unsigned char* NoBuffer() { return nullptr; }
void NoRender(unsigned int*, int, int) {}

TEST_F(NativeLibraryTest, NullAnswersFromTheLibraryBecomeTheEmptyString) {
  NativeLibrary::InstallForTests({&NullAnswer, &NullAnswer2, &NoBuffer, &NoRender});
  Log::Capture capture;
  EXPECT_STREQ(NativeLibrary::CallEntrypoint1(7, 0), "");
  EXPECT_STREQ(NativeLibrary::CallEntrypoint2(1004, "a=b"), "");
  // Both string entry points answered null, but only the first occurrence is logged.
  EXPECT_EQ(capture.Count("answered null"), 1);
}

TEST_F(NativeLibraryTest, IncompleteTestInstallationIsRefused) {
  Log::Capture capture;
  // One null pointer is enough to refuse the whole set; a partly filled one would leave a call
  // going through a null function pointer.
  NativeLibrary::InstallForTests({&NullAnswer, nullptr, &NoBuffer, &NoRender});
  EXPECT_FALSE(NativeLibrary::IsLoaded());
  EXPECT_STREQ(NativeLibrary::CallEntrypoint1(7, 0), "");
}

}  // namespace
}  // namespace qb::platform
