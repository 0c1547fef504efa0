// CatalogueTest.cpp -- the catalogue built by dispatcher1: metadata and resolution parsing, the build's
// log, version failures, late reveal, sorting and the current game; with the scripted fake and the real library.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "persistence/SETTINGS.h"
#include "persistence/Statistics.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/io/Prefs.h"
#include "platform/scene/QuitSignals.h"
#include "platform/scene/Time.h"
#include "support/FakeGameLibrary.h"
#include "support/Harness.h"

namespace qb {
namespace {

using platform::Log::Capture;
using testing::FakeGameLibrary;
using testing::Harness;

// Keeps the order of the lines but drops their level, so a test that compares the result pins the
// whole log line by line; one that needs the level must read Lines() itself.
std::vector<std::string> Texts(const Capture& capture) {
  std::vector<std::string> texts;
  for (const auto& line : capture.Lines()) texts.push_back(line.text);
  return texts;
}

// Names come out in list order, so a comparison against them checks sorting as well as membership.
std::vector<std::string> Names(const dispatcher1::GameList& games) {
  std::vector<std::string> names;
  for (const auto& g : games) names.push_back(g->appname);
  return names;
}

// Scripts the fake as a library of games: each SETGAMENO switches the metadata, resolution and data answers.
struct FakeGame {
  // The whole answer to GETAPPNAME: despite the opcode's name it carries every metadata item,
  // separated by semicolons.
  std::string metadata;
  // Valid by default, so a test that gives only metadata does not collect resolution errors in its
  // log.
  std::string resolutions = "res:160x144";
  // Two characters count as one unit of data block size: "AbAc" is logged as 2, "Ap" as 1 and the
  // empty default as 0.
  std::string data = "";
};

// Fixture for tests that need one engine and one fake library. Tests that need a fresh catalogue
// for each of several answers use plain TEST and construct both inside their loop.
class CatalogueTest : public ::testing::Test {
 protected:
  // Call this before anything asks for the catalogue, because the first request builds it from
  // whatever the fake answers at that moment. The game count follows from the list, so the two
  // cannot disagree.
  void UseLibrary(std::vector<FakeGame> games) {
    games_ = std::move(games);
    fake.Answer(D1OP1::GETVERSION, "ver:fake 1");
    fake.Answer(D1OP2::GETVERSION, "ver:fake 1");
    fake.Answer(D1OP1::GETMAXGAMES, "max:" + std::to_string(games_.size()));
    // The per-game queries carry no game number of their own, so the fake has to remember the
    // selection as the library does: SETGAMENO replaces the three answers, and the queries after
    // it read them. Other calls pass through without effect.
    fake.onCall = [this](const FakeGameLibrary::Call& call) {
      if (call.entry != FakeGameLibrary::Entry::Entrypoint1 || call.opcode != static_cast<int>(D1OP1::SETGAMENO)) return;
      // at() throws on an index outside the list; a negative number turns into a huge size_t and
      // throws too, so a build that asks for too many games fails loudly.
      const FakeGame& g = games_.at(static_cast<size_t>(call.intArg));
      fake.Answer(D1OP1::GETAPPNAME, g.metadata);
      fake.Answer(D1OP1::GETRESOLUTIONS, g.resolutions);
      fake.Answer(D1OP1::GETDATA, g.data);
    };
  }

  // Name and sku are the same string, so a test can tally launches by sku and compare lists by
  // name with one set of labels. The game has no resolutions until a test adds them.
  static std::shared_ptr<Zelk2DGame> Game(const std::string& name, int lateReveal = 0) {
    auto g = std::make_shared<Zelk2DGame>(0);
    g->appname = name;
    g->appsku = name;
    g->late_reveal = lateReveal;
    return g;
  }

