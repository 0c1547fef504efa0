// PromoModule.cpp -- staging promotions in the background, the wipe, the full-screen display and its answers.
#include "online/PromoModule.h"

#include <algorithm>
#include <optional>

#include "wire/ProtocolText.h"
#include "input/MyInput.h"
#include "input/configure.h"
#include "online/AppEventHelper.h"
#include "online/HtmlAnswer.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/io/AppSettings.h"
#include "platform/io/Http.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/Time.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"
#include "ui/UIEffects.h"

namespace qb {
namespace {

namespace Gui = platform::Gui;
namespace Http = platform::Http;
namespace Log = platform::Log;
namespace Prefs = platform::Prefs;
using platform::Color;
using platform::PlatformKind;
using platform::Rect;

// The run's one promotion component: set by instance() when it makes it, cleared by its OnDestroy.
PromoModule* g_instance = nullptr;

// The reset only forgets the pointer and destroys nothing; the next instance() call then makes a
// new component.
[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { g_instance = nullptr; });

std::string PromosURL() { return platform::AppSettings::Get("ContentBaseURL") + "promos/"; }

// Lines of a promotion text: at least 2 characters with a ":" after the first; key before the first ":", the
// rest the value, unchanged.
std::vector<std::pair<std::string, std::string>> KeyValueLines(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& line : protocol::Lines(text)) {
    // The search starts at index 1, but the split below uses the first colon anywhere.
    // "promo:dogs:2" gives "promo" and "dogs:2", so a link keeps its own colons. ":a:b" passes too
    // and gives an empty key, which the readers ignore.
    if (line.size() <= 1 || line.find(':', 1) == std::string::npos) continue;
    const size_t colon = line.find(':');
    pairs.emplace_back(line.substr(0, colon), line.substr(colon + 1));
  }
  return pairs;
}

// A value ends with its line in the file, so "|" stands in for a line break inside a text.
std::string WithLineBreaks(std::string text) {
  std::replace(text.begin(), text.end(), '|', '\n');
  return text;
}

// The platform-specific link keys and the kind each one is for.
constexpr struct {
  const char* key;
  PlatformKind kind;
} kLinkKeys[] = {{"iosurl", PlatformKind::IPhonePlayer},
                 {"androidurl", PlatformKind::Android},
                 {"windowsurl", PlatformKind::WindowsPlayer},
                 {"macurl", PlatformKind::OSXPlayer}};

// False both for a key that is not in the table and for a link meant for another platform, so the
// caller ignores either.
bool LinkKeyApplies(const std::string& key) {
  for (const auto& link : kLinkKeys)
    if (key == link.key) return link.kind == platform::Device::platformKind();
  return false;
}

}  // namespace

PromoModule* PromoModule::instance() {
  if (!g_instance) {
    platform::SceneObject* object = platform::SceneObject::Create(kObjectName);
    platform::DontDestroyOnLoad(object);
    g_instance = object->AddComponent<PromoModule>();
    // Start() runs the staging task separately, so the defaults are set here to make the display
    // fields usable as soon as the caller has the pointer.
    g_instance->RestorePromoDisplayDefaults();
  }
  return g_instance;
}

int PromoModule::PromoModuleShowRate() { return Prefs::GetInt(s_PromoModuleShowRate, kDefaultShowRate); }

void PromoModule::SetPromoModuleShowRate(int rate) {
  Log::Info("SetPromoModuleShowRate(" + std::to_string(rate) + ");");
  Prefs::SetInt(s_PromoModuleShowRate, rate);
}

int PromoModule::Counter() { return Prefs::GetInt(s_PromoCounter, 0); }
void PromoModule::SetCounter(int count) { Prefs::SetInt(s_PromoCounter, count); }

bool PromoModule::HaveSeen(const std::string& promo) {
  return promo.empty() || Prefs::GetInt(s_HaveSeenPrefix + promo, 0) == 1;
}

void PromoModule::MarkSeen(const std::string& promo) {
  if (promo.empty()) return;
  Log::Warning("Marking seen:" + Log::Printable(promo));
  Prefs::SetInt(s_HaveSeenPrefix + promo, 1);
}

