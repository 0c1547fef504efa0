// gameoptions.cpp -- the step into play, and its developer face.
#include "screens/gameoptions.h"

#include "audio/AUDIO.h"
#include "bridge/BestRun.h"
#include "bridge/dispatcher1.h"
#include "input/CTRLR.h"
#include "input/MyInput.h"
#include "input/configure.h"
#include "online/PromoModule.h"
#include "persistence/SETTINGS.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "screens/mainmenu.h"
#include "ui/ColorSchemes.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"
#include "ui/UIEffects.h"

namespace qb {

namespace Gui = platform::Gui;
namespace Input = platform::Input;
using platform::KeyCode;

// Decides on entry whether there is a reason to stop before play, and moves on at once when there
// is none. Start settles developer_ and bestRun_, and the keys, the drawing and the route into
// play all read them. Update and OnGUI end in the same Play, WatchBest, GoBack and NextResolution,
// so a key and its button act alike. WatchBest empties bestRun_, which also withdraws its own key
// and button.
void gameoptions::BuildScene() { platform::SceneObject::Create("gameoptions")->AddComponent<gameoptions>(); }

void gameoptions::GoBack() {
  AUDIO::PlayAccept();
  STATE::GotoScene(std::string(mainmenu::s_Mainmenu));
}

void gameoptions::AdvanceDirectlyToPlay() { STATE::GotoScene(std::string(mainmenu::s_PlaygameTest1)); }

void gameoptions::AdvanceWithPossiblePromoShowing() {
  // The order of the callbacks matters: the first is for a promotion taken up, the second for
  // every other outcome.
  PromoModule::instance()->DisplayIfStaged([] { STATE::GotoScene(std::string(mainmenu::s_Mainmenu)); },
                                           AdvanceDirectlyToPlay);
}

void gameoptions::GuiDisplayGameInfo(const platform::Rect& r) {
  Gui::Label(r, dispatcher1::currentgamename() + " (" + dispatcher1::currentgamesku() + ")", OurStyles::LABELCJ(18));
}

std::string gameoptions::ResolutionsText(const Zelk2DGame& game) {
  std::string text;
  for (size_t i = 0; i < game.resolutions.size(); ++i) {
    // The break goes before indexes 3, 6 and so on, so seven resolutions give lines of 3, 3 and 1
    // with no empty line at either end.
    if (i > 0 && i % 3 == 0) text += "\n";
    const platform::Vector2 r = game.resolutions[i];
    const std::string size = std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y));
    // Both forms add three characters on each side, so moving the mark from one entry to another
    // keeps each line's length.
    text += static_cast<int>(i) == game.whichResolution() ? " ->" + size + "<- " : "   " + size + "   ";
  }
  return text;
}

void gameoptions::NextResolution() {
  // Without a current game this does nothing. The raised index is not checked against the list
  // here, so what follows the last resolution is up to set_whichResolution.
  if (Zelk2DGame* game = dispatcher1::currentgame()) game->set_whichResolution(game->whichResolution() + 1);
}

// The screen stays only when it has something to offer: the developer's resolutions, or a best run to watch.
void gameoptions::Start() {
  // Read once per visit: a later change of debug mode does not alter a screen already open.
  developer_ = STATE::DebugModeEnabled && !configure::IsTV();
  bestRun_ = BestRun::Load(dispatcher1::currentgamesku());
  if (bestRun_) bestRunLabel_ = "YOUR BEST: " + std::to_string(BestRun::Score(dispatcher1::currentgamesku()));
  if (!developer_ && !bestRun_) {
    // No return follows, so the background and the audio purge below are carried out on this route
    // too.
    platform::Destroy(this);
    AdvanceWithPossiblePromoShowing();
  }
  ColorSchemes::SetCameraBackground(SETTINGS::BGColorNo());
  AUDIO::Purge();
}

void gameoptions::Play() const {
  if (developer_)
    AdvanceDirectlyToPlay();
  else
    AdvanceWithPossiblePromoShowing();
}

void gameoptions::WatchBest() {
  AUDIO::PlayAccept();
  // The run is moved out rather than copied, and it has to be handed over before the play scene is
  // requested.
  test1::WatchNext(std::move(*bestRun_));
  // A moved-from optional still counts as filled. Without the reset, W or the button could hand
  // over the emptied run a second time.
  bestRun_.reset();
  STATE::GotoScene(std::string(mainmenu::s_PlaygameTest1));
}

// Keys: R cycles the resolution (developer screen), W watches the best run, Return plays, Escape goes back; a
// controller's A plays, X watches and B goes back.
void gameoptions::Update() {
  if (developer_ && Input::GetKeyDown(KeyCode::R)) {
    AUDIO::PlayAccept();
    NextResolution();
  }
  const MyInput* pad = configure::ReadsController() ? MyInput::Instance() : nullptr;
  // Tested before Return and guarded by bestRun_, because WatchBest dereferences it. If W and
  // Return go down in the same frame, the best run wins.
  if (bestRun_ && (Input::GetKeyDown(KeyCode::W) || (pad && pad->Button3Down()))) return WatchBest();
  if (Input::GetKeyDown(KeyCode::Return) || (pad && pad->Button1Down())) return Play();
  if (Input::GetKeyDown(KeyCode::Escape) || (pad && pad->Button2Down())) GoBack();
}

void gameoptions::OnGUI() {
  const platform::Rect title = MR::SR(0.2f, 0.05f, 0.6f, 0.1f);
  Gui::Label(title, "GAME OPTIONS", OurStyles::LABELCJ(24));
  GuiDisplayGameInfo({title.x, title.y + 0.75f * title.height, title.width, title.height});
  const Zelk2DGame* game = dispatcher1::currentgame();
  if (developer_) {
    // With no current game the button is still drawn, with an empty list under its caption.
    const std::string list = game ? ResolutionsText(*game) : std::string();
    if (Gui::Button(MR::SR(0.15f, 0.4f, 0.7f, 0.2f), "Touch to Cycle Resolutions:\n" + list, OurStyles::BUTTONBASE(14))) {
      AUDIO::PlayAccept();
      NextResolution();
    }
  }
  if (bestRun_) GuiWatchBest();
  mainmenu::GuiBack(&gameoptions::GoBack);
  const platform::Rect play = mainmenu::r_play();
  mainmenu::ColorRect(play, mainmenu::color_play);
  // Called after the coloured block is drawn, so the block stays still and just the PLAY! button
  // moves. The matrix is set back to identity at the end so that later drawing is not moved as
  // well.
  UIEffects::Wiggle(play);
  if (Gui::Button(play, "PLAY!", OurStyles::LABELCJ(24))) {
    AUDIO::PlayAccept();
    Play();
  }
  Gui::matrix = platform::Matrix2D::Identity();
}

// Below the resolutions on the developer screen, else in their place; a TV shows the controller's X beside it.
void gameoptions::GuiWatchBest() {
  // The caption takes the half button height directly above r, so r has to leave that much room
  // below whatever stands over it.
  const platform::Rect r = MR::SR(0.15f, developer_ ? 0.64f : 0.4f, 0.7f, 0.12f);
  Gui::Label({r.x, r.y - 0.5f * r.height, r.width, 0.5f * r.height}, bestRunLabel_, OurStyles::LABELCJ(14));
  if (Gui::Button(r, "WATCH BEST", OurStyles::BUTTONBASE(20))) WatchBest();
  if (configure::IsTV()) CTRLR::GuiControllerButton({r.x - 0.6f * r.height, r.center().y}, CTRLR::X);
}

}  // namespace qb
