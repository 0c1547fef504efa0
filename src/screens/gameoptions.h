// gameoptions.h -- the "gameoptions" scene between choosing a game and playing it. In normal use it only
// passes on to play; in debug mode on a non-TV device it is a developer screen showing the game's name and
// SKU and cycling its display resolution before play.
#pragma once

#include <string>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

class Zelk2DGame;

class gameoptions : public platform::Component {
 public:
  static constexpr const char* kSceneName = "gameoptions";
  static void BuildScene();  // one object "gameoptions" carrying this screen

  static void GoBack();                // accept sound, to "mainmenu"
  static void AdvanceDirectlyToPlay();  // to "test1"
  // "{name} ({SKU})" of the current game in r; the pause menu shows it too.
  static void GuiDisplayGameInfo(const platform::Rect& r);
  // The resolution button's list: three resolutions a line, the game's own marked " ->w,h<- ".
  static std::string ResolutionsText(const Zelk2DGame& game);

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  static void NextResolution();
};

}  // namespace qb
