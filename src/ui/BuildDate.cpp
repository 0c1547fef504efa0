// BuildDate.cpp -- the version label and the stamp the build wrote.
#include "ui/BuildDate.h"

#include "BuildStamp.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/scene/SceneObject.h"
#include "ui/MyGUIDepths.h"
#include "ui/OurStyles.h"

namespace qb {

// Keeps one version label in the scene and draws its three lines in grey. The text is put together
// again on every GUI pass, so a library hook filled in late shows at the next one.
const char BuildDate::s_BuildDate[] = QB_BUILD_STAMP;
// Stays null until it is filled, which is why LabelText tests it before the call.
std::string (*BuildDate::libraryVersion)() = nullptr;

void BuildDate::AddIfNotPresent() {
  if (platform::FindObjectOfType<BuildDate>()) return;
  platform::SceneObject::Create("BuildDate.AddIfNotPresent();")->AddComponent<BuildDate>();
}

void BuildDate::DestroyIfPresent() {
  // Removes the whole object, which AddIfNotPresent made for the label alone.
  if (BuildDate* label = platform::FindObjectOfType<BuildDate>()) platform::Destroy(label->sceneObject());
}

std::string BuildDate::LabelText() {
  return "V: " + platform::Device::appVersion() + ", Ondo:" + platform::Device::engineVersion() + "\nShell: " +
         s_BuildDate + "\nLib.: " + (libraryVersion ? libraryVersion() : std::string());
}

// With the height of 0.07 in OnGUI, a 1000 pixel high screen has the label from 920 to 990.
float BuildDate::LabelTop() { return 0.92f * static_cast<float>(platform::Screen::height()); }

void BuildDate::OnGUI() {
  platform::Gui::depth = MyGUIDepths::BUILD_DATE;
  platform::Gui::color = {0.5f, 0.5f, 0.5f, 1};
  const float SW = static_cast<float>(platform::Screen::width());
  const float SH = static_cast<float>(platform::Screen::height());
  platform::Gui::Label({0.01f * SW, LabelTop(), 0.6f * SW, 0.07f * SH}, LabelText(), OurStyles::LABELLJ(10));
}

}  // namespace qb
