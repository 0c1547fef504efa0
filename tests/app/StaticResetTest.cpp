// StaticResetTest.cpp -- the one reset switch reaches the run state of every shell subsystem: state changed
// through each class's own calls is back at its start value once the harness has reset on its way out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "audio/SYNTH.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "input/keycodemapping.h"
#include "online/CreditsReader.h"
#include "online/PlayerServices.h"
#include "persistence/SETTINGS.h"
#include "platform/audio/Mixer.h"
#include "platform/device/Screen.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "play/AttractMode.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "screens/Escape.h"
#include "support/Harness.h"
#include "touch/UIButtonFactory.h"
#include "touch/UIButtonOverlayManager.h"
#include "ui/SlidingMessage.h"

namespace qb {
namespace {

// Answers every request at once with done(false), inside the call itself. The player services row
// needs only its address, which it compares with the service current after the reset.
class RefusingServices : public PlayerServices {
 public:
  void Authenticate(Done done) override { done(false); }
  void ReportScore(long long, const std::string&, Done done) override { done(false); }
  void ReportProgress(const std::string&, double, Done done) override { done(false); }
};

TEST(StaticReset, EveryShellSubsystemStartsOverAfterTheReset) {
  // Declared ahead of the table and the harness block, because a row keeps a reference to it and
  // the last loop still compares its address after the harness is gone.
  RefusingServices installed;
  // Each row's check is used twice: it must be false straight after the row's change and true once
  // the harness is gone.
  const struct {
    const char* what;
    std::function<void()> change;
    // Where a check joins two values with &&, one moved value is enough to count as changed, but
    // both must be back at the end: remapped keys needs kcLeft and PresetNo at 0 again.
    std::function<bool()> atStart;
  } cases[] = {
      {"back destination", [] { Escape::SetDestination("options"); },
       [] { return Escape::destination() == "mainmenu"; }},
      {"remapped keys", [] { keycodemapping::RestoreDefaultKeyCodes(); },
       [] { return keycodemapping::state().kcLeft == 0 && keycodemapping::state().PresetNo == 0; }},
      {"details mode", [] { SETTINGS::SetDetailsType(DetailsType::APPINFO); },
       [] { return SETTINGS::GetDetailsType() == DetailsType::ATTRACT; }},
      {"message rows", [] { SlidingMessage::Create("hello"); }, [] { return SlidingMessage::slotSequencer() == 0; }},
      {"credits fetch", [] { CreditsReader::Create(); }, [] { return !CreditsReader::HaveLaunched(); }},
      {"synthesizer", [] { SYNTH::Command("10"); }, [] { return SYNTH::instance() == nullptr; }},
      {"player services", [&] { PlayerServices::Install(&installed); },
       [&] { return &PlayerServices::Current() != &installed; }},
      {"master volume", [] { platform::Mixer::SetMasterVolume(0.5f); },
       [] { return platform::Mixer::masterVolume() == 1.0f; }},
      {"screen size", [] { platform::Screen::SetSize(100, 50); }, [] { return platform::Screen::width() == 1280; }},
  };
  {
    // The inner block ends the harness before the last loop, since its way out is what resets. The
    // screen size row then expects a width of 1280, neither the 64 asked for here nor the 100 the
    // row sets.
    testing::Harness h{{.width = 64, .height = 64}};
    for (const auto& c : cases) {
      c.change();
      // Without this check a change that did nothing would pass the last loop with no reset at
      // all. It runs before the next row's change, so a failure points at its own row, and it ends
      // the test there.
      ASSERT_FALSE(c.atStart()) << c.what << " did not change";
    }
  }
  // EXPECT rather than ASSERT, so one subsystem left over does not hide the others; what names
  // each in the failure text.
  for (const auto& c : cases) EXPECT_TRUE(c.atStart()) << c.what;
}

// Works like the table above, for state held by the play, touch and bridge classes. The rows share
// one harness, so the changes pile up and a single reset has to undo them together.
TEST(StaticReset, ThePlayTouchAndBridgeRecordsStartOverAfterTheReset) {
  const struct {
    const char* what;
    std::function<void()> change;
    // The step count row needs both frameCounter and apparentFrameRate at 0 after the reset,
    // though either one moving is enough to show the step was counted.
    std::function<bool()> atStart;
  } cases[] = {
      {"shared play state", [] { STATE::hardkeys |= HARDKEY::UP; }, [] { return STATE::hardkeys == 0; }},
      {"picture limits", [] { STATE::SetPresentationVerticalLimits(600, 100); },
       [] { return STATE::PresentationScreenTop == 0; }},
      {"play screen wait", [] { test1::SetWaitStateTime(250); }, [] { return test1::PendingWaitStateTime == 0; }},
      {"attract demo", [] { AttractMode::Create(); }, [] { return !AttractMode::IsRunning(); }},
      {"key labels", [] { UIButtonFactory::ApplyButtonLabel(HARDKEY::UP, "jump"); },
       [] { return UIButtonFactory::LastCommandedKeyLabels().empty(); }},
      {"control areas",
       [] {
         // Filled before the next call, which passes the address of this shared variable and not a
         // copy of it.
         STATE::CurrentUIButtons = platform::SceneObject::Create("CurrentUIButtons");
         // The function's answer for a position plays no part here; the row only looks at whether
         // the manager's instance exists.
         UIButtonOverlayManager::AddFunction(&STATE::CurrentUIButtons, [](platform::Vector3) { return true; });
       },
       [] { return UIButtonOverlayManager::instance == nullptr; }},
      {"error display", [] { ProductConfiguration::DisplayErrorMessages = true; },
       [] { return !ProductConfiguration::DisplayErrorMessages; }},
      {"step count", [] { dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0); },
       [] { return dispatcher1::frameCounter == 0 && dispatcher1::apparentFrameRate == 0; }},
      {"camera memory", [] { dispatcher1::SetCamera(30, 40, 1); }, [] { return dispatcher1::LastCameraX == 0; }},
      {"device override", [] { dispatcher1::SetDeviceClassForNow("tv", true); },
       [] { return !dispatcher1::configurationOverride; }},
      {"colour buffer", [] { dispatcher1::CallNativeRenderColor(4, true); }, [] { return dispatcher1::pixels.empty(); }},
      {"catalogue", [] { dispatcher1::UseGamesForTests({std::make_shared<Zelk2DGame>(0)}); },
       [] { return dispatcher1::AllGamesOnChip().empty(); }},
  };
  {
    testing::Harness h{{.width = 64, .height = 64}};
    // Declared after the harness and so destroyed before it: capturing has ended by the time the
    // harness resets.
    platform::Log::Capture capture;  // the step and the colour call without a game library
    for (const auto& c : cases) {
      c.change();
      ASSERT_FALSE(c.atStart()) << c.what << " did not change";
    }
  }
  // Runs with the harness and the capture both gone, so it reads the bare static state.
  for (const auto& c : cases) EXPECT_TRUE(c.atStart()) << c.what;
}

}  // namespace
}  // namespace qb
