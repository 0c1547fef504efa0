// StaticResetTest.cpp -- the one reset switch reaches the run state of every shell subsystem: state changed
// through each class's own calls is back at its start value once the harness has reset on its way out.
#include <gtest/gtest.h>

#include <functional>

#include "audio/SYNTH.h"
#include "input/keycodemapping.h"
#include "online/CreditsReader.h"
#include "online/PlayerServices.h"
#include "persistence/SETTINGS.h"
#include "platform/audio/Mixer.h"
#include "platform/device/Screen.h"
#include "screens/Escape.h"
#include "support/Harness.h"
#include "ui/SlidingMessage.h"

namespace qb {
namespace {

class RefusingServices : public PlayerServices {
 public:
  void Authenticate(Done done) override { done(false); }
  void ReportScore(long long, const std::string&, Done done) override { done(false); }
  void ReportProgress(const std::string&, double, Done done) override { done(false); }
};

TEST(StaticReset, EveryShellSubsystemStartsOverAfterTheReset) {
  RefusingServices installed;
  const struct {
    const char* what;
    std::function<void()> change;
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
    testing::Harness h{{.width = 64, .height = 64}};
    for (const auto& c : cases) {
      c.change();
      ASSERT_FALSE(c.atStart()) << c.what << " did not change";
    }
  }
  for (const auto& c : cases) EXPECT_TRUE(c.atStart()) << c.what;
}

}  // namespace
}  // namespace qb