// Nothing is staged directly here. The raised counter is the condition that FetchMasterFile and
// Stage wait on, and it lives in the preferences, so visits add up across runs.
void PromoModule::CountAndPossiblyStage() {
  SetCounter(Counter() + 1);
  Log::Info("PromoModule.CountAndPossiblyStage( now " + std::to_string(Counter()) + " vs " +
            std::to_string(PromoModuleShowRate()) + ");");
}

// Stage calls this before reading each promotion, so a field its file leaves out shows the default
// and not the previous promotion's value. It also clears PromoToMarkSeen, so the name has to be
// set after this call.
void PromoModule::RestorePromoDisplayDefaults() {
  promo_ready_for_display = false;
  promo_t2d = std::make_shared<platform::Texture2D>(640, 480);
  promo_title = "Thanks for playing my games!";
  promo_text = "Wanna visit my site?";
  promo_buttonNo = "No thanks, let\nme PLAY!!";
  promo_buttonYes = "Take me to\nthe website!";
  GUIActive = false;
  promo_URL = platform::AppSettings::Get("WebsiteURL");
  PromoToMarkSeen.clear();
}

std::vector<std::string> PromoModule::ReadMasterFile(const std::string& text) {
  std::vector<std::string> unseen;
  for (const auto& [key, value] : KeyValueLines(text)) {
    if (key == "rate") {
      // A rate that does not parse leaves the stored one in place. Others are clamped to 2..25: 0
      // becomes 2 and 100 becomes 25.
      if (const std::optional<int> rate = protocol::ParseInt(value))
        SetPromoModuleShowRate(std::clamp(*rate, kMinShowRate, kMaxShowRate));
    } else if (key == "promo" && !HaveSeen(value)) {
      Log::Info("PromosYouHaveNotSeen: adding '" + Log::Printable(value) + "'");
      unseen.push_back(value);
    }
  }
  return unseen;
}

void PromoModule::Start() { StartTask(Stage()); }

// Loops until a usable master file has arrived. Each failure is followed by a pause, 600 seconds
// after an error and 720 after an HTML page, and then the visit count is checked again before the
// next request.
platform::Task PromoModule::FetchMasterFile() {
  while (!MasterPromoData) {
    co_await platform::Until([] { return Counter() >= PromoModuleShowRate(); });
    const std::string url = PromosURL() + MasterPromoFilename;
    auto request = Http::GetText(url);
    co_await request;
    if (!request->error().empty()) {
      AppEventHelper::PromoError("Unable to read remote promo file '" + url + "'\nError:" + request->error());
      co_await platform::Seconds(kSecondsAfterError);
    } else if (IsHtmlAnswer(request->text())) {
      Log::Info("Got HTML for master promo, not using.");
      co_await platform::Seconds(kSecondsAfterHtml);
    } else {
      Log::Info("Read in master promo file:\n" + Log::Printable(request->text()));
      MasterPromoData = request->text();
    }
  }
}

platform::Task PromoModule::Stage() {
  RestorePromoDisplayDefaults();
  co_await FetchMasterFile();
  // Reading the list also stores the file's rate, so the later waits in this task already use the
  // new value.
  std::vector<std::string> unseen = ReadMasterFile(*MasterPromoData);
  co_await platform::NextFrame();
  for (;;) {
    if (unseen.empty()) {
      Log::Warning("PromoModule: You have no unseen promos - terminating PromoModule");
      co_return;
    }
    Log::Info("PromoModule: You have " + std::to_string(unseen.size()) + " unseen promos.");
    for (size_t i = 0; i < unseen.size(); ++i) Log::Info(std::to_string(i) + ". " + Log::Printable(unseen[i]));
    const std::string name = unseen.front();
    // Taken off the list before the fetch, so a promotion that fails is skipped for the rest of
    // this task. It has not been marked seen, so a later run can list it again.
    unseen.erase(unseen.begin());
    Log::Info("promo = '" + Log::Printable(name) + "'");
    auto request = Http::GetText(PromosURL() + Http::EscapeURL(name));
    co_await request;
    if (!request->error().empty()) {
      AppEventHelper::PromoError("Failed to get promo file " + name);
      co_await platform::Seconds(kSecondsAfterPromoError);
      continue;
    }
    if (IsHtmlAnswer(request->text())) {
      Log::Info("Got HTML for promo file, not using.");
      co_await platform::Seconds(kSecondsAfterHtml);
      continue;
    }
    // The order matters: the reset clears the name, the name is set next, and the ready flag goes
    // up only after the whole file, pictures included, has been read. Raised earlier, it would let
    // DisplayIfStaged show a half-filled promotion.
    RestorePromoDisplayDefaults();
    PromoToMarkSeen = name;
    co_await ReadPromoFile(request->text());
    Log::Info("Promo is ready for display: " + Log::Printable(name));
    promo_ready_for_display = true;
    // The flag drops when the player answers. The counter then restarts from 0, so with a rate of
    // 10 the next promotion is fetched after ten more visits. Until then the display fields keep
    // the answered promotion's values, which ShowPromoCoRo still needs for the link.
    co_await platform::Until([this] { return !promo_ready_for_display; });
    SetCounter(0);
    co_await platform::Until([] { return Counter() >= PromoModuleShowRate(); });
  }
}

