// SelectAvailableCheat.h -- the pause menu's cheat page: up to four of the running game's cheats as buttons in
// two columns below a notice; a press sends the cheat to the game at once. Attached by the pause menu on the
// play scene's object and kept, shown or hidden, until play resumes.
#pragma once

#include <functional>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

class SelectAvailableCheat : public platform::Component {
 public:
  static constexpr int MAXCHEATS = 4;
  static constexpr int COLUMNS = 2;
  static constexpr float ButtonYSize = 0.08f;

  // GetYPositionTop: the page's top edge in GUI pixels; ResumeGame: what follows a cheat that restarts play.
  static SelectAvailableCheat* Attach(platform::SceneObject* go, std::function<float()> GetYPositionTop,
                                      std::function<void()> ResumeGame);

  platform::Rect MyR(int n) const;  // cheat button n: two columns, two rows below the notice

  std::function<float()> GetYPositionTop;
  std::function<void()> ResumeGame;
  platform::Rect r_notice;
  float yspacing = 0;

  void Update() override;
  void OnGUI() override;
};

}  // namespace qb
