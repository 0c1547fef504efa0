// SelectAvailableCheat.cpp -- the cheat buttons and what a press sends.
#include "screens/SelectAvailableCheat.h"

#include <algorithm>

#include "audio/AUDIO.h"
#include "bridge/dispatcher1.h"
#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "ui/MR.h"
#include "ui/MyGUIDepths.h"
#include "ui/OurStyles.h"

namespace qb {

namespace {

// Offers the running game's first few cheats as buttons and sends the pressed one's key to the
// game while the menu is still up. Update stores the notice rectangle and the row spacing, OnGUI
// places each button through MyR, and at most one press is handled per pass. Both callbacks come
// from Attach: the position one must be callable, since Update calls it unchecked, while an empty
// ResumeGame is skipped.
constexpr platform::Color kYellow{1, 0.92f, 0.016f, 1};

}  // namespace

SelectAvailableCheat* SelectAvailableCheat::Attach(platform::SceneObject* go, std::function<float()> GetYPositionTop,
                                                   std::function<void()> ResumeGame) {
  auto* page = go->AddComponent<SelectAvailableCheat>();
  page->GetYPositionTop = std::move(GetYPositionTop);
  page->ResumeGame = std::move(ResumeGame);
  page->Update();  // the layout is known before the first pass draws
  return page;
}

platform::Rect SelectAvailableCheat::MyR(int n) const {
  platform::Rect r = MR::SR(0.05f + 0.5f * static_cast<float>(n % COLUMNS), 0, 0.4f, ButtonYSize);
  // Row 0 belongs to the notice, hence the + 1: button 3 goes to column 1, row 2, at x 0.55 and
  // two spacings below the top.
  r.y = GetYPositionTop() + yspacing * static_cast<float>(n / COLUMNS + 1);
  return r;
}

void SelectAvailableCheat::Update() {
  yspacing = MR::H() * ButtonYSize * 1.2f;
  r_notice = MR::SR(0.2f, 0, 0.6f, 0.08f);
  r_notice.y = GetYPositionTop();
}

void SelectAvailableCheat::OnGUI() {
  platform::Gui::depth = MyGUIDepths::GAME_CONTROLS;
  platform::Gui::color = kYellow;
  platform::Gui::Label(r_notice, "Tap a button below to activate cheat.\nMost cheats invalidate high scores.",
                       OurStyles::LABELCJ(12));
  platform::Gui::color = platform::Color::White();
  const Zelk2DGame* game = dispatcher1::currentgame();
  if (!game || !game->cheatKeys) return;
  const int shown = std::min(MAXCHEATS, static_cast<int>(game->cheatKeys->size()));
  for (int n = 0; n < shown; ++n) {
    const CheatKey cheat = (*game->cheatKeys)[static_cast<size_t>(n)];  // a copy: the step may rebuild the list
    if (!platform::Gui::Button(MyR(n), cheat.description, OurStyles::BUTTONBASE(10))) continue;
    AUDIO::PlayAccept();
    platform::Log::Info("CHEAT: '" + platform::Log::Printable(cheat.description) + "' sent to " +
                        platform::Log::Printable(dispatcher1::currentgamesku()));
    dispatcher1::SendCheatKeystrokeAndPumpOneFrame(static_cast<unsigned char>(cheat.key));
    if (cheat.restartPlay && ResumeGame) ResumeGame();
    // The step may have left a shorter list than the one shown was counted from, so the loop must
    // not go on.
    return;
  }
}

}  // namespace qb
