// credits.h -- the "credits" scene: the credits text in pages, with PREV and NEXT. The text is the one the
// content server last sent, else the app's resource "credits", else the text built in here. Reached from the
// options screen; back leads there.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/GuiStyle.h"
#include "platform/scene/Component.h"

namespace qb {

class credits : public platform::Component {
 public:
  static constexpr const char* kSceneName = "credits";
  static constexpr const char* s_CreditsResource = "credits";
  static constexpr const char* s_PageSeparator = "///";
  static constexpr size_t kShortestText = 10;  // a shorter text is taken for a damaged one
  static void BuildScene();  // one object "credits" carrying the screen

  static std::string CreditsText();  // the text this screen shows, before it is split
  static std::vector<std::string> SplitPages(const std::string& text);  // at every "///", empty pages kept
  static const char* BuiltInText();

  int pageno = 0;
  std::vector<std::string> CreditPages;
  platform::GuiStyle gst;

  void Start() override;
  void Update() override;  // Left or Page Up pages back, Right or Page Down on
  void OnGUI() override;
};

}  // namespace qb
