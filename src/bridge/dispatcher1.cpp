// dispatcher1.cpp -- the calls into the game library and the encodings of their arguments.
#include "bridge/dispatcher1.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "input/configure.h"
#include "platform/device/Device.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Random.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/Time.h"

namespace qb {

using platform::Color32;
namespace NativeLibrary = platform::NativeLibrary;

namespace {

constexpr const char* kInitialVersion = "Reading lib version...";
constexpr std::string_view kTextModeMarker = "TextModeSurfaceAhead:";

constexpr UserIntentType kUserIntents[] = {
    {"accept", D1USERINTENT::USERINTENT_ACCEPT},   {"cancel", D1USERINTENT::USERINTENT_CANCEL},
    {"back", D1USERINTENT::USERINTENT_BACK},       {"action1", D1USERINTENT::USERINTENT_ACTION1},
    {"action2", D1USERINTENT::USERINTENT_ACTION2}, {"action3", D1USERINTENT::USERINTENT_ACTION3},
    {"action4", D1USERINTENT::USERINTENT_ACTION4}, {"up", kNoUserIntentCode},
    {"down", kNoUserIntentCode},                   {"updown", kNoUserIntentCode},
    {"leftright", kNoUserIntentCode},              {"dpad", kNoUserIntentCode},
};

// SKUs of games that cannot be suspended, besides every SKU beginning with "vv".
constexpr std::string_view kUnsuspendableSkus[] = {"fun2", "misc1", "test"};

int LocalClockSeconds() { return platform::Time::Now().second; }

bool warnedNullWorkBuffer = false;  // set by getkpworkbuf on a null buffer, cleared by the reset
bool warnedOutsizedFrame = false;   // set by getkpworkbuf on a resolution past kMaxFrameSide, cleared by the reset
// No picture the surfaces take is wider or taller than the colour buffer; a game claiming more would have
// the shell read far past the end of its work buffer.
constexpr int kMaxFrameSide = dispatcher1::kColourSpan;
std::vector<uint8_t> workbuf;       // the last 8-bit frame, reused from step to step

// Marks the colour buffer as lent to the library for exactly the span of the native call.
class PixelPin {
 public:
  PixelPin() { dispatcher1::pixelsPinned = true; }
  ~PixelPin() { dispatcher1::pixelsPinned = false; }
  PixelPin(const PixelPin&) = delete;
  PixelPin& operator=(const PixelPin&) = delete;
};

const bool registered = platform::RegisterStaticReset([] { dispatcher1::ResetStaticState(); });

}  // namespace

int dispatcher1::frameCounter = 0;
int dispatcher1::apparentFrameRate = 0;
int dispatcher1::lastSecond = 0;
std::function<int()> dispatcher1::wallClockSeconds = LocalClockSeconds;
int dispatcher1::LastCameraX = 0;
int dispatcher1::LastCameraY = 0;
int dispatcher1::LastCameraArg = 0;
std::string dispatcher1::libtest1_version = kInitialVersion;
std::vector<Color32> dispatcher1::pixels;
int dispatcher1::pixelSpan = 0;
bool dispatcher1::pixelsPinned = false;
std::function<void(const std::string&)> dispatcher1::resultsProcessor;
bool (*dispatcher1::debugModeEnabled)() = nullptr;
std::optional<D1ConfigurationFlags> dispatcher1::configurationOverride;

std::span<const UserIntentType> UserIntentTypes() { return kUserIntents; }

int UserIntentCode(std::string_view name) {
  for (const auto& intent : kUserIntents)
    if (intent.name == name) return intent.code;
  return kNoUserIntentCode;
}

std::string_view UserIntentName(int code) {
  if (code == kNoUserIntentCode) return {};
  for (const auto& intent : kUserIntents)
    if (intent.code == code) return intent.name;
  return {};
}

void dispatcher1::ResetStaticState() {
  (void)registered;
  frameCounter = apparentFrameRate = lastSecond = 0;
  wallClockSeconds = LocalClockSeconds;
  LastCameraX = LastCameraY = LastCameraArg = 0;
  libtest1_version = kInitialVersion;
  pixels = {};
  pixelSpan = 0;
  pixelsPinned = false;
  resultsProcessor = nullptr;
  debugModeEnabled = nullptr;
  configurationOverride.reset();
  warnedNullWorkBuffer = false;
  warnedOutsizedFrame = false;
  workbuf = {};
}

std::string dispatcher1::entrypoint1(D1OP1 opcode, int argument) { return std::string(entrypoint1View(opcode, argument)); }

// Step counting: the call that finds a new seconds field publishes the count of the second before.
std::string_view dispatcher1::entrypoint1View(D1OP1 opcode, int argument) {
  if (opcode == D1OP1::ONEFRAME) {
    ++frameCounter;
    int second = wallClockSeconds ? wallClockSeconds() : LocalClockSeconds();
    if (second != lastSecond) {
      apparentFrameRate = frameCounter;
      frameCounter = 0;
      lastSecond = second;
    }
  }
  return NativeLibrary::CallEntrypoint1(static_cast<int>(opcode), argument);
}

std::string dispatcher1::entrypoint2(D1OP2 opcode, const std::string& argument) {
  return NativeLibrary::CallEntrypoint2(static_cast<int>(opcode), argument.c_str());
}

std::string dispatcher1::entrypoint2(D1OP2 opcode, std::nullptr_t) {
  return NativeLibrary::CallEntrypoint2(static_cast<int>(opcode), nullptr);
}

void dispatcher1::SendCheatKeystrokeAndPumpOneFrame(int keystroke) {
  entrypoint1(D1OP1::CHEATKEY, keystroke);
  std::string results = entrypoint1(D1OP1::ONEFRAME, 0);
  if (resultsProcessor) resultsProcessor(results);
}

void dispatcher1::SetScreenTouchPosition(platform::Vector2 pos) {
  entrypoint1(D1OP1::TOUCHINFO, static_cast<int>(pos.x) + static_cast<int>(pos.y) * 1000);
}

void dispatcher1::ResetScreenTouchPosition() { entrypoint1(D1OP1::TOUCHINFO, -1); }

// The value is held to 0..1 first: a negative or huge hundredths count would spill into the channel byte
// (and a NaN has no integer at all), so the game would hear another channel or none.
void dispatcher1::SendAnalogChannel(int channelNo, float analogValue) {
  const float value = analogValue >= 0.0f ? std::min(analogValue, 1.0f) : 0.0f;
  entrypoint1(D1OP1::ANALOG, static_cast<int>(value * 100) | (channelNo << 24));
}

std::string dispatcher1::SetParameter(const std::string& key, const std::string& payload) {
  return entrypoint2(D1OP2::SET_PARAM, key + D1OP2_PARAMETER_SEPARATOR + payload);
}

std::string dispatcher1::SetParameter(const std::string& key, const char* payload) {
  return SetParameter(key, std::string(payload ? payload : ""));
}

std::string dispatcher1::SetParameter(const std::string& key, int payload) {
  return SetParameter(key, std::to_string(payload));
}

std::string dispatcher1::SetParameter(const std::string& key, bool payload) {
  return SetParameter(key, std::string(payload ? "1" : "0"));
}

D1ConfigurationFlags dispatcher1::ConfigurationFlags() {
  if (configurationOverride) return *configurationOverride;
  // The run's device class; while the app quits the singleton is gone, so decide it again from the same inputs.
  const configure* device = configure::Instance();
  const configure::DeviceClass c = device ? configure::DeviceClass{device->TV, device->PC} : configure::Decide();
  D1ConfigurationFlags flags;
  flags.TV = c.TV;
  flags.PC = c.PC;
  flags.DebugModeEnabled = debugModeEnabled && debugModeEnabled();
  return flags;
}

void dispatcher1::SendConfigurationParameters() {
  const D1ConfigurationFlags f = ConfigurationFlags();
  SetParameter("configure.pc", f.PC);
  SetParameter("configure.tv", f.TV);
  SetParameter("configure.ctrlr", f.TV);  // a controller is assumed exactly on TV
  SetParameter("configure.touch", !f.TV && !f.PC);
  SetParameter("configure.keyboard", f.PC);
  SetParameter("configure.showhowtoplay", true);
  SetParameter("debug.enabled", f.DebugModeEnabled);
  SetParameter("debug.developer", f.DebugModeEnabled || platform::Device::isEditor());
}

void dispatcher1::SetDeviceClassForNow(std::string_view deviceClass, bool debugMode) {
  configurationOverride = D1ConfigurationFlags{deviceClass == "tv", deviceClass == "pc", debugMode};
}

void dispatcher1::SetCamera(int x, int y, int arg) {
  LastCameraX = x;
  LastCameraY = y;
  LastCameraArg = arg;
}

void dispatcher1::ResetCamera() {
  platform::Vector2 res = currentgameresolution();
  SetCamera(static_cast<int>(res.x * 0.5f), static_cast<int>(res.y * 0.5f), 1);
}

bool dispatcher1::IsSuspendable() {
  const std::string& sku = currentgamesku();
  if (sku.starts_with("vv")) return false;
  return std::find(std::begin(kUnsuspendableSkus), std::end(kUnsuspendableSkus), sku) == std::end(kUnsuspendableSkus);
}

std::string dispatcher1::GetSuspendString() { return IsSuspendable() ? "SUSPEND" : "QUIT"; }

platform::Color dispatcher1::GetSuspendColor() {
  return IsSuspendable() ? platform::Color{1.0f, 0.92f, 0.016f, 1.0f} : platform::Color{1.0f, 0.0f, 0.0f, 1.0f};
}

D1PLATFORM dispatcher1::PlatformCode() {
  switch (platform::Device::platformKind()) {
    case platform::PlatformKind::WindowsPlayer: return D1PLATFORM::WINDOWS;
    case platform::PlatformKind::OSXPlayer: return D1PLATFORM::MACOSX;
    case platform::PlatformKind::IPhonePlayer: return D1PLATFORM::IOS;
    case platform::PlatformKind::Android: return D1PLATFORM::ANDROID;
    default: return D1PLATFORM::UNDEFINED;  // Linux, the editors and anything else
  }
}

bool dispatcher1::PlatformCarriesNativeLibrary() {
  return platform::Device::platformKind() != platform::PlatformKind::Other;
}

const std::vector<Color32>& dispatcher1::CallNativeRenderColor(int span, bool clean) {
  if (span <= 0) {
    platform::Log::Error("DISPATCHER: colour render refused span " + std::to_string(span));
    return pixels;
  }
  if (pixelsPinned) {  // a nested call would free the buffer the library is writing into
    platform::Log::Error("DISPATCHER: colour render called again while the buffer is lent out; ignored");
    return pixels;
  }
  if (clean || pixels.empty() || span != pixelSpan) {
    pixels = std::vector<Color32>(static_cast<size_t>(span) * static_cast<size_t>(span), Color32{0, 0, 0, 0});
    pixelSpan = span;
  }
  PixelPin pin;
  NativeLibrary::CallRenderColor(reinterpret_cast<unsigned int*>(pixels.data()), span, 0);
  return pixels;
}

void dispatcher1::PinTextureAndCallNativeRenderColor(platform::Texture2D& texture, int span, bool clean) {
  const auto& frame = CallNativeRenderColor(span, clean);
  if (frame.empty()) return;
  int rows = std::min(pixelSpan, texture.height());
  int cols = std::min(pixelSpan, texture.width());
  Color32* dst = texture.data();
  for (int r = 0; r < rows; ++r)
    std::memcpy(dst + static_cast<size_t>(r) * texture.width(), frame.data() + static_cast<size_t>(r) * pixelSpan,
                static_cast<size_t>(cols) * sizeof(Color32));
  texture.Apply();
}

bool dispatcher1::IsTextModeFrame(std::span<const uint8_t> frame) {
  return frame.size() >= kTextModeMarker.size() &&
         std::memcmp(frame.data(), kTextModeMarker.data(), kTextModeMarker.size()) == 0;
}

std::vector<uint8_t> dispatcher1::MakePlaceholderFrame(int width, int height, uint32_t seed) {
  if (width <= 0 || height <= 0) return {};
  std::mt19937 rng(seed);
  std::vector<uint8_t> frame(static_cast<size_t>(width) * static_cast<size_t>(height));
  std::bernoulli_distribution coin(0.5);
  for (auto& b : frame) b = coin(rng) ? 8 : 0;
  auto k = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 254)(rng));
  for (int x = 0; x < width; ++x) {
    int d = x * height / width;
    frame[static_cast<size_t>(d) * width + x] = k;
    frame[static_cast<size_t>(height - 1 - d) * width + x] = k;
  }
  return frame;
}

