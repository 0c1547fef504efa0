// ztestonly_sound_auditionTest.cpp -- the sound audition: which sounds it lists from the Sounds folder, and the
// scene reached from the options screen in debug mode playing one on a click and on the keys, paging, and BACK.
#include "screens/ztestonly_sound_audition.h"

#include <gtest/gtest.h>

#include "audio/AUDIO.h"
#include "audio/AudioSourceComponent.h"
#include "audio/SYNTH.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "screens/ScreensFixture.h"
#include "screens/options.h"
#include "support/GuiQuery.h"

namespace qb {
namespace {

using Kind = ztestonly_sound_audition::Entry::Kind;
using platform::KeyCode;

// Checks the list built from file names on its own, then plays from it in the running scene.
// ListEntries needs no scene: it drops names that are not sounds, sorts the clips, groups numbered
// ones into families and adds the synth click last. The scene test goes in through the options
// screen and compares what is selected, played and shown with that same list.
TEST(SoundAuditionList, ListsEachClipThenFamiliesOfTwoOrMoreThenTheSynthClick) {
  const auto entries = ztestonly_sound_audition::ListEntries(
      {"brick2.wav", "march1.wav", "brick1.wav", "readme.txt", "mox_pop3.wav", "loop_hum.wav", "mox_pop1.wav", ".wav"});
  std::vector<std::pair<Kind, std::string>> got;
  for (const auto& e : entries) got.emplace_back(e.kind, e.request);
  const std::vector<std::pair<Kind, std::string>> want = {
      {Kind::Clip, "brick1"},   {Kind::Clip, "brick2"},    {Kind::Clip, "loop_hum"},
      {Kind::Clip, "march1"},   {Kind::Clip, "mox_pop1"},  {Kind::Clip, "mox_pop3"},
      {Kind::Family, "brick#"}, {Kind::Family, "mox_pop#"}, {Kind::SynthClick, SYNTH::kClickClip},
  };
  EXPECT_EQ(got, want);  // march1 alone is no family; members need not be contiguous
  EXPECT_EQ(entries[6].label, "brick# (2)");
}

class SoundAudition : public testing::ScreensFixture {
 protected:
  // Goes through the options screen with debug mode on, since the button appears only then. A
  // missing scene gives null, which the caller must check; the checks here are EXPECT because
  // ASSERT cannot be used in a function that returns a value.
  ztestonly_sound_audition* Open() {
    Boot();
    STATE::DebugModeEnabled = true;
    h().LoadScene(options::kSceneName);
    h().Step(1);
    EXPECT_TRUE(Tap("SOUND AUDIT", 2));
    EXPECT_EQ(Scene(), ztestonly_sound_audition::kSceneName);
    auto* object = platform::SceneObject::Find(ztestonly_sound_audition::kSceneName);
    return object ? object->GetComponent<ztestonly_sound_audition>() : nullptr;
  }
  // A name may have several sources, and one playing is enough.
  static bool Sounds(const std::string& name) {
    for (AudioSourceComponent* source : AUDIO::Get(name))
      if (source->source().isPlaying()) return true;
    return false;
  }
};

TEST_F(SoundAudition, AClickOrReturnPlaysASoundPagesTurnAndBackGoesToTheOptions) {
  ztestonly_sound_audition* scene = Open();
  ASSERT_NE(scene, nullptr);
  const auto& entries = scene->entries();
  ASSERT_GT(entries.size(), 20u);  // the app's own sounds and every game's
  EXPECT_TRUE(testing::GuiShows(h(), std::to_string(entries.size()) + " sounds"));
  EXPECT_TRUE(testing::GuiShows(h(), "Last played: nothing yet"));

  ASSERT_TRUE(Tap("bounce"));
  EXPECT_TRUE(Sounds("bounce"));
  // Only the start of the text is compared, so the digits after "0." are left open.
  EXPECT_TRUE(testing::GuiShows(h(), "Last played: bounce (bounce, 0."));

  // The click also selected the sound, so the right arrow leads to the entry after it and Return
  // plays that one. The number is taken before the key moves the selection.
  const int next = scene->selected() + 1;
  Key(KeyCode::RightArrow);
  Key(KeyCode::Return);
  EXPECT_EQ(scene->lastPlayed(), entries[static_cast<size_t>(next)].request);
  EXPECT_TRUE(Sounds(entries[static_cast<size_t>(next)].request));

  ASSERT_TRUE(Tap("STOP ALL"));
  // Bounce was started by the click, so this shows that stopping reaches sounds other than the
  // last one played.
  EXPECT_FALSE(Sounds("bounce"));

  EXPECT_TRUE(testing::GuiShows(h(), "Page 1/"));
  ASSERT_TRUE(Tap("NEXT"));
  EXPECT_TRUE(testing::GuiShows(h(), "Page 2/"));
  // The first entry belongs to page 1, so its button must be gone once the page has turned.
  EXPECT_FALSE(testing::FindButton(h(), entries[0].label));

  ASSERT_TRUE(Tap("BACK", 2));
  EXPECT_EQ(Scene(), options::kSceneName);
}

}  // namespace
}  // namespace qb
