// GameLibraryTest.cpp -- the game library as the shell sees it: version answers, metadata, data blocks,
// determinism, scripted rounds, colour render and robustness, for every registered game.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "games/Dozadud.h"
#include "games/GameScripts.h"
#include "games/Protocol.h"
#include "games/Script.h"

namespace qb::gametest {
namespace {

// Drives the game library through its entry points and compares answers, frames and saved blocks
// with what the shell relies on. The tests usually loop over the games, start one with StartPlay,
// step it and end it with LOSE, since the shared library carries its state into the next test.
// Tests that need untouched state load a private copy. SkuOf leaves the game it asked about
// selected, and callers rely on that when they go straight on to GETRESOLUTIONS or GETDATA.
std::string SkuOf(Dozadud& lib, int gameNo) {
  lib.Call1(SETGAMENO, gameNo);
  return ParseMeta(lib.Call1(GETAPPNAME, 0)).sku;
}

// Rewinds first so that writing starts at the block's beginning, then sends one value a call. The
// values are ints, not bytes, so a test can also send one that no byte can hold, such as 300.
void Upload(Dozadud& lib, const std::vector<int>& bytes) {
  lib.Call1(REWINDDATA, 0);
  for (int b : bytes) lib.Call1(WRITE1DATA, b);
}

std::vector<int> AsInts(const std::vector<uint8_t>& bytes) { return std::vector<int>(bytes.begin(), bytes.end()); }

// Null when the game has no script. The scripted-round test reports that as a failure, so the
// other loops over all games just skip the game or run it without script lines.
const GameScript* ScriptFor(const std::string& sku) {
  for (const auto& s : GameScripts())
    if (s.sku == sku) return &s;
  return nullptr;
}

std::vector<std::string> ParamsFor(const GameScript& s) {
  auto params = KeyboardParams();
  params.insert(params.end(), s.extraParams.begin(), s.extraParams.end());
  return params;
}

TEST(GameLibrary, LoadsWithItsFourEntryPoints) {
  Dozadud& lib = Shared();
  ASSERT_TRUE(lib.Loaded()) << dlerror();
  ASSERT_GE(lib.GameCount(), 1);
}

TEST(GameLibrary, VersionAnswersNameTheOpcodeTableTheyExpected) {
  Dozadud& lib = Shared();
  struct Case1 {
    int arg;
    const char* prefix;
  };
  for (Case1 c : {Case1{25, "ver:"}, {24, "err:"}, {0, "err:"}, {-1, "err:"}, {INT_MAX, "err:"}}) {
    std::string a = lib.Call1(GETVERSION, c.arg);
    // With start position 0, rfind can match only at the very beginning, so this is a prefix test:
    // "ver:..." gives 0, anything else npos.
    EXPECT_EQ(a.rfind(c.prefix, 0), 0u) << c.arg << " -> " << a;
    if (a.rfind("err:", 0) == 0) {
      EXPECT_NE(a.find("25"), std::string::npos) << a;
    }
  }
  // Something must follow the four characters of "ver:".
  EXPECT_GT(lib.Call1(GETVERSION, 25).size(), 4u);
  struct Case2 {
    const char* arg;
    const char* prefix;
  };
  // "1006x" shows that the whole text has to match, not just its leading digits, and the null
  // argument must get a proper refusal rather than crash.
  for (Case2 c : {Case2{"1006", "ver:"}, {"1005", "err:"}, {"", "err:"}, {nullptr, "err:"}, {"1006x", "err:"}}) {
    std::string a = lib.Call2(GETVERSION2, c.arg);
    EXPECT_EQ(a.rfind(c.prefix, 0), 0u) << (c.arg ? c.arg : "null") << " -> " << a;
    if (a.rfind("err:", 0) == 0) {
      EXPECT_NE(a.find("1006"), std::string::npos) << a;
    }
  }
}

TEST(GameLibrary, EveryGameDescribesItselfAsTheCatalogueReadsIt) {
  Dozadud& lib = Shared();
  std::set<std::string> skus;
  for (int n = 0; n < lib.GameCount(); ++n) {
    lib.Call1(SETGAMENO, n);
    std::string line = lib.Call1(GETAPPNAME, 0);
    Meta m = ParseMeta(line);
    SCOPED_TRACE("game " + std::to_string(n) + ": " + line);
    EXPECT_TRUE(m.problems.empty()) << ::testing::PrintToString(m.problems);
    // insert reports false in second when the SKU is already in the set, which catches two games
    // sharing one.
    EXPECT_TRUE(skus.insert(m.sku).second) << "SKU used twice: " << m.sku;
    // The block travels as two letters a byte, so a declared size of 47 must give 94 letters.
    EXPECT_EQ(m.datablocksize * 2, static_cast<int>(lib.Call1(GETDATA, 0).size()));
    auto res = ParseResolutions(lib.Call1(GETRESOLUTIONS, 0));
    ASSERT_GE(res.size(), 1u);
    EXPECT_LE(res.size(), 3u);
    for (auto r : res) {
      // The upper bound matters to this file too: the colour tests render into 512 x 512 buffers,
      // and a larger frame would not fit in them.
      EXPECT_TRUE(r.w >= 16 && r.h >= 16 && r.w <= 512 && r.h <= 512) << r.w << "x" << r.h;
      if (m.sku == "qdx") {
        EXPECT_TRUE(TiledSize(r)) << r.w << "x" << r.h;
        // Room for a text screen: the cells begin at byte 22 and 2000 of them take two bytes each,
        // 22 + 4000 = 4022.
        EXPECT_GE(r.w * r.h, 4022);
      }
    }
  }
}

TEST(GameLibrary, KeyLabelsNameOnlyTheSixKeySlots) {
  Dozadud& lib = Shared();
  for (int n = 0; n < lib.GameCount(); ++n) {
    std::string sku = SkuOf(lib, n);
    StartPlay(lib, n, KeyboardParams());
    std::string labels = lib.Call2(SET_CONTROLS, "");
    EXPECT_TRUE(CheckCommands(labels).empty()) << sku << ": " << labels;
    // The answer is carried out like a frame's, so other commands may ride along; labels there must be.
    EXPECT_NE(labels.find("keylabel:"), std::string::npos) << sku << " labels none of its keys";
    lib.Call1(LOSE, 0);
  }
}

TEST(GameLibrary, EveryTitleStartsOnFireReturnAndTheAcceptIntentButNotOnALetter) {
  Dozadud& lib = Shared();
  struct Case {
    const char* what;
    int keys;
    std::vector<int> typed;
    bool starts;
  };
  const Case cases[] = {{"FIRE1", 64, {}, true}, {"Return", 0, {13}, true}, {"accept", 0, {900}, true},
                        {"a letter", 0, {'q'}, false}};
  for (int n = 0; n < lib.GameCount(); ++n) {
    std::string sku = SkuOf(lib, n);
    for (const auto& c : cases) {
      SCOPED_TRACE(sku + ", " + c.what);
      StartPlay(lib, n, KeyboardParams());
      ScriptLine idle, press;
      press.keys = c.keys;
      press.typed = c.typed;
      // Two idle steps come first, so a start seen later is due to the press and not to the game
      // starting by itself.
      std::string before = StepOnce(lib, idle, true) + StepOnce(lib, idle, true);
      ASSERT_EQ(before.find("appevent:startgame"), std::string::npos);
      // The start may be announced on the step of the press or on the one after, so both answers
      // are searched. The ";" keeps the last command of one from running into the first of the
      // next.
      std::string after = StepOnce(lib, press, true) + ";" + StepOnce(lib, idle, true);
      EXPECT_EQ(after.find("appevent:startgame") != std::string::npos, c.starts) << after.substr(0, 200);
      lib.Call1(LOSE, 0);
    }
  }
}

// On the shell's default keys Space is FIRE2 and Left Control FIRE1: the shooter fires on either.
TEST(GameLibrary, GlimShootsOnEitherFireButton) {
  Dozadud& lib = Shared();
  // The game is found by SKU because its number depends on the order in which the library lists
  // its games.
  int glim = -1;
  for (int n = 0; n < lib.GameCount(); ++n)
    if (SkuOf(lib, n) == "glim") glim = n;
  ASSERT_GE(glim, 0);
  for (int fire : {64, 32}) {
    SCOPED_TRACE(fire);
    StartPlay(lib, glim, KeyboardParams());
    ScriptLine idle, start, press;
    // Return starts the round instead of a fire button, so the button under test is first pressed
    // when play is under way.
    start.typed = {13};
    press.keys = fire;
    StepOnce(lib, start, true);
    for (int i = 0; i < 60; ++i) StepOnce(lib, idle, true);  // the wave's banner
    // Only the answers of the ten pressed steps are collected; a shot sound during the start or
    // the banner cannot satisfy the check.
    std::string shots;
    for (int i = 0; i < 10; ++i) shots += StepOnce(lib, press, true) + ";";
    EXPECT_NE(shots.find("snd:shoot"), std::string::npos);
    lib.Call1(LOSE, 0);
  }
}

TEST(GameLibrary, WithAControllerEveryTitleShowsTheAcceptGlyphInsideThePicture) {
  Dozadud& lib = Shared();
  const std::vector<std::string> tv = {"configure.pc=0", "configure.tv=1", "configure.ctrlr=1", "configure.touch=0",
                                       "configure.keyboard=0", "configure.showhowtoplay=1"};
  for (int n = 0; n < lib.GameCount(); ++n) {
    std::string sku = SkuOf(lib, n);
    SCOPED_TRACE(sku);
    auto res = ParseResolutions(lib.Call1(GETRESOLUTIONS, 0));
    ASSERT_FALSE(res.empty());
    StartPlay(lib, n, tv);
    // Each of three steps in a row must carry the glyph, so one that is sent once and then dropped
    // fails.
    for (int i = 0; i < 3; ++i) {
      std::string glyph;
      for (const auto& cmd : Split(lib.Call1(ONEFRAME, 0), ';'))
        if (cmd.rfind("userintent:", 0) == 0 && cmd.find(",accept") != std::string::npos) glyph = cmd;
      ASSERT_FALSE(glyph.empty()) << "step " << i << ": a TV player is not shown which button starts";
      // Skips the 11 characters of "userintent:". From "userintent:80,150,accept" the parts are
      // 80, 150 and accept, so x is 80 and y is 150. The search for ",accept" above ensures that
      // there are at least two parts.
      auto parts = Split(glyph.substr(11), ',');
      int x = std::atoi(parts[0].c_str()), y = std::atoi(parts[1].c_str());
      EXPECT_TRUE(x >= 0 && x < res[0].w && y >= 0 && y < res[0].h) << glyph;
    }
    lib.Call1(LOSE, 0);
  }
}

// One game's data-block round trip; a failed assertion ends only this game's check.
void CheckDataBlock(Dozadud& lib, int n, const GameScript* script) {
  {
    Upload(lib, {});        // an empty block is refused: this is the fresh table
    lib.Call1(GETMAXGAMES, 0);
    std::string fresh = lib.Call1(GETDATA, 0);
    ASSERT_FALSE(fresh.empty());
    // Sixteen letters of either case, each holding four bits: "Bc" is 1 * 16 + 2 = 18 and "Pp" is
    // 255.
    ASSERT_EQ(fresh.find_first_not_of("ABCDEFGHIJKLMNOPabcdefghijklmnop"), std::string::npos) << fresh;

    StartPlay(lib, n, ParamsFor(*script));
    Played played = PlayScript(lib, ParseScript(script->script));
    lib.Call1(LOSE, 0);
    std::string played_block = lib.Call1(GETDATA, 0);
    // The played block has to differ from the fresh one, or the checks below could not tell a
    // refused block from an accepted one.
    ASSERT_NE(played_block, fresh) << "the scripted round should enter the high-score table";

    auto good = DecodeLetters(played_block);
    // Each entry breaks the good block in one way. The changed byte in the middle keeps the length
    // and the first bytes intact, so neither a length check nor a tag check would notice it.
    std::vector<std::vector<int>> damaged = {
        {},                                                          // nothing
        AsInts(std::vector<uint8_t>(good.begin(), good.end() - 1)),  // one byte short
        [&] { auto b = AsInts(good); b.push_back(0); return b; }(),  // one byte long
        [&] { auto b = AsInts(good); b[b.size() / 2] ^= 0x10; return b; }(),  // a changed byte
        [&] { auto b = AsInts(good); b[3] = 300; return b; }(),      // not a byte at all
        [&] { auto b = AsInts(good); b[0] ^= 1; return b; }(),       // another game's tag
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
      // The first upload meets a library that still holds the played scores. Getting the fresh
      // table back therefore shows that a refusal resets the table and does not just leave the old
      // one standing.
      Upload(lib, damaged[i]);
      EXPECT_EQ(lib.Call1(GETDATA, 0), fresh) << "damaged block " << i << " was trusted";
    }
    // The good block goes last, which also shows that earlier refusals do not stop a valid one
    // from being taken. The letters must come back exactly as they were read.
    Upload(lib, AsInts(good));
    EXPECT_EQ(lib.Call1(GETDATA, 0), played_block);
  }
}

TEST(GameLibrary, DataBlockRoundTripsAndDamagedBlocksLeaveAFreshTable) {
  Dozadud& lib = Shared();
  for (int n = 0; n < lib.GameCount(); ++n) {
    std::string sku = SkuOf(lib, n);
    SCOPED_TRACE(sku);
    const GameScript* script = ScriptFor(sku);
    if (!script) continue;  // reported by the scripted-round test
    CheckDataBlock(lib, n, script);
    lib.Call1(LOSE, 0);
  }
}

// The menu's demo starts a game without the play start's TESTING1 and never uploads a block.
void StartDemo(Dozadud& lib, int gameNo, const std::vector<std::string>& params) {
  lib.Call1(SETGAMENO, gameNo);
  lib.Call1(SETRESOLUTION, 0);
  lib.Call1(RESET, 1);
  lib.Call1(GAIN, 0);
  lib.Call1(TOUCHINFO, -1);
  for (const auto& p : params) lib.Call2(SET_PARAM, p.c_str());
}

TEST(GameLibrary, ScoresMadeByTheMenuDemoNeverReachTheSavedBlock) {
  // A private copy, because scores that other tests made in the shared library could already be in
  // its tables and "fresh" would not be fresh.
  Dozadud lib(true);
  ASSERT_TRUE(lib.Loaded());
  for (int n = 0; n < lib.GameCount(); ++n) {
    std::string sku = SkuOf(lib, n);
    SCOPED_TRACE(sku);
    const GameScript* script = ScriptFor(sku);
    if (!script) continue;
    std::string fresh = lib.Call1(GETDATA, 0);
    StartDemo(lib, n, ParamsFor(*script));
    Played demo = PlayScript(lib, ParseScript(script->script));
    // Without this the test could pass for the wrong reason: a demo that never scored has nothing
    // to leak into the saved block.
    ASSERT_NE(lib.Call1(GETDATA, 0), fresh) << "the demo's round should have entered the table";
    lib.Call1(SETGAMENO, n);
    lib.Call1(LOSE, 0);
    // First play ever: no stored block, so nothing is uploaded; what play saves must be the player's own.
    StartPlay(lib, n, ParamsFor(*script));
    lib.Call1(ONEFRAME, 0);
    lib.Call1(LOSE, 0);
    EXPECT_EQ(lib.Call1(GETDATA, 0), fresh);
  }
}

// Hashes every answer, work buffer and colour frame of a run.
uint64_t RunAndHash(Dozadud& lib, int gameNo, const std::string& script, int seed) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, size_t n) {
    auto p = static_cast<const unsigned char*>(data);
    // Each byte is mixed in by xor and multiply, with unsigned overflow wrapping, so the order of
    // the bytes counts as well as their values.
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  StartPlay(lib, gameNo, KeyboardParams());
  auto res = ParseResolutions(lib.Call1(GETRESOLUTIONS, 0));
  int w = res.empty() ? 160 : res[0].w, hgt = res.empty() ? 160 : res[0].h;
  // The standard fixes the sequence mt19937 gives for a seed, so two runs with equal seeds get the
  // same input.
  std::mt19937 rng(static_cast<unsigned>(seed));
  std::vector<uint32_t> pixels(512 * 512);
  auto lines = ParseScript(script);
  for (int i = 0; i < 400; ++i) {
    ScriptLine line;
    // The script's lines repeat for the first 200 steps only. Keys and analog are overwritten
    // below on every step and touch and typed on some, so the script adds to the random input and
    // does not replace it.
    if (!lines.empty() && i < 200) line = lines[static_cast<size_t>(i) % lines.size()];
    // The mask keeps bits 1 to 6, which hold the fire buttons 32 and 64.
    line.keys = static_cast<int>(rng() & 0x7E);
    // A touch is packed as x + 1000 * y: x 50 and y 30 give 30050. This works because a frame is
    // less than 1000 wide.
    if (rng() % 4 == 0) line.touch = static_cast<int>(rng() % static_cast<unsigned>(w)) + 1000 * static_cast<int>(rng() % static_cast<unsigned>(hgt));
    if (rng() % 9 == 0) line.typed = {static_cast<int>(rng() % 2 ? 13 : 'a' + rng() % 26)};
    // Packs 0 to 3 from bit 24 up and 0 to 100 in the low bits; 2 and 50 give 0x2000032.
    line.analog = {static_cast<int>((rng() % 4) << 24 | rng() % 101)};
    std::string a = StepOnce(lib, line, true);
    mix(a.data(), a.size());
    mix(lib.WorkBuffer(), static_cast<size_t>(w * hgt));
    if (i % 20 == 0) {
      // The whole buffer is hashed, including the part beyond the frame, so a stray write there
      // changes the result as well.
      lib.Render(pixels, 512);
      mix(pixels.data(), pixels.size() * 4);
    }
  }
  std::string data = lib.Call1(GETDATA, 0);
  mix(data.data(), data.size());
  return h;
}

TEST(GameLibrary, SameCallsGiveSameAnswersAndFrames) {
  // Two separate copies each have their own static state, so equal hashes show that the outcome
  // does not hang on what one instance did before.
  Dozadud first(true), second(true);
  ASSERT_TRUE(first.Loaded() && second.Loaded());
  for (int n = 0; n < first.GameCount(); ++n) {
    std::string sku = SkuOf(first, n);
    const GameScript* s = ScriptFor(sku);
    std::string script = s ? s->script : "";
    uint64_t a = RunAndHash(first, n, script, 7), b = RunAndHash(second, n, script, 7);
    EXPECT_EQ(a, b) << sku << " is not deterministic";
    // A second run in the same library starts over from RESET: same frames again.
    EXPECT_EQ(RunAndHash(first, n, script, 7), RunAndHash(second, n, script, 7)) << sku;
    // Only the seed differs, and so only the input. An equal hash would mean that the input never
    // reached the game.
    EXPECT_NE(a, RunAndHash(first, n, script, 8)) << sku << " ignores its input";
  }
}

// While "journal.fastforward" is 1 the steps answer as ever but draw nothing; set back to 0, the library draws the
// state the steps reached, the picture the same steps drawn one by one end on.
TEST(GameLibrary, FastForwardSkipsTheDrawingAndThenDrawsTheStateReached) {
  Dozadud& lib = Shared();
  ASSERT_TRUE(lib.Loaded());
  for (int n = 0; n < lib.GameCount(); ++n) {
    const std::string sku = SkuOf(lib, n);
    auto play = [&](bool fastForward, std::string& picture) {
      StartPlay(lib, n, KeyboardParams());
      const auto res = ParseResolutions(lib.Call1(GETRESOLUTIONS, 0));
      const size_t size = res.empty() ? 160 * 160 : static_cast<size_t>(res[0].w * res[0].h);
      // A copy of the picture right after the start. The library draws into the same buffer again,
      // so keeping just the pointer would leave nothing to compare with.
      const std::string atStart(reinterpret_cast<const char*>(lib.WorkBuffer()), size);
      if (fastForward) {
        EXPECT_EQ(std::string(lib.Call2(SET_PARAM, "journal.fastforward=1")), "param:journal.fastforward");
      }
      std::string answers;
      for (int i = 0; i < 300; ++i) {
        // The first three steps of every 40 hold 64, which gets the game past its title; the
        // others follow a fixed pattern, for example step 5 gives 185 & 0x7E = 56. Both runs thus
        // see the same keys.
        lib.Call1(HARDKEYS, i % 40 < 3 ? 64 : (i * 37) & 0x7E);
        answers += lib.Call1(ONEFRAME, 0);
      }
      picture.assign(reinterpret_cast<const char*>(lib.WorkBuffer()), size);
      if (fastForward) {
        // After 300 steps the buffer must still hold the starting picture. Only then is the
        // parameter set to 0, and the buffer is read again without another ONEFRAME, so the redraw
        // has to come from that call itself.
        EXPECT_EQ(picture, atStart) << sku << ": drew while fast-forwarding";
        lib.Call2(SET_PARAM, "journal.fastforward=0");
        picture.assign(reinterpret_cast<const char*>(lib.WorkBuffer()), size);
      }
      return answers;
    };
    std::string drawn, fastForwarded;
    EXPECT_EQ(play(true, fastForwarded), play(false, drawn)) << sku << ": the drawing changed the game";
    EXPECT_EQ(fastForwarded, drawn) << sku;
  }
}

// One game's scripted round; a failed assertion ends only this game's check.
void CheckScriptedRound(Dozadud& lib, int n, const std::string& sku, const GameScript* script) {
  {
    auto lines = ParseScript(script->script);
    // Stops before playing, so a mistyped script is not mistaken for a fault in the game.
    for (const auto& l : lines) ASSERT_FALSE(l.bad) << "bad script line";
    StartPlay(lib, n, ParamsFor(*script));
    Played played = PlayScript(lib, lines);
    EXPECT_TRUE(played.reachedAll) << "an 'until' line ran out after " << played.frames << " frames";
    const auto sounds = ListedSounds(std::string(QB_SOURCE_DIR) + "/games/" + sku);
    for (size_t i = 0; i < played.answers.size(); ++i) {
      auto problems = CheckCommands(played.answers[i]);
      ASSERT_TRUE(problems.empty()) << "frame " << i << ": " << problems[0];
      auto missing = UnlistedSounds(played.answers[i], sounds);
      ASSERT_TRUE(missing.empty()) << "frame " << i << ": no clip for 'snd:" << missing[0] << "' in sounds.txt";
    }
    // Starts, plays, finishes, in that order, and says so with playing:1 and playing:0.
    int start = -1, finish = -1, playing = -1, stopped = -1;
    std::string finishCmd;
    for (int i = 0; i < static_cast<int>(played.answers.size()); ++i) {
      for (const auto& cmd : Split(played.answers[static_cast<size_t>(i)], ';')) {
        if (cmd == "appevent:startgame" && start < 0) start = i;
        if (cmd == "playing:1" && playing < 0) playing = i;
        if (cmd.rfind("appevent:finishgame", 0) == 0 && finish < 0) finish = i, finishCmd = cmd;
        // Counts only after the first "playing:1", so one sent before play began is not taken for
        // the end.
        if (cmd == "playing:0" && playing >= 0 && stopped < 0) stopped = i;
      }
    }
    ASSERT_GE(start, 0);
    // The chain also catches a missing command: start is at least 0, so a finish still at -1 fails
    // here. Equal indexes pass, as one answer can hold several commands.
    ASSERT_GE(finish, start);
    EXPECT_GE(playing, start);
    EXPECT_GE(stopped, playing);
    std::map<std::string, std::string> keys;
    // Drops the 9 characters of "appevent:". From "finishgame,sku=glim,score=120" the first part
    // has no "=" and is skipped, and the others become sku and score.
    for (const auto& part : Split(finishCmd.substr(9), ',')) {
      auto kv = Split(part, '=');
      if (kv.size() == 2) keys[kv[0]] = kv[1];
    }
    EXPECT_EQ(keys["sku"], sku);
    ASSERT_TRUE(IsInt(keys["score"])) << finishCmd;
    // A script with a minimum of 0 still has to score at least 1.
    EXPECT_GE(std::atoi(keys["score"].c_str()), std::max(1, script->minScore)) << finishCmd;
    // The wave is optional. count is asked first because keys["wave"] would create an empty entry.
    if (keys.count("wave")) {
      EXPECT_TRUE(IsInt(keys["wave"])) << finishCmd;
    }
  }
}

TEST(GameLibrary, ScriptedRoundStartsScoresAndFinishes) {
  Dozadud& lib = Shared();
  for (int n = 0; n < lib.GameCount(); ++n) {
    std::string sku = SkuOf(lib, n);
    SCOPED_TRACE(sku);
    const GameScript* script = ScriptFor(sku);
    if (!script) {
      // Records the failure without leaving the test, so the remaining games are still played.
      ADD_FAILURE() << "no scripted round for " << sku << " in GameScripts.cpp";
      continue;
    }
    CheckScriptedRound(lib, n, sku, script);
    // Also reached when an assertion left the helper early, so the game is ended before the next
    // one starts.
    lib.Call1(LOSE, 0);
  }
}

TEST(GameLibrary, ColourRenderFollowsThePaletteAndStaysInsideTheFrame) {
  Dozadud& lib = Shared();
  for (int n = 0; n < lib.GameCount(); ++n) {
    std::string sku = SkuOf(lib, n);
    // The start's own answer is kept as well, since a game may send its palette there and not in a
    // later step.
    std::string answers = StartPlay(lib, n, KeyboardParams());
    auto res = ParseResolutions(lib.Call1(GETRESOLUTIONS, 0));
    ASSERT_FALSE(res.empty());
    int w = res[0].w, h = res[0].h;
    for (int i = 0; i < 40; ++i) answers += ";" + lib.Call1(ONEFRAME, 0);
    // The palette in force: the default one, unless the game sent its own.
    std::map<int, uint32_t> known = {{0, 0x000000}, {6, 0xAA5500}, {15, 0xFFFFFF}, {224, 0x000000}, {232, 0xC62828}};
    // The last palette sent is the one in force, hence the search from the end.
    auto pos = answers.rfind("setpalette:");
    bool own = pos != std::string::npos;
    // The fill value marks untouched pixels: any pixel outside the frame that no longer holds it
    // was written by the render.
    std::vector<uint32_t> pixels(512 * 512, 0xDEADBEEF);
    lib.Render(pixels, 512);
    const unsigned char* frame = lib.WorkBuffer();
    std::map<int, uint32_t> seen;
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) {
        uint32_t px = pixels[static_cast<size_t>(y * 512 + x)];
        if (x >= w || y >= h) {
          ASSERT_EQ(px, 0xDEADBEEF) << sku << " wrote outside its frame at " << x << "," << y;
          continue;
        }
        // Read as bytes in memory order, red, green, blue, alpha, so the check does not depend on
        // the machine's byte order.
        const auto* b = reinterpret_cast<const unsigned char*>(&px);
        uint32_t rgb = (uint32_t(b[0]) << 16) | (uint32_t(b[1]) << 8) | b[2];
        ASSERT_EQ(b[3], 255) << sku;
        if (sku == "qdx") continue;  // its colour frame draws text cells, not the work buffer
        int index = frame[y * w + x];
        if (own) {
          // The palette is six hex digits a colour after the 11 characters of "setpalette:", so
          // index 2 starts at pos + 11 + 12.
          uint32_t expected = std::stoul(answers.substr(pos + 11 + 6 * static_cast<size_t>(index), 6), nullptr, 16);
          ASSERT_EQ(rgb, expected) << sku << " index " << index;
        } else if (known.count(index)) {
          ASSERT_EQ(rgb, known[index]) << sku << " index " << index;
        }
        // emplace leaves an existing entry alone and returns it, so it->second is the first colour
        // seen for this index. This also covers indexes whose colour the table above does not
        // list.
        auto [it, fresh] = seen.emplace(index, rgb);
        ASSERT_EQ(it->second, rgb) << sku << ": index " << index << " shown in two colours";
      }
    if (sku != "qdx") {
      EXPECT_GE(seen.size(), 3u) << sku << " title frame is nearly blank";
    }
    lib.Call1(LOSE, 0);
  }
}

