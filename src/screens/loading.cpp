// loading.cpp -- the loading screen's two-frame task: pick a tint, rebuild the catalogue, go on.
#include "screens/loading.h"

#include <string>

#include "bridge/dispatcher1.h"
#include "platform/gui/Gui.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "play/STATE.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"

namespace qb {

namespace {

// Set by the loading task once it rebuilt the catalogue, cleared by TriggerReloadAllGames.
bool g_gamesUpToDate = false;

const bool registered = platform::RegisterStaticReset([] { g_gamesUpToDate = false; });

float DimChannel() { return 0.1f + 0.3f * platform::Random::value(); }

}  // namespace

bool loading::GamesUpToDate() {
  (void)registered;
  return g_gamesUpToDate;
}

void loading::BuildScene() {
  platform::SceneObject::Create("loading")->AddComponent<loading>();
}

void loading::TriggerReloadAllGames() {
  g_gamesUpToDate = false;
  STATE::GotoScene(std::string(kSceneName));
}

void loading::DoProceed() { STATE::GotoScene(std::string("mainmenu")); }

void loading::Start() { StartTask(Load()); }

platform::Task loading::Load() {
  color = {DimChannel(), DimChannel(), DimChannel(), 1};
  co_await platform::NextFrame();
  if (!g_gamesUpToDate) {
    dispatcher1::ReloadGameList();
    g_gamesUpToDate = true;
  }
  co_await platform::NextFrame();
  DoProceed();
}

void loading::OnGUI() {
  platform::Gui::color = color;
  platform::Gui::Label(MR::SR(0, 0.35f, 1, 0.1f), "LOADING...", OurStyles::LABELCJ(24));
}

}  // namespace qb
