// gameoptions.cpp -- the step into play, and its developer face.
#include "screens/gameoptions.h"

#include "audio/AUDIO.h"
#include "bridge/dispatcher1.h"
#include "input/configure.h"
#include "online/PromoModule.h"
#include "persistence/SETTINGS.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "screens/mainmenu.h"
#include "ui/ColorSchemes.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"
#include "ui/UIEffects.h"

namespace qb {

namespace Gui = platform::Gui;
namespace Input = platform::Input;
using platform::KeyCode;

void gameoptions::BuildScene() { platform::SceneObject::Create("gameoptions")->AddComponent<gameoptions>(); }

void gameoptions::GoBack() {
  AUDIO::PlayAccept();
  STATE::GotoScene(std::string(mainmenu::s_Mainmenu));
}

void gameoptions::AdvanceDirectlyToPlay() { STATE::GotoScene(std::string(mainmenu::s_PlaygameTest1)); }

void gameoptions::AdvanceWithPossiblePromoShowing() {
  PromoModule::instance()->DisplayIfStaged([] { STATE::GotoScene(std::string(mainmenu::s_Mainmenu)); },
                                           AdvanceDirectlyToPlay);
}

void gameoptions::GuiDisplayGameInfo(const platform::Rect& r) {
  Gui::Label(r, dispatcher1::currentgamename() + " (" + dispatcher1::currentgamesku() + ")", OurStyles::LABELCJ(18));
}

std::string gameoptions::ResolutionsText(const Zelk2DGame& game) {
  std::string text;
  for (size_t i = 0; i < game.resolutions.size(); ++i) {
    if (i > 0 && i % 3 == 0) text += "\n";
    const platform::Vector2 r = game.resolutions[i];
    const std::string size = std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y));
    text += static_cast<int>(i) == game.whichResolution() ? " ->" + size + "<- " : "   " + size + "   ";
  }
  return text;
}

void gameoptions::NextResolution() {
  if (Zelk2DGame* game = dispatcher1::currentgame()) game->set_whichResolution(game->whichResolution() + 1);
}

void gameoptions::Start() {
  if (!(STATE::DebugModeEnabled && !configure::IsTV())) {
    platform::Destroy(this);
    AdvanceWithPossiblePromoShowing();
  }
  ColorSchemes::SetCameraBackground(SETTINGS::BGColorNo());
  AUDIO::Purge();
}

void gameoptions::Update() {
  if (Input::GetKeyDown(KeyCode::R)) {
    AUDIO::PlayAccept();
    NextResolution();
  }
  if (Input::GetKeyDown(KeyCode::Return)) AdvanceDirectlyToPlay();
  if (Input::GetKeyDown(KeyCode::Escape)) GoBack();
}

void gameoptions::OnGUI() {
  const platform::Rect title = MR::SR(0.2f, 0.05f, 0.6f, 0.1f);
  Gui::Label(title, "GAME OPTIONS", OurStyles::LABELCJ(24));
  GuiDisplayGameInfo({title.x, title.y + 0.75f * title.height, title.width, title.height});
  const Zelk2DGame* game = dispatcher1::currentgame();
  const std::string list = game ? ResolutionsText(*game) : std::string();
  if (Gui::Button(MR::SR(0.15f, 0.4f, 0.7f, 0.2f), "Touch to Cycle Resolutions:\n" + list, OurStyles::BUTTONBASE(14))) {
    AUDIO::PlayAccept();
    NextResolution();
  }
  mainmenu::GuiBack(&gameoptions::GoBack);
  const platform::Rect play = mainmenu::r_play();
  mainmenu::ColorRect(play, mainmenu::color_play);
  UIEffects::Wiggle(play);
  if (Gui::Button(play, "PLAY!", OurStyles::LABELCJ(24))) {
    AUDIO::PlayAccept();
    AdvanceDirectlyToPlay();
  }
  Gui::matrix = platform::Matrix2D::Identity();
}

}  // namespace qb
