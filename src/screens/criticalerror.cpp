// criticalerror.cpp -- the fatal-error screen.
#include "screens/criticalerror.h"

#include "bridge/dispatcher1.h"
#include "platform/gui/Gui.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "ui/BuildDate.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"
#include "ui/fpsLimiter.h"

namespace qb {

namespace Gui = platform::Gui;

void criticalerror::BuildScene() {
  platform::SceneObject* object = platform::SceneObject::Create("criticalerror");
  object->AddComponent<criticalerror>();
  object->AddComponent<fpsLimiter>();
}

std::string criticalerror::errorMessage() {
  return dispatcher1::criticalErrorMessage.empty() ? "unspecified error" : dispatcher1::criticalErrorMessage;
}

void criticalerror::Start() {
  BuildDate::AddIfNotPresent();
  if (platform::Camera* camera = platform::Camera::main()) camera->backgroundColor = {0.5f, 0, 0, 1};
}

void criticalerror::OnGUI() {
  // The loader's message names the file it tried and why it failed: far wider than a line, so it wraps.
  platform::GuiStyle style = OurStyles::LABELLJ(24);
  style.wordWrap = true;
  Gui::color = {1, 1, 0, 1};
  Gui::Label(MR::FR(0.1f, 0.1f, 0.8f, 0.8f), "Critical Error:\n" + errorMessage(), style);
}

}  // namespace qb
