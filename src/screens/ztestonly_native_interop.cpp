// ztestonly_native_interop.cpp -- the developer scene's probe of the game library and its 30 Hz colour loop.
#include "screens/ztestonly_native_interop.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "bridge/dispatcher1.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "play/STATE.h"
#include "screens/detail/TestRunAnswers.h"
#include "wire/Text.h"

namespace qb {
namespace {

namespace NativeLibrary = platform::NativeLibrary;

// The number after prefix, or fallback when the answer has another shape.
int ParseCount(const std::string& answer, std::string_view prefix, int fallback) {
  if (!answer.starts_with(prefix)) return fallback;
  const std::string_view rest = std::string_view(answer).substr(prefix.size());
  const std::optional<int> n = wire::ReadInteger<int>(rest, wire::kLeadingSpaceAndSign);
  return n && *n >= 0 ? *n : fallback;
}

// The first resolution of the list, read as the catalogue reads it, that fits the colour buffer; the
// catalogue's fallback size otherwise.
void FirstResolution(const std::string& list, int& w, int& h) {
  Zelk2DGame probe(0);
  dispatcher1::ParseResolutions(probe, list);
  const auto span = static_cast<float>(dispatcher1::kColourSpan);
  for (const platform::Vector2& r : probe.resolutions) {
    if (r.x > 0 && r.y > 0 && r.x <= span && r.y <= span) {
      w = static_cast<int>(r.x);
      h = static_cast<int>(r.y);
      return;
    }
  }
  w = h = 160;
}

}  // namespace

void ztestonly_native_interop::BuildScene() { Create(); }

ztestonly_native_interop* ztestonly_native_interop::Create() {
  return platform::SceneObject::Create(kSceneName)->AddComponent<ztestonly_native_interop>();
}

void ztestonly_native_interop::Start() {
  frame_ = std::make_shared<platform::Texture2D>(dispatcher1::kColourSpan, dispatcher1::kColourSpan);
  frame_->name = "native interop frame";
  if (!NativeLibrary::IsLoaded()) NativeLibrary::Load();
  if (!NativeLibrary::IsLoaded()) {
    status_ = NativeLibrary::Error();
    return;
  }
  status_ = "Loaded " + NativeLibrary::LoadedPath();
  ProbeLibrary();
  if (gameCount_ > 0) StartGameZero();
}

void ztestonly_native_interop::ProbeLibrary() {
  version_ = dispatcher1::entrypoint1(D1OP1::GETVERSION, static_cast<int>(D1OP1::MAXIMUM));
  dispatcher1::entrypoint1(D1OP1::SETPLATFORM, static_cast<int>(dispatcher1::PlatformCode()));
  gameCount_ = ParseCount(dispatcher1::entrypoint1(D1OP1::GETMAXGAMES, 0), "max:", 0);
  if (gameCount_ == 0) return;
  dispatcher1::entrypoint1(D1OP1::SETGAMENO, 0);
  metadata_ = dispatcher1::entrypoint1(D1OP1::GETAPPNAME, 0);
  FirstResolution(dispatcher1::entrypoint1(D1OP1::GETRESOLUTIONS, 0), frameWidth_, frameHeight_);
}

// The attract demo's set-up: the scene only watches the game, so no data block and no input; and as the game
// starts on a fresh table, its answers are carried out without their app events (detail/TestRunAnswers.h).
void ztestonly_native_interop::StartGameZero() {
  dispatcher1::entrypoint1(D1OP1::SETRESOLUTION, 0);
  dispatcher1::entrypoint1(D1OP1::RESET, 1);
  dispatcher1::entrypoint1(D1OP1::GAIN, 0);
  dispatcher1::ResetScreenTouchPosition();
  dispatcher1::SendConfigurationParameters();
  running_ = true;
}

void ztestonly_native_interop::Update() {
  if (!running_) return;
  pending_ += platform::Time::unscaledDeltaTime();
  int steps = 0;
  // The tolerance keeps float sums such as 1/60 + 1/60 from falling a hair short of a step.
  while (pending_ >= kStepSeconds - 1e-4f && steps < kMaxStepsPerFrame && running_) {
    pending_ -= kStepSeconds;
    ++steps;
    Step();
  }
  if (steps == kMaxStepsPerFrame) pending_ = std::min(pending_, kStepSeconds);
}

void ztestonly_native_interop::Step() {
  STATE::process_oneframe_results(devscene::WithoutAppEvents(dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0)));
  try {
    dispatcher1::PinTextureAndCallNativeRenderColor(*frame_, dispatcher1::kColourSpan, false);
  } catch (const std::exception& e) {
    running_ = false;
    status_ = std::string("Colour render failed: ") + e.what();
    platform::Log::Error("NATIVEINTEROP: " + status_);
  }
  ++steps_;
}

void ztestonly_native_interop::OnGUI() {
  const float w = static_cast<float>(platform::Screen::width());
  const float h = static_cast<float>(platform::Screen::height());
  const float margin = std::max(4.0f, std::min(w, h) * 0.02f);
  platform::GuiStyle style = platform::GuiSkin::Base().label;
  style.fontSize = std::max(12, static_cast<int>(std::min(w, h) * 0.03f));
  style.wordWrap = true;

  const std::string lines[] = {
      status_,
      "Library version: " + (version_.empty() ? dispatcher1::libtest1_version : version_),
      "Games: " + std::to_string(gameCount_),
      "Game 0: " + metadata_,
      "apparentFrameRate: " + std::to_string(dispatcher1::apparentFrameRate),
  };
  float y = margin;
  for (const auto& line : lines) {
    float lineHeight = platform::Gui::CalcHeight(line, style, w - 2 * margin);
    platform::Gui::Label({margin, y, w - 2 * margin, lineHeight}, line, style);
    y += lineHeight;
  }
  if (!running_ && steps_ == 0) return;

  // The largest rectangle of the frame's shape below the text; row 0 of the frame at its top edge.
  float availW = w - 2 * margin, availH = h - y - 2 * margin;
  if (availW <= 0 || availH <= 0) return;
  float scale = std::min(availW / frameWidth_, availH / frameHeight_);
  platform::Rect picture{(w - frameWidth_ * scale) * 0.5f, y + margin, frameWidth_ * scale, frameHeight_ * scale};
  const float span = static_cast<float>(dispatcher1::kColourSpan);
  platform::Gui::DrawTextureWithTexCoords(
      picture, frame_, {0, frameHeight_ / span, frameWidth_ / span, -frameHeight_ / span}, false);
}

}  // namespace qb