TEST(GameLibrary, AnswersSanelyBeforeAnyGameIsChosen) {
  // The shared library will not do here, because other tests may have chosen a game in it already.
  Dozadud lib(true);
  ASSERT_TRUE(lib.Loaded());
  EXPECT_EQ(lib.Call1(ONEFRAME, 0), "playing:0");
  EXPECT_EQ(lib.Call1(GETAPPNAME, 0), "");
  EXPECT_EQ(lib.Call1(GETDATA, 0), "");
  ASSERT_NE(lib.WorkBuffer(), nullptr);
  // Filled with 7 so that a render with no game chosen can be seen to leave the first pixel alone.
  std::vector<uint32_t> pixels(64 * 64, 7);
  lib.Render(pixels, 64);
  EXPECT_EQ(pixels[0], 7u);
  // Games count from 0, so the count itself is the first number that is out of range.
  lib.Call1(SETGAMENO, lib.GameCount());  // out of range: still no game
  EXPECT_EQ(lib.Call1(GETAPPNAME, 0), "");
  lib.Call1(SETGAMENO, 0);
  std::string first = lib.Call1(GETAPPNAME, 0);
  lib.Call1(SETGAMENO, -1);  // out of range: the chosen game stays
  EXPECT_EQ(lib.Call1(GETAPPNAME, 0), first);
  EXPECT_EQ(lib.Call2(SET_PARAM, "novalue").rfind("err:", 0), 0u);
}

