// Wiring.h -- the one place that connects subsystems whose calls run upward, against the include order
// (platform, then input and persistence, then audio, ui and bridge, then presentation, touch and online, then
// play, then screens). main() and the test harness both call InstallWiring, so tests run the app's own wiring;
// a test that needs a stand-in replaces one hook after it.
#pragma once

namespace qb::app {

/*
 * The hooks, each declared next to the code that calls it, and what InstallWiring puts there:
 *
 *   dispatcher1::resultsProcessor   bridge → play    a cheat step's answer is carried out:
 *                                                    STATE::process_oneframe_results
 *   MyInput::gameRunning            input → play     the escape rules tell play from the menus: STATE::running
 *   Statistics::enabledSkus         persistence → bridge   the totals count the catalogue's enabled games:
 *                                                    the SKUs of dispatcher1::AllEnabledGames
 *   BuildDate::libraryVersion       ui → bridge      the version label names the game library:
 *                                                    dispatcher1::libtest1_version
 *   test1::attachPauseMenu          play → screens   pausing shows the pause menu: Test1Paused::Attach
 *   test1::createSideButtons        play → screens   play starts with the side buttons beside the picture:
 *                                                    Test1SideButtons::Create, acting on that play scene,
 *                                                    whose CheckBlockedAll keeps their touches off the game
 *   PlayLink (every member)         touch → play     the touch controls call the play screen:
 *                                                    SetAnalogChannel is test1::SetAnalogChannel;
 *                                                    TriggerGlobalPause (the MENU button) and
 *                                                    DispatchOP2AndProcessResults (the labels asked for with
 *                                                    SET_CONTROLS) are STATE's
 *   ProductConfiguration::reloadGameList   bridge → screens   every rebuild of the game list goes through the
 *                                                    loading screen: loading::TriggerReloadAllGames
 *   Resources::folderArrived       platform → audio   the sounds fetched after the start (the browser
 *                                                    build) are taken up: AUDIO::SoundsArrived
 *
 * Everything else calls downward and needs no hook: the play state that touch and the device facts read
 * (hard keys, flags, the picture-touch offer, the controls container, the pause menu) is PlayState's, in
 * bridge, which STATE derives from; the frame results call the sounds, the synthesizer, the
 * sliding messages, the scoreboards and the event server themselves, the play screen hands its picture to
 * the presentation surfaces, and the remote configuration reaches the catalogue through the stored text
 * that ProductConfiguration reads at every rebuild.
 */
void InstallWiring();

}  // namespace qb::app