dispatcher1::Frame8 dispatcher1::getkpworkbuf() {
  platform::Vector2 res = currentgameresolution();
  int w = static_cast<int>(res.x), h = static_cast<int>(res.y);
  if (w <= 0 || h <= 0) return {};
  if (w > kMaxFrameSide || h > kMaxFrameSide) {
    if (!warnedOutsizedFrame)
      platform::Log::Warning("DISPATCHER: the game's resolution " + std::to_string(w) + "x" + std::to_string(h) +
                             " is larger than any picture; frame skipped");
    warnedOutsizedFrame = true;
    return {};
  }
  size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (PlatformCarriesNativeLibrary()) {
    const unsigned char* src = NativeLibrary::CallGetKpWorkBuf();
    if (!src) {
      if (!warnedNullWorkBuffer) platform::Log::Warning("DISPATCHER: the library has no work buffer; frame skipped");
      warnedNullWorkBuffer = true;
      return {};
    }
    workbuf.assign(src, src + size);
  } else {
    // Drawn from the shell's random source, so a seeded test run shows the same placeholder.
    workbuf = MakePlaceholderFrame(w, h, static_cast<uint32_t>(platform::Random::Range(0, 0x7fffffff)));
  }
  return {workbuf, w, h};
}

}  // namespace qb