TEST(GameLibrary, SurvivesLongRunsOfRandomOpcodesAndArguments) {
  Dozadud lib(true);
  ASSERT_TRUE(lib.Loaded());
  int count = lib.GameCount();
  // A fixed seed makes a failing run repeat with the same calls.
  std::mt19937 rng(12345);
  const int wild[] = {0, -1, 1, 255, 256, 999, 1000, 65535, INT_MAX, INT_MIN, 0x3000032, 0x1000064, 42042};
  const char* strings[] = {nullptr, "", "=", "a=b", "configure.touch=1", "debug.enabled=1", "1006",
                           "configure.showhowtoplay=1", "x=;;;", "debug.enabled=zz"};
  int w = 160, h = 160, resIndex = 0;
  std::vector<Resolution> sizes;
  std::vector<uint32_t> pixels(512 * 512);
  for (int i = 0; i < 60000; ++i) {
    // Gives -2 to 27, so numbers on both sides of the real opcodes are tried too.
    int op = static_cast<int>(rng() % 30) - 2;
    int arg = rng() % 3 == 0 ? wild[rng() % std::size(wild)] : static_cast<int>(rng() % 300) - 20;
    // Half of the game choices get a valid number; otherwise few of the random calls would reach a
    // running game.
    if (op == SETGAMENO && rng() % 2) arg = static_cast<int>(rng() % static_cast<unsigned>(count));
    if (rng() % 5 == 0) op = ONEFRAME;
    if (rng() % 50 == 0) {
      // Opcodes 1000 to 1007 reach past both ends of the real 1001 to 1005, and the argument may
      // be null.
      std::string a = lib.Call2(1000 + static_cast<int>(rng() % 8), strings[rng() % std::size(strings)]);
      continue;
    }
    std::string answer = lib.Call1(op, arg);
    // Keep track of the frame size as the shell does, to read exactly the bytes it would.
    if (op == SETGAMENO && arg >= 0 && arg < count) {
      sizes = ParseResolutions(lib.Call1(GETRESOLUTIONS, 0));
      resIndex = 0;
    }
    // An index outside the list counts as the first resolution. It has to match what the library
    // does, or the loop below would read the wrong number of bytes.
    if (op == SETRESOLUTION) resIndex = (arg >= 0 && arg < static_cast<int>(sizes.size())) ? arg : 0;
    if (!sizes.empty()) w = sizes[static_cast<size_t>(resIndex)].w, h = sizes[static_cast<size_t>(resIndex)].h;
    if (op == ONEFRAME || i % 97 == 0) {
      const unsigned char* frame = lib.WorkBuffer();
      ASSERT_NE(frame, nullptr);
      unsigned sum = 0;
      // Touches every byte of the frame, so a buffer smaller than the announced size can show up
      // as a bad read; the sum itself is not needed.
      for (int p = 0; p < w * h; ++p) sum += frame[p];
      (void)sum;
    }
    if (i % 199 == 0) lib.Render(pixels, 512);
  }
}

