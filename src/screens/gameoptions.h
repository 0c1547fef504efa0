// gameoptions.h -- the "gameoptions" scene between choosing a game and playing it: in normal use it lets a staged
// promotion show and passes on to play, unless the game has a best run to offer (WATCH BEST); in debug mode on a
// non-TV device it also shows the game's name and SKU and cycles its display resolution before play.
#pragma once

#include <optional>
#include <string>

#include "bridge/RunJournal.h"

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
  // A staged promotion first: taking it up leads back to "mainmenu", declining it (or none) on to play.
  static void AdvanceWithPossiblePromoShowing();
  // "{name} ({SKU})" of the current game in r; the pause menu shows it too.
  static void GuiDisplayGameInfo(const platform::Rect& r);
  // The resolution button's list: three resolutions a line, the game's own marked " ->w,h<- ".
  static std::string ResolutionsText(const Zelk2DGame& game);

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  static void NextResolution();
  void Play() const;  // PLAY!: straight on in debug mode, else past a staged promotion
  void WatchBest();   // the best run on the play screen
  void GuiWatchBest();

  bool developer_ = false;                   // the developer screen (debug mode, not a TV); set by Start
  std::optional<RunJournal::Parsed> bestRun_;  // the game's kept best run, read by Start; taken by WatchBest
  std::string bestRunLabel_;                   // "YOUR BEST: N"
};

}  // namespace qb
