// test1_watch.cpp -- the play screen showing a kept run instead of play: the run's journal fed to the library at
// the game's own step rate (or 2 or 4 of its steps a game step, or paused), nothing recorded, counted or saved.
#include <utility>

#include "audio/AUDIO.h"
#include "bridge/dispatcher1.h"
#include "persistence/SETTINGS.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "ui/ColorSchemes.h"
#include "ui/DrawTextures.h"
#include "ui/SlidingMessage.h"

namespace qb {

void test1::WatchNext(RunJournal::Parsed run) { state.runToWatch = std::move(run); }

/*
 * The journal holds the whole start of its round (game number, resolution, RESET, the table it started from,
 * the parameters), so the scene builds only the picture and the camera around it: no journal begins, no table
 * is sent, no launch is counted, and no game controls are made (the watch controls take their place).
 */
void test1::StartWatching() {
  watchRun_ = std::move(state.runToWatch);
  state.runToWatch.reset();
  if (!dispatcher1::currentgame()) {
    platform::Log::Error("PLAY: no current game, so no run to watch");
    watchRun_.reset();
    STATE::running = false;
    return;
  }
  watchPlayer_.emplace(*watchRun_);
  dispatcher1::ResetCamera();
  PendingWaitStateTime = 0;
  STATE::currentTest1 = this;
  AUDIO::Purge();
  SlidingMessage::Reset();
  STATE::running = true;
  BuildPresentationAndCamera();
  numTouches = numTouchesQualifyingForPause = 0;
  ColorSchemes::SetCameraBackground(SETTINGS::BGColorNo());
  started_ = true;
  platform::Log::Info("PLAY: watching the best run of " + watchRun_->header.sku + " (" +
                      std::to_string(watchPlayer_->Steps()) + " steps)");
  if (attachWatchControls) attachWatchControls(*this);
}

// What the game draws lasts one of its steps, as in play; the picture is fetched once for the frame.
void test1::WatchFrame() {
  if (watchPaused_ || watchPlayer_->Done() || !StepDue()) return;
  for (int i = 0; i < watchSpeed_ && !watchPlayer_->Done(); ++i) {
    DrawTextures::Instance()->Clear();
    if (const std::optional<std::string_view> answer = watchPlayer_->Step()) STATE::process_oneframe_results(*answer);
  }
  PresentPicture();
  UpdateCameraFollowing();
}

void test1::SetWatchSpeed(int speed) {
  for (int allowed : kWatchSpeeds)
    if (speed == allowed) watchSpeed_ = speed;
}

void test1::NextWatchSpeed() { SetWatchSpeed(watchSpeed_ >= 4 ? 1 : watchSpeed_ * 2); }

void test1::LeaveWatching() {
  STATE::running = false;
  if (platform::SceneRegistry::Contains("mainmenu")) STATE::GotoScene(std::string("mainmenu"));
}

}  // namespace qb