TEST(GameLibrary, TextModeFramesCarryTheHeaderAndCells) {
  Dozadud& lib = Shared();
  int qdx = -1;
  for (int n = 0; n < lib.GameCount(); ++n)
    if (SkuOf(lib, n) == "qdx") qdx = n;
  if (qdx < 0) GTEST_SKIP() << "qdx is not in the library yet";
  const GameScript* script = ScriptFor("qdx");
  ASSERT_NE(script, nullptr);
  StartPlay(lib, qdx, ParamsFor(*script));
  auto res = ParseResolutions(lib.Call1(GETRESOLUTIONS, 0));
  size_t size = static_cast<size_t>(res[0].w * res[0].h);
  static const char kHeader[] = "TextModeSurfaceAhead:";
  std::string first = lib.Call1(ONEFRAME, 0);
  // Compares the header's 21 characters without the terminating zero, which the frame need not
  // contain.
  EXPECT_NE(std::memcmp(lib.WorkBuffer(), kHeader, 21), 0) << "the title screen is a pixel frame";
  EXPECT_NE(first.find("setpalette:"), std::string::npos) << "the pixel title brings its own palette";
  bool sawText = false, playing = false;
  for (const auto& line : ParseScript(script->script)) {
    for (int i = 0; i < line.frames && !sawText; ++i) {
      std::string a = StepOnce(lib, line, i == 0);
      if (a.find("playing:1") != std::string::npos) playing = true;
      if (a.find("playing:0") != std::string::npos) playing = false;
      const unsigned char* f = lib.WorkBuffer();
      // A text frame counts only during play. If one answer holds both "playing:1" and
      // "playing:0", the second test above wins and the flag ends false.
      if (playing && std::memcmp(f, kHeader, 21) == 0) {
        sawText = true;
        // Checked before the cells are read; the last one looked at is byte 22 + 2 * 1999 = 4020.
        ASSERT_GE(size, 4022u);
        int printable = 0;
        // Looks at every second byte and counts the visible ASCII characters 33 to 126. Spaces are
        // left out, so a blank screen counts as 0.
        for (int k = 0; k < 2000; ++k) printable += f[22 + 2 * k] > 32 && f[22 + 2 * k] < 127;
        EXPECT_GT(printable, 40) << "a text frame with hardly any characters";
      }
    }
    if (sawText) break;
  }
  EXPECT_TRUE(sawText) << "no text frame while playing";
  lib.Call1(LOSE, 0);
}

}  // namespace
}  // namespace qb::gametest
