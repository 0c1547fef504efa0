// SlidingMessage.h -- a one-line notice that slides in from the right, stays still a moment and slides out
// to the left, over whatever screen is showing; up to three rows near the top. The running game raises
// them through its frame results ("msg:", "msgy:", "err:", "log:").
#pragma once

#include <string>

#include "platform/Types.h"
#include "platform/gui/GuiStyle.h"
#include "platform/scene/Component.h"

namespace qb {

/*
 * Each message is a component on a scene object of its own that survives scene changes, animates itself
 * with a frame task started on its first frame and destroys its object at the end: 0.5 s sliding in,
 * dwellTimer seconds still, 0.5 s sliding out (each phase at least one frame). Rows are handed out in turn
 * whether or not they are still in use, so a fourth message overlaps the first if that one still shows.
 */
class SlidingMessage : public platform::Component {
 public:
  static constexpr int numSlots = 3;
  static constexpr float introTime = 0.5f;
  static constexpr float hangTime = 1.0f;
  static constexpr float extroTime = 0.5f;

  static int slotSequencer();  // the row the next message takes

  // The returned component lives until its animation ends or Reset; main thread only.
  static SlidingMessage* Create(const std::string& message, platform::Color color);
  static SlidingMessage* Create(const std::string& message);              // white
  static SlidingMessage* CreateBad(const std::string& badMessage);        // red
  static SlidingMessage* CreateGood(const std::string& goodMessage);      // green
  static SlidingMessage* CreateInfo(const std::string& infoMessage);      // cyan
  static SlidingMessage* CreateWarning(const std::string& warningMessage);  // yellow

  // Row 0 next, and every message in existence removed (at the end of this frame).
  static void Reset();

  void SetMessage(const std::string& text);  // replaces the text and measures it again
  void SetYPosition(float yPos);             // centre the text on this GUI row instead of its own
  void SetDwellTime(float seconds);
  static const platform::GuiStyle& style();  // LABELCJ(14)

  // The rectangles of this pass: the text, and the translucent box behind it.
  platform::Rect TextRect() const;
  platform::Rect BackingRect() const;

  int slotNo = 0;
  float dwellTimer = hangTime;
  platform::Color color = platform::Color::White();
  std::string content;
  platform::Vector2 size;  // the text's measured width and height in pixels
  bool overrideYposition = false;
  float yPosition = 0;
  float x = 1;  // offset in panel widths; starts a whole panel to the right until the animation runs

  void Start() override;
  void OnGUI() override;

 private:
  platform::Task Animate();
};

}  // namespace qb