// Lines apply in file order, a later one overriding an earlier; a picture is fetched before the next line.
platform::Task PromoModule::ReadPromoFile(std::string text) {
  // The text parameter is held by value, so the task owns its copy while it is suspended on a
  // picture fetch.
  for (const auto& [key, value] : KeyValueLines(text)) {
    if (key != "image") {
      ApplyPromoLine(key, value);
      continue;
    }
    // A value starting with "http" is used as a complete address; anything else is a file name in
    // the promos folder and is escaped.
    auto request = Http::GetTexture(value.starts_with("http") ? value : PromosURL() + Http::EscapeURL(value));
    co_await request;
    // On failure the current picture stays: the blank 640x480 default, or one loaded by an earlier
    // image line.
    if (request->texture())
      promo_t2d = request->texture();
    else
      Log::Info("PromoModule parse: Using default dogpic0 texture!");
  }
}

// Unknown keys are ignored. "url" and the matching platform key write the same field, so on
// Android "url" followed by "androidurl" ends with the Android link, and the reverse order ends
// with the general one.
void PromoModule::ApplyPromoLine(const std::string& key, const std::string& value) {
  if (key == "title")
    promo_title = value;
  else if (key == "text")
    promo_text = WithLineBreaks(value);
  else if (key == "yes")
    promo_buttonYes = WithLineBreaks(value);
  else if (key == "no")
    promo_buttonNo = WithLineBreaks(value);
  else if (key == "url" || LinkKeyApplies(key))
    promo_URL = value;
}

void PromoModule::DisplayIfStaged(std::function<void()> accept, std::function<void()> decline) {
  if (const configure* c = configure::Instance(); c && c->CTRLR()) {
    if (decline) decline();
    return;
  }
  // Reached whether or not a promotion is staged, so the time scale is back at 1 in both cases;
  // the controller path above leaves it alone.
  GUIActive = false;
  platform::Time::SetTimeScale(1);
  if (promo_ready_for_display) {
    StartTask(ShowPromoCoRo(std::move(accept), std::move(decline)));
    return;
  }
  Log::Info("promo_ready_for_display is FALSE");
  if (decline) decline();
}

// Only sets flags; the callbacks run later in ShowPromoCoRo. GUIContinue releases that task,
// clearing the ready flag releases Stage, and hiding the buttons stops Update from answering a
// second time.
void PromoModule::FinishPromoDisplayProcess(bool accepted) {
  GUIActive = false;
  promo_ready_for_display = false;
  GUIContinue = true;
  GUIAccept = accepted;
  GUIShowButtons = false;
}

platform::Task PromoModule::ShowPromoCoRo(std::function<void()> accept, std::function<void()> decline) {
  GUIActive = true;
  Log::Info("ShowPromoCoRo(); started");
  co_await RandomWipeImage();
  // Marked once the wipe has finished, whatever the answer will be, so a declined promotion does
  // not come back and one cut off during the wipe can.
  MarkSeen(PromoToMarkSeen);
  AppEventHelper::PromoDisplayed(PromoToMarkSeen);
  GUIShowButtons = true;
  // Cleared in the same step that shows the buttons, with no wait between, so an answer left from
  // an earlier promotion cannot end this one.
  GUIAccept = GUIContinue = false;
  co_await platform::Until([this] { return GUIContinue; });
  // Repeats what FinishPromoDisplayProcess did, but is needed when OnGUI ends the display for lack
  // of a picture, since that sets only GUIContinue. Stage would otherwise keep waiting.
  promo_ready_for_display = false;
  if (GUIAccept) {
    platform::Device::OpenURL(promo_URL);
    if (accept) accept();
  } else if (decline) {
    decline();
  }
}

