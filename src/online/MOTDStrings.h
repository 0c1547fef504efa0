// MOTDStrings.h -- the messages of the day: up to three files fetched from ContentBaseURL + "motd/" (the
// maker's, this product's, the platform's), merged into one list that lasts the run, and drawn one at a time,
// fading in and out, in the box the main menu gives. The main menu makes one component each time it starts;
// the list and which files arrived are static, so each file is fetched until it has been received once.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

class MOTDStrings : public platform::Component {
 public:
  static constexpr const char* kObjectName = "MOTDStrings.Create();";
  static constexpr const char* s_ProductMOTDFile = "quillbox_152.txt";
  static constexpr const char* kOfflineResource = "Text/MOTDOffline";
  static constexpr float kSecondsPerMessage = 5;
  static constexpr float kFadeSeconds = 0.4f;

  // Whether each file has been handled in this run (received, or failed with the fallback taken).
  static bool gotMotd();
  static bool gotGame();
  static bool gotPlatform();

  bool messageChanged = false;  // raised by GuiManual when it shows another message; the main menu clears it
  int lastWhich = 0;            // index drawn last

  static MOTDStrings* Create();  // belongs to the caller's scene
  static const std::vector<std::string>& motd();
  bool ReadyForDisplay() const;  // at least one message

  // The message for running time `time` (5 seconds each, cyclic) in r0: black outline, then the text at the
  // fade's brightness on top. Call from a GUI pass; leaves the tint white and the transform identity.
  void GuiManual(float time, const platform::Rect& r0);

  // The messages of one file: lines longer than 3 characters not starting with ";", "|" made a line break.
  static std::vector<std::string> ParseMessages(const std::string& text);
  static float Brightness(float phase);  // phase within a message's 5 seconds

  void Start() override;  // one fetch per file not yet handled, all at once

 private:
  platform::Task GetMOTDBatch(std::string url, bool* gotThis);
};

}  // namespace qb
