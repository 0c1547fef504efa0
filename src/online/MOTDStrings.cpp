// MOTDStrings.cpp -- fetching the message files, the offline fallback and drawing the current message.
#include "online/MOTDStrings.h"

#include <cmath>

#include "wire/ProtocolText.h"
#include "online/HtmlAnswer.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/io/AppSettings.h"
#include "platform/io/Http.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "ui/OurStyles.h"

namespace qb {

namespace {

namespace Gui = platform::Gui;
using platform::PlatformKind;
using platform::Rect;

// What lasts the run across the main menu's components. Fields say who sets and who clears them.
struct MOTDState {
  std::vector<std::string> messages;  // appended by the fetches (or the offline text); cleared only by the reset
  bool gotMotd = false;               // set by the generic file's fetch once handled; cleared only by the reset
  bool gotGame = false;               // the same for this product's file
  bool gotPlatform = false;           // the same for the platform's file
};

MOTDState& S() {
  static MOTDState state;
  return state;
}

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { S() = {}; });

void AddMessages(const std::string& text) {
  for (std::string& message : MOTDStrings::ParseMessages(text)) S().messages.push_back(std::move(message));
}

Rect Moved(Rect r, float dx, float dy) { return {r.x + dx, r.y + dy, r.width, r.height}; }

}  // namespace

MOTDStrings* MOTDStrings::Create() { return platform::SceneObject::Create(kObjectName)->AddComponent<MOTDStrings>(); }

const std::vector<std::string>& MOTDStrings::motd() { return S().messages; }
bool MOTDStrings::gotMotd() { return S().gotMotd; }
bool MOTDStrings::gotGame() { return S().gotGame; }
bool MOTDStrings::gotPlatform() { return S().gotPlatform; }

bool MOTDStrings::ReadyForDisplay() const { return !S().messages.empty(); }

std::vector<std::string> MOTDStrings::ParseMessages(const std::string& text) {
  std::vector<std::string> messages;
  for (std::string& line : protocol::Split(text, '\n')) {
    if (line.size() <= 3 || line.front() == ';') continue;
    for (char& c : line)
      if (c == '|') c = '\n';
    messages.push_back(std::move(line));
  }
  return messages;
}

void MOTDStrings::Start() {
  const std::string base = platform::AppSettings::Get("ContentBaseURL") + "motd/";
  MOTDState& s = S();
  if (!s.gotMotd) StartTask(GetMOTDBatch(base + "motd.txt", &s.gotMotd));
  if (!s.gotGame) StartTask(GetMOTDBatch(base + s_ProductMOTDFile, &s.gotGame));
  const PlatformKind kind = platform::Device::platformKind();
  if (!s.gotPlatform && kind == PlatformKind::IPhonePlayer) StartTask(GetMOTDBatch(base + "ios.txt", &s.gotPlatform));
  if (!s.gotPlatform && kind == PlatformKind::Android) StartTask(GetMOTDBatch(base + "android.txt", &s.gotPlatform));
}

platform::Task MOTDStrings::GetMOTDBatch(std::string url, bool* gotThis) {
  auto request = platform::Http::GetText(url);
  co_await request;
  if (!request->error().empty()) {
    if (platform::Device::isEditor())
      S().messages.push_back("error from " + url);
    else if (S().messages.empty())
      AddMessages(platform::Resources::ReadText(kOfflineResource));
    *gotThis = true;
    co_return;
  }
  if (IsHtmlAnswer(request->text())) {
    platform::Log::Info("Got HTML for MOTD, not using.");
    co_return;
  }
  AddMessages(request->text());
  *gotThis = true;
}

float MOTDStrings::Brightness(float phase) {
  if (phase < kFadeSeconds) return phase / kFadeSeconds;
  if (phase > kSecondsPerMessage - kFadeSeconds) return 1 - (phase - (kSecondsPerMessage - kFadeSeconds)) / kFadeSeconds;
  return 1;
}

void MOTDStrings::GuiManual(float time, const Rect& r0) {
  const std::vector<std::string>& messages = S().messages;
  if (!messages.empty()) {
    const int which = static_cast<int>(std::trunc(time / kSecondsPerMessage)) % static_cast<int>(messages.size());
    const float b = Brightness(std::fmod(time, kSecondsPerMessage));
    const std::string& message = messages[static_cast<size_t>(which)];
    const platform::GuiStyle& style = OurStyles::CENTERWRAP(12);
    const float e = static_cast<float>(platform::Screen::width()) * 0.002f;
    Gui::color = platform::Color::Black();
    for (auto [dx, dy] : {std::pair{0.0f, 0.0f}, {2 * e, 0.0f}, {0.0f, 2 * e}, {2 * e, 2 * e}})
      Gui::Label(Moved(r0, dx, dy), message, style);
    const int depth = Gui::depth;
    Gui::depth -= 10;  // on top of its outline (a lower depth draws over a higher one), for this label only
    Gui::color = {b, b, b, 1};
    Gui::Label(Moved(r0, e, e), message, style);
    Gui::depth = depth;
    if (which != lastWhich) messageChanged = true;
    lastWhich = which;
  }
  Gui::color = platform::Color::White();
  Gui::matrix = platform::Matrix2D::Identity();
}

}  // namespace qb
