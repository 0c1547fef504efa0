// AUDIOTest.cpp -- the sound clip player on clips the test writes, with the mixer pumped by hand: the name
// fields and their clamps, the volume levels, families, missing clips, loops, muting, purging, sounds arriving
// late and one-shots.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "AudioFixture.h"
#include "audio/AUDIO.h"
#include "audio/AudioSourceComponent.h"
#include "audio/SYNTH.h"
#include "persistence/SETTINGS.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "play/STATE.h"

namespace qb {
namespace {

using platform::Log::Capture;
using platform::SceneObject;

std::vector<float> Constant(float value, int frames) { return std::vector<float>(size_t(frames), value); }

std::vector<float> Ramp(int frames) {  // (i + 1) / frames, so a position in the clip reads off its value
  std::vector<float> s(static_cast<size_t>(frames));
  // Counting from i + 1 keeps the first frame above zero, so it can be told from silence. In
  // Ramp(100) the first frame is 0.01 and the last is 1.
  for (int i = 0; i < frames; ++i) s[size_t(i)] = float(i + 1) / float(frames);
  return s;
}

// A name with no clip yields an empty list, and at() then throws, which fails the test instead of
// reading past the end.
platform::AudioSource& Pooled(const std::string& name, size_t i = 0) { return AUDIO::Get(name).at(i)->source(); }

class AudioPlayer : public testing::AudioFixture {
 protected:
  void SetUp() override {
    Clip("Sounds/x", Constant(0.5f, 4800));
    Clip("Sounds/ackbeep", Constant(0.5f, 4800));
    Clip("Sounds/ramp", Ramp(100));
    Clip("Sounds/loop_hum", Ramp(100));
    // The family has only members 2 and 7, so that finding them means getting past the missing
    // numbers.
    Clip("Sounds/boom2", Constant(0.5f, 4800));
    Clip("Sounds/boom7", Constant(0.5f, 4800));
    H();
    // A fixed seed makes draws from the shared random source repeat from run to run.
    platform::Random::InitState(11);
  }
};

// Both fields are percentages. Volume is held to 0..1 and pitch to 0.2..3, so 10 becomes 0.2 and
// 400 becomes 3. The clamp applies to the field and not to the caller's value: in the last case a
// pitch of 0.1 passes unchanged.
TEST_F(AudioPlayer, NameFieldsSetVolumeAndPitchWithTheirClampsAndDefaults) {
  struct Case {
    const char* text;
    float callerVolume, callerPitch;
    float volume, pitch;  // volume before the level factor
  } cases[] = {
      {"ackbeep:25", 1.0f, 1.0f, 0.25f, 1.0f},
      {"x:150", 1.0f, 1.0f, 1.0f, 1.0f},
      {"x:-5", 1.0f, 1.0f, 0.0f, 1.0f},
      {"x:50:10", 1.0f, 1.0f, 0.5f, 0.2f},
      {"x:50:400", 1.0f, 1.0f, 0.5f, 3.0f},
      {"x:50", 1.0f, 2.5f, 0.5f, 1.0f},        // an absent pitch field counts as 100
      {"x:abc", 0.5f, 2.0f, 0.5f, 1.0f},       // unparsable volume keeps the caller's
      {"x:50:abc", 1.0f, 1.7f, 0.5f, 1.7f},    // unparsable pitch keeps the caller's
      {"x::200", 0.8f, 1.0f, 0.8f, 2.0f},
      {"x:40:150:9", 1.0f, 1.3f, 0.4f, 1.3f},  // only two colons separate: the pitch text is "150:9"
      {"x", 0.5f, 2.5f, 0.5f, 2.5f},           // no colon: the caller's values as they are
      {"x", 0.7f, 0.1f, 0.7f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AUDIO::Play(c.text, c.callerVolume, c.callerPitch);
    // The pool goes by the bare name, so the fields are cut off. Without a colon, find gives npos
    // and substr keeps the whole text.
    const std::string name = std::string(c.text).substr(0, std::string(c.text).find(':'));
    EXPECT_FLOAT_EQ(Pooled(name).volume(), c.volume * 0.6f);  // MEDIUM, the default level
    EXPECT_FLOAT_EQ(Pooled(name).pitch(), c.pitch);
    EXPECT_TRUE(Pooled(name).isPlaying());
  }
}

TEST_F(AudioPlayer, AcceptBeepIsHeardAtAQuarterOfTheLevel) {
  AUDIO::PlayAccept();
  const auto out = Pump(64);
  // The clip is constant, so any frame would serve; the result is 0.075.
  EXPECT_NEAR(out[10], 0.5f * 0.25f * 0.6f, 1e-6);
  EXPECT_FLOAT_EQ(Pooled("ackbeep").pitch(), 1.0f);
}

TEST_F(AudioPlayer, StoredLevelPicksTheVolumeFactorAndOffStillStarts) {
  struct Case {
    int stored;
    // The last two cases lie outside the levels 0 to 3: 4 silences the sound and -1 gives full
    // volume.
    float factor;
  } cases[] = {{0, 0.0f}, {1, 0.3f}, {2, 0.6f}, {3, 1.0f}, {4, 0.0f}, {-1, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SETTINGS::SetVolumeLevel(c.stored);
    EXPECT_FLOAT_EQ(AUDIO::AudioCurrentVolume(), c.factor);
    // A loop that is already playing is not restarted, yet each request must still bring its
    // volume to the new level.
    AUDIO::Play("loop_hum", 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(Pooled("loop_hum").volume(), c.factor);
    EXPECT_TRUE(Pooled("loop_hum").isPlaying());
  }
  EXPECT_STREQ(ToString(AudioVolumeLevel::MEDIUM), "MEDIUM");
}

TEST_F(AudioPlayer, FamilyWithGapsPoolsItsMembersAndPlaysEitherQuietly) {
  Capture log;
  const auto& family = AUDIO::Get("boom#");
  ASSERT_EQ(family.size(), 2u);
  EXPECT_EQ(family[0]->sceneObject()->name, "AUDIO:'boom2' (family boom#)");
  EXPECT_EQ(family[1]->sceneObject()->name, "AUDIO:'boom7' (family boom#)");
  for (auto* member : family) EXPECT_FALSE(member->source().isPlaying()) << "pooling alone starts nothing";
  std::set<size_t> picked;
  for (int i = 0; i < 40; ++i) {
    // Stopping both members first means that whichever plays afterwards is the one this request
    // picked.
    for (auto* member : family) member->source().Stop();
    AUDIO::Play("boom#:50", 1.0f, 1.0f);
    for (size_t m = 0; m < family.size(); ++m)
      if (family[m]->source().isPlaying()) {
        picked.insert(m);
        EXPECT_FLOAT_EQ(family[m]->source().volume(), 0.5f * 0.6f);
      }
  }
  // Each member must come up at least once in the 40 requests.
  EXPECT_EQ(picked, (std::set<size_t>{0, 1}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioPlayer, MissingClipIsReportedOnEveryRequestAndNothingPlays) {
  Capture log;
  // The second round shows that a name already known to be missing is reported again.
  for (int i = 0; i < 2; ++i) {
    AUDIO::Play("gone:50", 1.0f, 1.0f);
    AUDIO::Play("none#", 1.0f, 1.0f);
  }
  EXPECT_EQ(log.Count("Failed to load sound 'gone'"), 2);
  EXPECT_EQ(log.Count("Failed to load sound 'none#'"), 2);
  EXPECT_EQ(log.Lines().size(), 4u);  // no second line from the clip loader
  EXPECT_EQ(Pump(64), std::vector<float>(64, 0.0f));
}

TEST_F(AudioPlayer, NamesThatLeaveTheSoundsFolderFindNothing) {
  // This file does exist, one level above "Sounds", so a failure to find it comes from the name
  // and not from a missing file.
  Clip("secret", Constant(0.5f, 100));
  Capture log;
  AUDIO::Play("../secret", 1.0f, 1.0f);
  // An absolute path is a separate case: std::filesystem's operator/ drops the left side when the
  // right side is absolute.
  AUDIO::Play((root() / "secret").string(), 1.0f, 1.0f);
  EXPECT_EQ(log.Count("Failed to load sound"), 2);
  EXPECT_EQ(Pump(16), std::vector<float>(16, 0.0f));
}

TEST_F(AudioPlayer, PlainNameRestartsWhileALoopNameGoesOnAndStaysMutedUntilAskedAgain) {
  SETTINGS::SetVolumeLevel(3);  // factor 1, so the output reads the clip's position directly
  AUDIO::Play("ramp", 1.0f, 1.0f);
  // Without a restart the next frame would read 0.31, so the 0.01 below can only be the beginning.
  Pump(30);
  AUDIO::Play("ramp", 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(Pump(1)[0], 0.01f);  // back to the first frame
  Pump(100);                            // and let it end

  AUDIO::Play("loop_hum", 1.0f, 1.0f);
  Pump(30);
  AUDIO::Play("loop_hum:50:100", 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(Pump(1)[0], 0.31f * 0.5f);  // the 31st frame, at the new volume
  // After 31 frames 69 remain, so index 69 is the first frame of the next round.
  EXPECT_FLOAT_EQ(Pump(70)[69], 0.01f * 0.5f);  // and round again past the end

  AUDIO::MuteAll();
  // 300 frames are three full rounds of the loop, so the silence is not just a quiet stretch of
  // the ramp.
  EXPECT_EQ(Pump(300), std::vector<float>(300, 0.0f));
  EXPECT_TRUE(Pooled("loop_hum").isPlaying());
  AUDIO::Play("loop_hum", 1.0f, 1.0f);
  EXPECT_GT(Pump(1)[0], 0.0f);
}

TEST_F(AudioPlayer, PurgeDestroysThePoolAndLooksAMissingNameUpAgain) {
  Capture log;
  AUDIO::Play("x", 1.0f, 1.0f);
  AUDIO::Play("late", 1.0f, 1.0f);
  Clip("Sounds/late", Constant(0.5f, 4800));
  AUDIO::Play("late", 1.0f, 1.0f);  // still remembered as missing
  EXPECT_EQ(log.Count("Failed to load sound 'late'"), 2);

  AUDIO::Purge();
  H().Step();
  EXPECT_FALSE(Pooled("x").isPlaying()) << "x's source is a new one";
  EXPECT_EQ(Pump(16), std::vector<float>(16, 0.0f));
  log.Clear();
  AUDIO::Play("late", 1.0f, 1.0f);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(Pooled("late").isPlaying());
  EXPECT_NE(SceneObject::Find("AUDIO:'late'"), nullptr);
}

// The pool's sources, families' included, are made at the purge: a request during play makes none.
TEST_F(AudioPlayer, PurgePreloadsTheFolderSoRequestsFindClipsInMemory) {
  AUDIO::Purge();
  for (const char* object :
       {"AUDIO:'x'", "AUDIO:'loop_hum'", "AUDIO:'boom2' (family boom#)", "AUDIO:'boom7' (family boom#)"})
    EXPECT_NE(SceneObject::Find(object), nullptr) << object;
  EXPECT_EQ(SceneObject::Find("AUDIO:'boom#'"), nullptr);
  std::filesystem::remove(root() / "Sounds/x.wav");
  Capture log;
  AUDIO::Play("x", 1.0f, 1.0f);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_NEAR(Pump(8)[4], 0.5f * 0.6f, 1e-6);
}

// The browser build's sounds come after the start: names asked for before stay silent, never fail, and play
// once the page announces the folder through the app's wiring.
TEST_F(AudioPlayer, SoundsArrivingLaterPlayUnderTheNamesAskedForBefore) {
  Capture log;
  AUDIO::Play("late", 1.0f, 1.0f);
  Clip("Sounds/late", Constant(0.5f, 4800));
  ASSERT_TRUE(platform::Resources::folderArrived);
  platform::Resources::folderArrived("Textures");  // another folder changes nothing
  AUDIO::Play("late", 1.0f, 1.0f);
  EXPECT_EQ(log.Count("Failed to load sound 'late'"), 2);

  platform::Resources::folderArrived("Sounds");
  EXPECT_EQ(log.Count("AUDIO: the sounds arrived (7 clips)"), 1);
  AUDIO::Play("late", 1.0f, 1.0f);
  EXPECT_EQ(log.Count("Failed to load sound 'late'"), 2);
  EXPECT_TRUE(Pooled("late").isPlaying());
}

TEST_F(AudioPlayer, OneShotClipEndsItsObjectAndOnlyPooledSourcesSurviveASceneChange) {
  auto clip = LoadAppAudioClip("Sounds/ramp");
  ASSERT_NE(clip, nullptr);
  AudioSourceComponent* shot = AUDIO::PlayClip(clip);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->sceneObject()->name, "AUDIO.PlayClip(ramp);");
  EXPECT_FLOAT_EQ(shot->source().volume(), 0.6f);
  // Stepping the harness does not advance playback here; the clip moves on only when the mixer is
  // pumped. The 200 frames below outlast its 100, and the step after them removes the object.
  H().Step(2);
  EXPECT_NE(SceneObject::Find("AUDIO.PlayClip(ramp);"), nullptr);  // not yet heard to its end
  Pump(200);
  H().Step();
  EXPECT_EQ(SceneObject::Find("AUDIO.PlayClip(ramp);"), nullptr);

  AUDIO::PlayClip(clip);
  AUDIO::Play("x", 1.0f, 1.0f);
  platform::World::DestroyNonSurvivors();
  EXPECT_EQ(SceneObject::Find("AUDIO.PlayClip(ramp);"), nullptr);
  EXPECT_NE(SceneObject::Find("AUDIO:'x'"), nullptr);
  // The pooled source must still be usable after the scene change, not merely present.
  AUDIO::Play("x", 1.0f, 1.0f);
  EXPECT_TRUE(Pooled("x").isPlaying());
}

TEST_F(AudioPlayer, FrameResultsPlayMuteAndDriveTheSynthesizer) {
  Clip("Synth/synth_click_1", {1.0f}, 22050);
  STATE::process_oneframe_results("snd:x:50;synth:10");
  EXPECT_TRUE(Pooled("x").isPlaying());
  EXPECT_FLOAT_EQ(Pooled("x").volume(), 0.5f * 0.6f);
  ASSERT_NE(SYNTH::instance(), nullptr);
  const auto out = Pump(4);
  EXPECT_NEAR(out[0], 0.5f * 0.5f * 0.6f, 1e-6);
  EXPECT_NEAR(out[1], 0.5f * 0.5f * 0.6f + SYNTH::kClickGain, 1e-6);  // the synthesizer's first click, over x

  STATE::process_oneframe_results("snd:_");
  EXPECT_FLOAT_EQ(Pooled("x").volume(), 0.0f);
  EXPECT_TRUE(Pooled("x").isPlaying());
}

}  // namespace
}  // namespace qb
