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

bool MOTDStrings::gotMotd = false;
bool MOTDStrings::gotGame = false;
bool MOTDStrings::gotPlatform = false;

namespace {

namespace Gui = platform::Gui;
using platform::PlatformKind;
using platform::Rect;

std::vector<std::string> g_motd;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { MOTDStrings::ResetStaticState(); });

void AddMessages(const std::string& text) {
  for (std::string& message : MOTDStrings::ParseMessages(text)) g_motd.push_back(std::move(message));
}

Rect Moved(Rect r, float dx, float dy) { return {r.x + dx, r.y + dy, r.width, r.height}; }

}  // namespace

MOTDStrings* MOTDStrings::Create() { return platform::SceneObject::Create(kObjectName)->AddComponent<MOTDStrings>(); }

const std::vector<std::string>& MOTDStrings::motd() { return g_motd; }

bool MOTDStrings::ReadyForDisplay() const { return !g_motd.empty(); }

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
  if (!gotMotd) StartTask(GetMOTDBatch(base + "motd.txt", &gotMotd));
  if (!gotGame) StartTask(GetMOTDBatch(base + s_ProductMOTDFile, &gotGame));
  const PlatformKind kind = platform::Device::platformKind();
  if (!gotPlatform && kind == PlatformKind::IPhonePlayer) StartTask(GetMOTDBatch(base + "ios.txt", &gotPlatform));
  if (!gotPlatform && kind == PlatformKind::Android) StartTask(GetMOTDBatch(base + "android.txt", &gotPlatform));
}

platform::Task MOTDStrings::GetMOTDBatch(std::string url, bool* gotThis) {
  auto request = platform::Http::GetText(url);
  co_await request;
  if (!request->error().empty()) {
    if (platform::Device::isEditor())
      g_motd.push_back("error from " + url);
    else if (g_motd.empty())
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
  if (!g_motd.empty()) {
    const int which = static_cast<int>(std::trunc(time / kSecondsPerMessage)) % static_cast<int>(g_motd.size());
    const float b = Brightness(std::fmod(time, kSecondsPerMessage));
    const std::string& message = g_motd[static_cast<size_t>(which)];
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

void MOTDStrings::ResetStaticState() {
  g_motd.clear();
  gotMotd = gotGame = gotPlatform = false;
}

}  // namespace qb