  Harness harness;  // first: it resets static state, which would unload the fake
  FakeGameLibrary fake;
  std::vector<FakeGame> games_;
};

// Table of metadata lines, each with a check of the fields it should leave behind. The ASSERTs sit
// inside lambdas, so a failed one ends only that case's check and the later cases still run.
TEST_F(CatalogueTest, MetadataItemsSetTheirFields) {
  harness.Resize(1080, 1920);  // tall enough for the pad schemes' big forms
  struct Case {
    const char* line;
    std::function<void(const Zelk2DGame&)> check;
  };
  const Case cases[] = {
      {"app:Glim;sku:glim;contreq:LR1;xyz:ignored", [](const Zelk2DGame& g) {
         EXPECT_EQ(g.appname, "Glim");
         EXPECT_EQ(g.appsku, "glim");
         EXPECT_EQ(g.controls_required, "LR1");
       }},
      {"contreq:", [](const Zelk2DGame& g) {  // needing no controls is an answer, not a missing field
         EXPECT_EQ(g.controls_required, "");
       }},
      {"prefscheme:dpad", [](const Zelk2DGame& g) {
         // One name without a comma serves both orientations; the next case shows a comma
         // splitting them, portrait first.
         EXPECT_EQ(g.preferred_control_scheme_portrait, "dpad");
         EXPECT_EQ(g.preferred_control_scheme_landscape, "dpad");
       }},
      {"prefscheme:a,b", [](const Zelk2DGame& g) {
         EXPECT_EQ(g.preferred_control_scheme_portrait, "a");
         EXPECT_EQ(g.preferred_control_scheme_landscape, "b");
       }},
      {"prefscheme:dpad4+1,dpad4+1", [](const Zelk2DGame& g) {  // only the portrait name is remapped
         EXPECT_EQ(g.preferred_control_scheme_portrait, "dpad4big+2");
         EXPECT_EQ(g.preferred_control_scheme_landscape, "dpad4+1");
       }},
      {"cheatkeys:L+Extra life,R-Refill", [](const Zelk2DGame& g) {
         // An entry is a key letter, a flag and a description. The flag '+' means that play
         // restarts and '-' that it does not, so "L+Extra life" gives key L with restartPlay set.
         ASSERT_TRUE(g.cheatKeys);
         ASSERT_EQ(g.cheatKeys->size(), 2u);
         EXPECT_EQ((*g.cheatKeys)[0].key, 'L');
         EXPECT_EQ((*g.cheatKeys)[0].description, "Extra life");
         EXPECT_TRUE((*g.cheatKeys)[0].restartPlay);
         EXPECT_EQ((*g.cheatKeys)[1].key, 'R');
         EXPECT_EQ((*g.cheatKeys)[1].description, "Refill");
         EXPECT_FALSE((*g.cheatKeys)[1].restartPlay);
       }},
      {"cheatkeys:A+One;cheatkeys:B-Two,C", [](const Zelk2DGame& g) {  // cheats accumulate; no flag, no cheat
         ASSERT_TRUE(g.cheatKeys);
         ASSERT_EQ(g.cheatKeys->size(), 2u);
         EXPECT_EQ((*g.cheatKeys)[1].key, 'B');
       }},
      {"cheatkeys:", [](const Zelk2DGame& g) {  // an empty list is still a list
         ASSERT_TRUE(g.cheatKeys);
         EXPECT_TRUE(g.cheatKeys->empty());
       }},
      {"keywords:space,,shooter;keywords:retro", [](const Zelk2DGame& g) {
         // The empty entry between the two commas is dropped, and a second keywords item appends
         // to the first instead of replacing it.
         EXPECT_EQ(g.keywords, (std::vector<std::string>{"space", "shooter", "retro"}));
       }},
      {"app:First;app:Second;datablocksize:40;datablocksize:x", [](const Zelk2DGame& g) {
         EXPECT_EQ(g.appname, "Second");
         EXPECT_EQ(g.datablocksize, 40);  // a later item that does not parse changes nothing
       }},
      {"latereveal:2;preflandscapezoom:3", [](const Zelk2DGame& g) {
         EXPECT_EQ(g.late_reveal, 2);
         EXPECT_EQ(g.preferred_zoom_level, 3);
       }},
      {"latereveal:2;latereveal:soon;preflandscapezoom:big", [](const Zelk2DGame& g) {
         // Unlike datablocksize above, a latereveal that does not parse overwrites the earlier 2
         // with 0, and a bad zoom gives the default level. With no cheatkeys item the list stays
         // null, which differs from the empty list of "cheatkeys:".
         EXPECT_EQ(g.late_reveal, 0);
         EXPECT_EQ(g.preferred_zoom_level, Zelk2DGame::DEFAULT_LANDSCAPE_ZOOM_LEVEL());
         EXPECT_FALSE(g.cheatKeys);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Capture capture;
    // A new game for each case, since cheats and keywords accumulate and would otherwise leak from
    // one line into the next.
    Zelk2DGame game(0);
    dispatcher1::ParseMetadataLine(game, c.line);
    c.check(game);
  }
}

// Eight items give seven log lines: "latereveal:x" leaves no line, while the zoom line quotes the
// raw text 'big' although it is no number. Keywords are logged as one entry with a newline between
// them, not as one line each.
TEST_F(CatalogueTest, MetadataLogLinesUseTheirFixedTexts) {
  Capture capture;
  Zelk2DGame game(0);
  dispatcher1::ParseMetadataLine(
      game, "app:Glim;sku:glim;contreq:LR1;prefscheme:lr1;preflandscapezoom:big;latereveal:x;latereveal:1;keywords:a,b");
  EXPECT_EQ(Texts(capture), (std::vector<std::string>{"Parsed name as Glim", "Parsed sku as glim",
                                                      "Parsed contreq: as LR1", "Parsed prefscheme: as lr1",
                                                      "Parsed preflandscapezoom: as 'big'", "Parsed latereveal as 1",
                                                      "Parsed keywords as:a\nb"}));
}

TEST_F(CatalogueTest, ResolutionListSkipsItemsThatDoNotParse) {
  Zelk2DGame game(0);
  // The return value counts accepted items only. Of the six, "bad" has no numbers, "10x" lacks a
  // height, "x9" lacks a width and "size:" is the wrong prefix, which leaves 320x200 and 160x144
  // in their original order.
  EXPECT_EQ(dispatcher1::ParseResolutions(game, "res:320x200;res:bad;res:160x144;res:10x;size:5x5;res:x9"), 2);
  ASSERT_EQ(game.resolutions.size(), 2u);
  EXPECT_EQ(game.resolutions[0].x, 320);
  EXPECT_EQ(game.resolutions[0].y, 200);
  EXPECT_EQ(game.resolutions[1].x, 160);
  EXPECT_EQ(game.resolutions[1].y, 144);
}

// Lines act on the list in text order, and a disable removes a single occurrence: two enables and
// one disable of glim still leave one glim. That is why the same disable placed before the enable
// has no effect.
TEST_F(CatalogueTest, ConfigurationLinesEnableAndDisableOneOccurrenceEach) {
  struct Case {
    const char* text;
    std::vector<std::string> enabled;
  };
  // In the fourth case a second colon makes the line invalid, so glim is not enabled at all. In
  // the fifth, the leading space and the capitals stop two lines from matching, while the space
  // after the colon becomes part of the sku " zess".
  const Case cases[] = {
      {"enable:glim\nenable:glim\ndisable:glim", {"glim"}},
      {"enable:glim\ndisable:glim", {}},
      {"disable:glim\nenable:zess", {"zess"}},  // removing what is absent does nothing
      {"enable:glim:extra\nenable:zess", {"zess"}},
      {" enable:glim\nenable: zess\nENABLE:qrv\n\nenable", {" zess"}},  // nothing is trimmed
      {"enable:glim\r\nenable:zess\r\ndisable:glim\r\n", {"zess"}},     // but a CRLF line end is a line end
  };
  for (const auto& c : cases) {
    // The function edits the list it is given, so each case starts from an empty one.
    std::vector<std::string> list;
    ProductConfiguration::ProcessConfigFile(c.text, list);
    EXPECT_EQ(list, c.enabled) << c.text;
  }
}

// Order is what is tested here. If the stored text were applied before the shipped resources, its
// "disable:glim" would find nothing to remove and the shipped enable would then win.
TEST_F(CatalogueTest, StoredRemoteConfigurationAppliesAfterTheShippedResources) {
  ASSERT_TRUE(ProductConfiguration::CheckSKUEnabled("glim"));  // shipped for this desktop build
  EXPECT_FALSE(ProductConfiguration::CheckSKUEnabled("test"));
  SETTINGS::SaveNewRemoteConfig("disable:glim\nenable:test");
  EXPECT_FALSE(ProductConfiguration::CheckSKUEnabled("glim"));
  EXPECT_TRUE(ProductConfiguration::CheckSKUEnabled("test"));
  // The flag overrides the lists completely: even a sku that no configuration mentions counts as
  // enabled.
  ProductConfiguration::EnableAllApps = true;
  EXPECT_TRUE(ProductConfiguration::CheckSKUEnabled("glim"));
  EXPECT_TRUE(ProductConfiguration::CheckSKUEnabled("anything"));
}

// Pins the complete log of a normal build, the arguments sent with the version and platform
// queries, and the difference between the two lists: one holds every game read, the other only the
// enabled ones, sorted.
TEST_F(CatalogueTest, BuildLogsEachGameAndSortsTheEnabledOnesByName) {
  // The library order is deliberately not the name order, and the last sku is in no configuration,
  // so sorting and filtering both show in the result.
  UseLibrary({
      {"app:ZULU;sku:glim;contreq:LR1;prefscheme:lr1", "res:160x200", "AbAc"},
      {"app:ALPHA;sku:zess;contreq:LR;prefscheme:lr", "res:64x32;res:128x64", "Ap"},
      {"app:HIDDEN;sku:nobody;contreq:LR;prefscheme:lr", "res:1x1", ""},
  });
  Capture capture;
  // This call does the build, so the capture above has to exist already or the log lines would be
  // missed.
  const auto& enabled = dispatcher1::AllEnabledGames();
  EXPECT_EQ(Names(enabled), (std::vector<std::string>{"ALPHA", "ZULU"}));
  ASSERT_EQ(dispatcher1::AllGamesOnChip().size(), 3u);
  // The list of all games keeps the library's order and includes the game that is not enabled.
  EXPECT_EQ(dispatcher1::AllGamesOnChip()[2]->appname, "HIDDEN");
  // The "ver:" prefix is stripped before the version is stored.
  EXPECT_EQ(dispatcher1::libtest1_version, "fake 1");
  EXPECT_EQ(fake.IntArgsOf(D1OP1::SETGAMENO), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(fake.IntArgsOf(D1OP1::GETVERSION), std::vector<int>{25});
  EXPECT_EQ(fake.TextArgsOf(D1OP2::GETVERSION), std::vector<std::string>{"1006"});
  EXPECT_EQ(fake.IntArgsOf(D1OP1::SETPLATFORM), std::vector<int>{0});  // Linux sends UNDEFINED
  // The order of the lines mirrors the order of the queries, so moving a query or a log line in
  // the build breaks this list. The total at the end is 2 + 1 + 0 = 3.
  const std::vector<std::string> expected = {
      "D1OP1.GETVERSION returned 'ver:fake 1'",
      "D1OP2.GETVERSION returned 'ver:fake 1'",
      "Querying library maxgames...",
      "Parsed maxgames as 3",
      "Getting info for game 0...",
      "Parsed name as ZULU",
      "Parsed sku as glim",
      "Parsed contreq: as LR1",
      "Parsed prefscheme: as lr1",
      "Resolutions discovered:",
      " ---> 160x200",
      "datablock size is 2",
      "Adding game 'glim' into allgames list.",
      "Getting info for game 1...",
      "Parsed name as ALPHA",
      "Parsed sku as zess",
      "Parsed contreq: as LR",
      "Parsed prefscheme: as lr",
      "Resolutions discovered:",
      " ---> 64x32",
      " ---> 128x64",
      "datablock size is 1",
      "Adding game 'zess' into allgames list.",
      "Getting info for game 2...",
      "Parsed name as HIDDEN",
      "Parsed sku as nobody",
      "Parsed contreq: as LR",
      "Parsed prefscheme: as lr",
      "Resolutions discovered:",
      " ---> 1x1",
      "datablock size is 0",
      "NOT adding game 'nobody': not SKU-enabled",
      "totalDataBlockSize = 3 (twice that much is actually used for serialization)",
  };
  EXPECT_EQ(Texts(capture), expected);
}

TEST_F(CatalogueTest, AQuitSignalStopsTheBuildBeforeTheNextGame) {
  UseLibrary({
      {"app:ZULU;sku:glim;contreq:LR1;prefscheme:lr1"},
      {"app:ALPHA;sku:zess;contreq:LR;prefscheme:lr"},
      {"app:BETA;sku:brov;contreq:LR;prefscheme:lr"},
  });
  // Without the handler the raised SIGINT would take its default action and end the test process.
  platform::QuitSignals::Install();
  // Assigning onCall replaces the scripted handler, so a copy is kept and called first; without it
  // SETGAMENO would no longer switch the answers.
  auto askedForGame = fake.onCall;
  fake.onCall = [&](const FakeGameLibrary::Call& call) {
    askedForGame(call);
    // Two recorded SETGAMENO calls mean that the second game is selected, so the signal arrives in
    // the middle of its queries. That game is still finished and kept, and the build stops before
    // it selects the third.
    if (call.entry == FakeGameLibrary::Entry::Entrypoint1 && call.opcode == static_cast<int>(D1OP1::GETAPPNAME) &&
        fake.IntArgsOf(D1OP1::SETGAMENO).size() == 2)
      std::raise(SIGINT);  // as a user's Ctrl-C while the second game answers
  };
  Capture capture;
  // ZULU stands before ALPHA: the interrupted build leaves the games in library order, without the
  // sort by name that a complete one ends with.
  EXPECT_EQ(Names(dispatcher1::AllEnabledGames()), (std::vector<std::string>{"ZULU", "ALPHA"}));
  EXPECT_EQ(fake.IntArgsOf(D1OP1::SETGAMENO), (std::vector<int>{0, 1}));
  EXPECT_EQ(Texts(capture).back(), "Quit requested: the catalogue stops after 2 of 3 games");
  // Gives Ctrl-C its default action again for the rest of the test run.
  std::signal(SIGINT, SIG_DFL);
}

// An empty "app:" counts as missing, as does an absent contreq, whereas an empty "contreq:" would
// be a valid answer. Each missing field logs three errors: the message, the record so far and the
// raw line.
TEST_F(CatalogueTest, MissingFieldsAreReportedWithTheRecordAndTheRawLineButTheGameStays) {
  UseLibrary({{"app:;sku:glim;prefscheme:lr1", "res:none"}});
  Capture capture;
  ASSERT_EQ(dispatcher1::AllEnabledGames().size(), 1u);
  std::vector<std::string> errors;
  // The ordinary progress lines lie between the errors, so only the error level is compared.
  for (const auto& line : capture.Lines())
    if (line.level == platform::LogLevel::Error) errors.push_back(line.text);
  const std::string record = "[Zelk2DGame: gameno=0, name=, sku=glim";
  const std::string raw = "Raw:'app:;sku:glim;prefscheme:lr1'";
  EXPECT_EQ(errors, (std::vector<std::string>{"Failed to parse name (appname).", record, raw,
                                              "Failed to parse contreq (controls_required).", record, raw,
                                              "Failed to parse 'res:' string into resolutions x,y",
                                              "Failed to parse (and accept) resolutions for that game."}));
  const platform::Vector2 res = dispatcher1::currentgameresolution();
  EXPECT_EQ(res.x, 160);  // a game without resolutions plays at 160 x 160
  EXPECT_EQ(res.y, 160);
}

// Covers a count that is no number, one without the prefix, an empty one and a negative one. All
// end in an empty catalogue without a single game being selected, and the current game is then
// null with an empty sku.
TEST(CatalogueBuild, UnparsableGameCountBuildsAnEmptyCatalogue) {
  for (const char* answer : {"max:x", "9", "max:", "max:-2"}) {
    // Built anew in each round, harness before fake as in the fixture, so every answer meets a
    // catalogue that has not been built yet.
    Harness harness;
    FakeGameLibrary fake;
    fake.Answer(D1OP1::GETMAXGAMES, answer);
    Capture capture;
    EXPECT_TRUE(dispatcher1::AllEnabledGames().empty()) << answer;
    EXPECT_TRUE(capture.Contains("Failed to parse maxgames")) << answer;
    EXPECT_EQ(fake.CountOf(D1OP1::SETGAMENO), 0) << answer;
    EXPECT_EQ(dispatcher1::currentgame(), nullptr);
    EXPECT_EQ(dispatcher1::currentgamesku(), "");
  }
}

// The count comes from the library and decides how many queries are made, so the cap bounds the
// work: 100000000 claimed games lead to 256 selections and 256 records, and the cut is logged once
// rather than per game.
TEST(CatalogueBuild, AGameCountBeyondTheCapIsCutToItWithOneLine) {
  Harness harness;
  FakeGameLibrary fake;
  fake.Answer(D1OP1::GETMAXGAMES, "max:100000000");
  Capture capture;
  dispatcher1::AllEnabledGames();
  EXPECT_EQ(fake.CountOf(D1OP1::SETGAMENO), dispatcher1::MaxCatalogueGames);
  EXPECT_EQ(static_cast<int>(dispatcher1::AllGamesOnChip().size()), dispatcher1::MaxCatalogueGames);
  EXPECT_EQ(capture.Count("CATALOGUE: the library claims 100000000 games; only the first 256 are read"), 1);
}

// A library that refuses our opcode table is asked nothing more: its game answers could mean anything.
TEST(CatalogueBuild, VersionErrorStoresTheCriticalErrorTextAndStopsTheBuild) {
  // The two counters tell how far the build got: a refusal of the first table means the second is
  // never queried, and a refusal of either means the game count is never asked for.
  struct Case {
    std::string v1, v2, message, version;
    int opcode2Queries, countQueries;
  };
  const Case cases[] = {
      {"err:too old", "err:bad table", "D1OP1.GETVERSION FAILED\nerr:too old", "invalid (opcode1)", 0, 0},
      {"ver:2", "err:bad table", "D1OP2.GETVERSION FAILED\nerr:bad table", "invalid (opcode2)", 1, 0},
      {"ver:2", "ver:2", "", "2", 1, 1},
  };
  for (const auto& c : cases) {
    Harness harness;
    FakeGameLibrary fake;
    fake.Answer(D1OP1::GETVERSION, c.v1);
    fake.Answer(D1OP2::GETVERSION, c.v2);
    fake.Answer(D1OP1::GETMAXGAMES, "max:1");
    fake.Answer(D1OP1::GETAPPNAME, "app:Glim;sku:glim;contreq:LR;prefscheme:lr");
    fake.Answer(D1OP1::GETRESOLUTIONS, "res:160x144");
    Capture capture;
    // Must run before the checks, because the build it triggers is what fills in the error message
    // and the version.
    const size_t shown = dispatcher1::AllEnabledGames().size();
    EXPECT_EQ(dispatcher1::criticalErrorMessage, c.message) << c.v1 << c.v2;
    EXPECT_EQ(dispatcher1::libtest1_version, c.version) << c.v1 << c.v2;
    EXPECT_EQ(fake.CountOf(D1OP2::GETVERSION), c.opcode2Queries) << c.v1 << c.v2;
    EXPECT_EQ(fake.CountOf(D1OP1::GETMAXGAMES), c.countQueries) << c.v1 << c.v2;
    // The fake holds one game, so the number of count queries, 0 or 1, is also the number of games
    // expected.
    EXPECT_EQ(shown, static_cast<size_t>(c.countQueries)) << c.v1 << c.v2;
    EXPECT_EQ(dispatcher1::AllGamesOnChip().size(), shown) << c.v1 << c.v2;
  }
}

TEST_F(CatalogueTest, CurrentIndexIsClampedOnReadAndWrite) {
  dispatcher1::UseGamesForTests({Game("a"), Game("b"), Game("c")});
  // Written straight to the store, past the setter's clamp, so the next line tests the clamp on
  // reading: 7 with three games gives index 2.
  platform::Prefs::SetInt("Dispatcher1CurrentGameIndex", 7);
  EXPECT_EQ(dispatcher1::currentgameindex(), 2);
  EXPECT_EQ(dispatcher1::currentgamesku(), "c");
  dispatcher1::set_currentgameindex(-4);
  EXPECT_EQ(dispatcher1::currentgameindex(), 0);
  // The setter stores the clamped value, not the -4 it was given.
  EXPECT_EQ(platform::Prefs::GetInt("Dispatcher1CurrentGameIndex", -1), 0);
  dispatcher1::set_currentgameindex(9);
  EXPECT_EQ(platform::Prefs::GetInt("Dispatcher1CurrentGameIndex", -1), 2);
  dispatcher1::set_currentgameindex(1);
  EXPECT_EQ(dispatcher1::currentgamename(), "b");

  platform::Prefs::SetInt("Dispatcher1CurrentGameIndex", -3);  // a damaged store still gives a game
  dispatcher1::UseGamesForTests({Game("a"), Game("b")});
  EXPECT_EQ(dispatcher1::currentgameindex(), 0);
  EXPECT_EQ(dispatcher1::currentgamesku(), "a");

  dispatcher1::UseGamesForTests({});
  Capture capture;
  dispatcher1::set_currentgameindex(0);
  EXPECT_TRUE(capture.Contains("GameNo.set(): dispatcher1.MaxGames is still zero!"));
  // The default of -9 differs from the stored -3, so a deleted key would show as well as a changed
  // one. The value is still -3 although the index was read as 0 above: reading clamps the result
  // without repairing the store.
  EXPECT_EQ(platform::Prefs::GetInt("Dispatcher1CurrentGameIndex", -9), -3);  // unchanged
  EXPECT_EQ(dispatcher1::currentgame(), nullptr);
}

TEST_F(CatalogueTest, CurrentResolutionFallsBackAndResetsAnInvalidChoice) {
  auto game = Game("a");
  game->resolutions = {{320, 200}, {160, 100}};
  dispatcher1::UseGamesForTests({game});
  game->set_whichResolution(1);
  EXPECT_EQ(dispatcher1::currentgameresolution().x, 160);
  game->set_whichResolution(2);  // past the end: the first resolution
  EXPECT_EQ(game->whichResolution(), 0);
  game->set_whichResolution(1);
  // Shrinks the list behind the stored choice, which still says 1 while only index 0 is left.
  game->resolutions.resize(1);  // the choice no longer exists: 160 x 160 once, then the first resolution
  // Reading the resolution has a side effect here: it finds the choice out of range, returns 160 x
  // 160 and resets the choice to 0, so the second read gives the real 320 x 200.
  const platform::Vector2 fallback = dispatcher1::currentgameresolution();
  EXPECT_EQ(fallback.x, 160);
  EXPECT_EQ(fallback.y, 160);
  EXPECT_EQ(game->whichResolution(), 0);
  EXPECT_EQ(dispatcher1::currentgameresolution().x, 320);

  // The camera goes to the middle of the current resolution: 320 x 200 gives 160, 100.
  dispatcher1::ResetCamera();
  EXPECT_EQ(dispatcher1::LastCameraX, 160);
  EXPECT_EQ(dispatcher1::LastCameraY, 100);
  EXPECT_EQ(dispatcher1::LastCameraArg, 1);
}

// ---- Late reveal ----

class LateRevealTest : public CatalogueTest {
 protected:
  // Only day and hour are set, the two values that the reveal stores and compares. They are
  // captured by copy because the clock function outlives this call.
  void SetClock(int day, int hour) {
    platform::Time::SetClockForTests([=] {
      platform::DateTime t;
      t.day = day;
      t.hour = hour;
      return t;
    });
  }
  // Marks the games as played at least once; a shown game without a launch blocks further reveals.
  static void Launch(const dispatcher1::GameList& games) {
    for (const auto& g : games) Statistics::TallySingleLaunch(g->appsku);
  }
  // Takes the list by value because the reveal edits it in place; callers can then pass the same
  // full list again for the next hour.
  static std::vector<std::string> Reveal(dispatcher1::GameList games) {
    dispatcher1::ApplyLateReveal(games);
    return Names(games);
  }
  // The test clock is global, so it is removed here to keep it from reaching later tests.
  void TearDown() override { platform::Time::SetClockForTests(nullptr); }
};

// Game d has no launch. Three different hours are tried so that a reveal held back only by the
// time would show up in at least one of them.
TEST_F(LateRevealTest, ANeverLaunchedShownGameBlocksEveryReveal) {
  const dispatcher1::GameList shown = {Game("a"), Game("b"), Game("c"), Game("d")};
  Launch({shown[0], shown[1], shown[2]});
  for (int hour : {0, 5, 23}) {
    SetClock(17, hour);
    dispatcher1::GameList all = shown;
    all.push_back(Game("late", 1));
    EXPECT_EQ(Reveal(all), (std::vector<std::string>{"a", "b", "c", "d"})) << hour;
  }
}

TEST_F(LateRevealTest, RevealsOneGameAnHourInRevealOrderThenByName) {
  const dispatcher1::GameList shown = {Game("a"), Game("b")};
  Launch(shown);
  // The waiting games are mixed in among the shown ones to tell the two placements apart: a game
  // just revealed goes to the end, while one already launched keeps its place in the list.
  const dispatcher1::GameList all = {shown[0], Game("z2", 2), Game("y1", 1), shown[1], Game("x2", 2)};

  SetClock(3, 10);
  EXPECT_EQ(Reveal(all), (std::vector<std::string>{"a", "b", "y1"}));
  // The reveal records its hour and day, and the next one needs either to differ. That is why the
  // repeat in the same hour adds nothing.
  EXPECT_EQ(platform::Prefs::GetInt("LastRevealHour", -1), 10);
  EXPECT_EQ(platform::Prefs::GetInt("LastRevealDayOfMonth", -1), 3);
  // Same hour: the revealed game was never launched, so it waits again.
  EXPECT_EQ(Reveal(all), (std::vector<std::string>{"a", "b"}));

  Launch({all[2]});  // y1 played once: it stays for good
  EXPECT_EQ(Reveal(all), (std::vector<std::string>{"a", "y1", "b"}));
  SetClock(3, 11);  // next hour: the next in order, x2 before z2 by name
  EXPECT_EQ(Reveal(all), (std::vector<std::string>{"a", "y1", "b", "x2"}));
  // Without this launch x2 would be a shown game never played, and would block z2 at the next
  // step.
  Launch({all[4]});
  SetClock(4, 11);  // same hour on another day counts as time passed
  EXPECT_EQ(Reveal(all), (std::vector<std::string>{"a", "y1", "b", "x2", "z2"}));
}

// In the first build B has never been launched, so A with its latereveal:2 stays hidden. The flag
// alone does not touch the list already built, hence the explicit reload; afterwards A appears in
// name order, not appended as a revealed game would be.
TEST_F(LateRevealTest, EnableAllAppsSkipsTheRevealInTheBuild) {
  UseLibrary({{"app:B;sku:glim;contreq:LR;prefscheme:lr"}, {"app:A;sku:qrv;contreq:LR;prefscheme:lr;latereveal:2"}});
  Capture capture;
  EXPECT_EQ(Names(dispatcher1::AllEnabledGames()), std::vector<std::string>{"B"});
  ProductConfiguration::EnableAllApps = true;
  dispatcher1::ReloadGameList();
  EXPECT_EQ(Names(dispatcher1::AllEnabledGames()), (std::vector<std::string>{"A", "B"}));
}

TEST_F(CatalogueTest, UnlockingAllAppsLeavesTheRebuildToTheLoadingScreen) {
  UseLibrary({{"app:B;sku:glim;contreq:LR;prefscheme:lr"}, {"app:A;sku:nobody;contreq:LR;prefscheme:lr"}});
  Capture capture;
  // Builds the catalogue, which accounts for the single GETMAXGAMES expected at the end. Only one
  // of the two games is enabled.
  ASSERT_EQ(dispatcher1::MaxGames(), 1);
  // A static local can be used in the callback without a capture. It keeps its value between runs
  // in one process, so it is reset before use.
  static int reloads = 0;
  reloads = 0;
  ProductConfiguration::reloadGameList = [] { ++reloads; };
  ProductConfiguration::SetEnableAndUnlockAllApps(true);
  EXPECT_TRUE(ProductConfiguration::EnableAllApps);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(fake.CountOf(D1OP1::GETMAXGAMES), 1);  // the screen does the rebuild, not the switch
}

// The store holds three starts, one for glim and two for nobody; the total leaves out the two
// because that sku is not enabled.
TEST_F(CatalogueTest, StatisticsTotalsCoverOnlyTheEnabledGames) {
  UseLibrary({{"app:B;sku:glim;contreq:LR;prefscheme:lr"}, {"app:A;sku:nobody;contreq:LR;prefscheme:lr"}});
  Statistics::TallySingleGameStart("glim");
  Statistics::TallySingleGameStart("nobody");
  Statistics::TallySingleGameStart("nobody");
  Capture capture;
  // The total depends on the list of enabled games, so the catalogue is built before it is read.
  dispatcher1::AllEnabledGames();
  EXPECT_EQ(Statistics::GetTotalNumStarts(), 1);
}

// ---- The real library ----

TEST(CatalogueRealLibrary, BuildLogsEveryGameAndShowsTheShippedOnesSortedByName) {
  // Has to come before the library is loaded, since setting up a harness resets static state.
  Harness harness;
  ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
  Capture capture;
  const auto& enabled = dispatcher1::AllEnabledGames();
  EXPECT_TRUE(capture.Contains("Parsed maxgames as 9"));
  EXPECT_EQ(capture.Count("Getting info for game "), 9);
  EXPECT_TRUE(capture.Contains("Adding game 'glim' into allgames list."));
  EXPECT_TRUE(capture.Contains("NOT adding game 'test': not SKU-enabled"));
  const auto texts = Texts(capture);
  // The number itself is left open because it belongs to the library; only the text on both sides
  // of it is fixed.
  const auto total = std::find_if(texts.begin(), texts.end(),
                                  [](const std::string& t) { return t.starts_with("totalDataBlockSize = "); });
  ASSERT_NE(total, texts.end());
  EXPECT_TRUE(total->ends_with(" (twice that much is actually used for serialization)"));
  for (const auto& line : capture.Lines()) EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;

  EXPECT_TRUE(dispatcher1::libtest1_version != "Reading lib version..." && !dispatcher1::libtest1_version.empty());
  ASSERT_EQ(dispatcher1::AllGamesOnChip().size(), 9u);
  // A fresh install shows the shipped games except the two that wait for their reveal.
  std::vector<std::string> skus;
  // Compared by sku in sorted order, so this check covers membership only; the order by name is
  // checked separately below.
  for (const auto& g : enabled) skus.push_back(g->appsku);
  std::sort(skus.begin(), skus.end());
  // Six of the nine games: "test" is not enabled, and two wait because nothing has been launched
  // yet on a fresh install.
  EXPECT_EQ(skus, (std::vector<std::string>{"brov", "glim", "lurn", "pondrel", "qdx", "zess"}));
  EXPECT_TRUE(std::is_sorted(enabled.begin(), enabled.end(),
                             [](const auto& a, const auto& b) { return a->appname < b->appname; }));
}

}  // namespace
}  // namespace qb
