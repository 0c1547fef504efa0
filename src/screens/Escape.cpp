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

// Where back leads: set back to the default by every Escape's Awake, set otherwise by SetDestination.
std::string& Destination() {
  static std::string destination = kDefaultDestination;
  return destination;
}

const bool registered = platform::RegisterStaticReset([] { Destination() = kDefaultDestination; });

}  // namespace

const std::string& Escape::destination() {
  (void)registered;
  return Destination();
}

void Escape::SetDestination(std::string scene) { Destination() = std::move(scene); }

void Escape::DoEscape() {
  AUDIO::PlayAccept();
  STATE::GotoScene(Destination());
}

void Escape::Awake() { Destination() = kDefaultDestination; }

void Escape::Update() {
  const MyInput* input = MyInput::Instance();
  if (input && input->EscapeButtonDown()) DoEscape();
}

void Escape::OnGUI() { mainmenu::GuiBack(&Escape::DoEscape); }

}  // namespace qb
