// SlidingMessage.cpp -- the creators, the slide animation and the drawing of the sliding messages.
#include "ui/SlidingMessage.h"

#include <algorithm>

#include "platform/gui/Gui.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/Time.h"
#include "ui/LAZY.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"

namespace qb {
namespace {

using platform::Color;

// A message is born in Create, which makes its scene object, hands it the next row and measures
// its text. Start then launches Animate, which moves x frame by frame and at the end destroys the
// object, while OnGUI works out the rectangles anew from x, the row and the measured size.
// Messages share one piece of state, the row counter, which Create advances and Reset puts back to
// 0.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};
constexpr Color kBacking{0, 0, 0, 0.3f};

// The row the next message takes: advanced by Create, cleared by Reset.
int g_slotSequencer = 0;

const bool registered = platform::RegisterStaticReset([] { g_slotSequencer = 0; });

}  // namespace

SlidingMessage* SlidingMessage::Create(const std::string& message, Color color) {
  (void)registered;
  platform::SceneObject* object = platform::SceneObject::Create("SlidingMessage: '" + message + "'");
  auto* m = object->AddComponent<SlidingMessage>();
  platform::DontDestroyOnLoad(object);
  m->dwellTimer = 1;
  m->slotNo = g_slotSequencer;
  // The remainder makes the rows run 0, 1, 2 and then 0 again.
  g_slotSequencer = (g_slotSequencer + 1) % numSlots;
  m->SetMessage(message);
  m->color = color;
  return m;
}

SlidingMessage* SlidingMessage::Create(const std::string& message) { return Create(message, kWhite); }
SlidingMessage* SlidingMessage::CreateBad(const std::string& badMessage) { return Create(badMessage, kRed); }
SlidingMessage* SlidingMessage::CreateGood(const std::string& goodMessage) { return Create(goodMessage, Color::Green()); }
SlidingMessage* SlidingMessage::CreateInfo(const std::string& infoMessage) { return Create(infoMessage, Color::Cyan()); }
SlidingMessage* SlidingMessage::CreateWarning(const std::string& warningMessage) {
  return Create(warningMessage, kYellow);
}

int SlidingMessage::slotSequencer() { return g_slotSequencer; }

void SlidingMessage::Reset() {
  g_slotSequencer = 0;
  for (SlidingMessage* m : platform::FindObjectsOfType<SlidingMessage>()) platform::Destroy(m->sceneObject());
}

void SlidingMessage::SetMessage(const std::string& text) {
  content = text;
  // Measured here and not in OnGUI, so text written straight into content would be centred by the
  // old size.
  size = platform::Gui::CalcSize(content, style());
}

void SlidingMessage::SetYPosition(float yPos) {
  yPosition = yPos;
  overrideYposition = true;
}

// Animate compares with dwellTimer on each frame, so a new value counts even while the message
// stands still; 0 skips that phase.
void SlidingMessage::SetDwellTime(float seconds) { dwellTimer = seconds; }

// Looked up on each call and not kept, since a reference from LABELCJ may die after the screen
// size changes.
const platform::GuiStyle& SlidingMessage::style() { return OurStyles::LABELCJ(14); }

void SlidingMessage::Start() { StartTask(Animate()); }

platform::Task SlidingMessage::Animate() {
  float age = 0;
  while (age < introTime) {  // x falls from 1 to 0, fast at first
    age += platform::Time::deltaTime();
    // The last frame usually overshoots introTime; without the clamp an age of 0.6 would square
    // -0.1 and leave x at 0.04 instead of 0.
    const float left = std::max(0.0f, introTime - age);
    x = 4 * left * left;
    co_await platform::NextFrame();
  }
  age = 0;
  while (age < dwellTimer) {
    age += platform::Time::deltaTime();
    x = 0;
    co_await platform::NextFrame();
  }
  age = 0;
  while (age < extroTime) {  // x leaves toward -1, slowly at first
    age += platform::Time::deltaTime();
    // At 0.25 s x is -0.25 and at 0.5 s it is -1; overshoot only moves the text further out, so no
    // clamp is needed.
    x = -4 * age * age;
    co_await platform::NextFrame();
  }
  platform::Destroy(sceneObject());
}

platform::Rect SlidingMessage::TextRect() const {
  platform::Rect r = MR::SR(x, 0.12f + 0.05f * static_cast<float>(slotNo), 1, 0.05f);
  // Centred on the asked row by the text's own height, so it sits on that row whatever the row height.
  if (overrideYposition) r.y = yPosition - size.y * 0.5f;
  // Needs the panel's width, so it comes before r.width is replaced by the text's.
  r.x += (r.width - size.x) * 0.5f;
  r.width = size.x;
  r.height = size.y;
  return r;
}

platform::Rect SlidingMessage::BackingRect() const {
  const platform::Rect t = TextRect();
  return {t.x - t.height * 0.5f, t.y, t.width + t.height, t.height};
}

void SlidingMessage::OnGUI() {
  platform::Gui::color = kBacking;
  platform::Gui::DrawTexture(BackingRect(), LAZY::t2d_white32x32());
  platform::Gui::color = color;
  platform::Gui::Label(TextRect(), content, style());
}

}  // namespace qb
