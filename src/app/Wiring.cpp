// Wiring.cpp -- fills every hook listed in Wiring.h.
#include "app/Wiring.h"

#include <functional>
#include <string>
#include <vector>

#include "audio/AUDIO.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "input/MyInput.h"
#include "persistence/Statistics.h"
#include "platform/io/Resources.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "screens/Test1Paused.h"
#include "screens/Test1SideButtons.h"
#include "screens/WatchBestControls.h"
#include "ui/BuildDate.h"
#include "touch/PlayLink.h"
#include "screens/loading.h"

namespace qb::app {

namespace {

// Builds a fresh list on each call, in the catalogue's order, so a caller sees the games enabled
// at that moment and not those at start-up.
std::vector<std::string> EnabledSkus() {
  std::vector<std::string> skus;
  for (const auto& game : dispatcher1::AllEnabledGames()) skus.push_back(game->appsku);
  return skus;
}

// The side buttons of a play scene, acting on it; what play keeps is their touch test.
std::function<bool(platform::Vector2)> CreateSideButtons(test1& play) {
  // The first three callbacks hold play by reference, so they must not run once that scene object
  // is gone.
  Test1SideButtons* buttons = Test1SideButtons::Create(
      [&play] { play.PauseTheGame(false); }, [&play] { play.ToggleSize(); }, [&play] { play.ToggleCameraFollowing(); },
      [] {
        // Looked up on each call, so the answer follows a change of game; with no current game it
        // is false.
        const Zelk2DGame* game = dispatcher1::currentgame();
        return game && game->UsesCameraFollowCommands;
      },
      [] {
        const Zelk2DGame* game = dispatcher1::currentgame();
        return game && game->EnableCameraFollowing();
      });
  // Copies only the raw pointer: the returned test owns nothing and is valid only while the
  // buttons exist.
  return [buttons](platform::Vector2 pointer) { return buttons->CheckBlockedAll(pointer); };
}

}  // namespace

void InstallWiring() {
  dispatcher1::resultsProcessor = STATE::process_oneframe_results;
  MyInput::gameRunning = [] { return STATE::running; };
  Statistics::enabledSkus = EnabledSkus;
  // Read when asked, not copied here: main installs the hooks before it calls LoadGameLibrary.
  BuildDate::libraryVersion = [] { return dispatcher1::libtest1_version; };
  test1::attachPauseMenu = [](platform::SceneObject* playObject) { Test1Paused::Attach(playObject); };
  test1::createSideButtons = CreateSideButtons;
  test1::attachWatchControls = [](test1& play) { WatchBestControls::Attach(play); };
  ProductConfiguration::reloadGameList = loading::TriggerReloadAllGames;
  PlayLink::SetAnalogChannel = &test1::SetAnalogChannel;
  PlayLink::TriggerGlobalPause = &STATE::TriggerGlobalPause;
  PlayLink::DispatchOP2AndProcessResults = &STATE::DispatchOP2AndProcessResults;
  platform::Resources::folderArrived = [](const std::string& folder) {
    // Compares the text exactly, so "Synth" arriving does nothing here; SYNTH::ProcessCommand
    // tries its click clip again at each valid rate until it loads.
    if (folder == AUDIO::dirname_base) AUDIO::SoundsArrived();
  };
}

}  // namespace qb::app