Rect PromoModule::r_image_full() const {
  Rect r = MR::SR(0, 0, 1, 0);
  // Full width, with the height following the picture's proportions: 640x480 at a width of 320
  // gives 240. Without a picture the height is 0, and the lower bound of 1 keeps a zero width out
  // of the division.
  const int w = promo_t2d ? promo_t2d->width() : 1, h = promo_t2d ? promo_t2d->height() : 0;
  r.height = r.width * static_cast<float>(h) / static_cast<float>(std::max(w, 1));
  return r;
}

platform::Task PromoModule::RandomWipeImage() {
  const bool zoom = platform::Random::Range(0, 2) == 0;
  // t serves as both the seconds passed and the fraction done, which agree because WipeTime is 1.
  // The zoom grows from the top left corner; the slide comes in from the right, at t = 0.25 still
  // 0.75 of the width away.
  for (float t = 0; t < WipeTime; t += platform::Time::deltaTime()) {
    Rect r = r_image_full();
    if (zoom) {
      r.width *= t;
      r.height *= t;
    } else {
      r.x += (1 - t) * r.width;
    }
    r_image = r;
    co_await platform::NextFrame();
  }
  // The last frame of the loop stops short of 1, so the exact final place is set here before the
  // dwell.
  r_image = r_image_full();
  co_await platform::Seconds(DwellTime);
}

void PromoModule::Update() {
  if (!GUIShowButtons) return;
  const MyInput* input = MyInput::Instance();
  // Both inputs decline, so the link opens only through the on-screen yes button.
  if (input && (input->AcceptButtonDown() || input->Button2Down())) FinishPromoDisplayProcess(false);
}

void PromoModule::OnGUI() {
  if (!GUIActive) return;
  if (!promo_t2d) {
    GUIContinue = true;
    GUIActive = false;
    return;
  }
  // Set on every pass, which also undoes the lowering that DrawButtons leaves behind.
  Gui::depth = kDepth;
  Gui::DrawTexture(r_image, promo_t2d);
  if (GUIShowButtons) DrawButtons();
}

void PromoModule::DrawButtons() {
  const Rect P = MR::SR(0, 0, 1, 1), I = MR::SR(0.02f, 0.02f, 0.96f, 0.96f);
  const float h = P.height * 0.12f;
  Rect text{I.x, r_image.y + r_image.height * 1.1f, static_cast<float>(platform::Screen::width()), 0};
  // The text area ends where the button row begins: with a bottom edge at 980, h = 120 and text.y
  // = 500, the height is 360.
  text.height = I.yMax() - (h + text.y);
  Gui::color = Color::Cyan();
  Gui::Label(text, promo_title, OurStyles::LABELULX(14));
  text.y += 0.05f * MR::H();
  Gui::color = Color::White();
  Gui::Label(text, promo_text, OurStyles::LABELULX(14));

  Rect no = MR::SR(0.05f, 0, 0.4f, 0);
  no.height = h;
  no.y = I.yMax() - h;
  if (Gui::Button(no, promo_buttonNo, OurStyles::BUTTONBASE(14))) FinishPromoDisplayProcess(false);

  Rect yes = no;
  // Copies the no button's size and row and lines up the right edge with the inset area: right
  // edge 980 and width 400 give x = 580.
  yes.x = I.xMax() - yes.width;
  Gui::color = Color::Green();
  Gui::matrix = platform::Matrix2D::Identity();
  // The pressable button has a blank caption and is drawn under the identity matrix; the words are
  // a separate label drawn after Wiggle, at a lower depth so that they lie on top. The matrix is
  // reset afterwards so that later drawing starts from the identity.
  if (Gui::Button(yes, "", OurStyles::BUTTONBASE(14))) FinishPromoDisplayProcess(true);
  UIEffects::Wiggle(yes);
  Gui::depth -= 10;
  Gui::Label(yes, promo_buttonYes, OurStyles::LABELCJ(14));
  Gui::matrix = platform::Matrix2D::Identity();
  Gui::color = Color::White();
}

void PromoModule::OnDestroy() {
  // Only the registered component clears the pointer, so destroying another one leaves instance()
  // intact.
  if (g_instance == this) g_instance = nullptr;
}

}  // namespace qb
