// Escape.cpp -- the back key, the BACK button and their one destination.
#include "screens/Escape.h"

#include "audio/AUDIO.h"
#include "input/MyInput.h"
#include "platform/scene/StaticState.h"
#include "play/STATE.h"
#include "screens/mainmenu.h"

namespace qb {

namespace {

constexpr const char* kDefaultDestination = "mainmenu";

const bool registered = platform::RegisterStaticReset([] { Escape::ResetStaticState(); });

}  // namespace

std::string Escape::destination = kDefaultDestination;

void Escape::ResetStaticState() {
  (void)registered;
  destination = kDefaultDestination;
}

void Escape::DoEscape() {
  AUDIO::PlayAccept();
  STATE::GotoScene(destination);
}

void Escape::Awake() { destination = kDefaultDestination; }

void Escape::Update() {
  const MyInput* input = MyInput::Instance();
  if (input && input->EscapeButtonDown()) DoEscape();
}

void Escape::OnGUI() { mainmenu::GuiBack(&Escape::DoEscape); }

}  // namespace qb
