// BuildDate.h -- the grey version label in the lower left corner: the app's, the engine's and the native
// library's versions and the shell's build stamp. The options, quit and critical-error screens and the main
// menu add it; the stamp also goes with every score and event post.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace qb {

class BuildDate : public platform::Component {
 public:
  // The source's date as "YYYYMMDD-HHMM" in UTC: SOURCE_DATE_EPOCH when set, else the last commit's time, so
  // two builds of one tree carry the same stamp.
  static const char s_BuildDate[];

  // The native library's version text (dispatcher1::libtest1_version), a hook the app's wiring fills (see
  // app/Wiring.h); while empty the label shows "".
  static std::string (*libraryVersion)();

  static void AddIfNotPresent();   // one label at most: a scene object "BuildDate.AddIfNotPresent();"
  static void DestroyIfPresent();

  static std::string LabelText();  // "V: {app}, Ondo:{engine}\nShell: {stamp}\nLib.: {library}"
  static float LabelTop();         // the label's top edge, GUI pixels: what a screen keeps its controls above

  void OnGUI() override;
};

}  // namespace qb
