// FinishEvent.cpp -- the finish event's parts read into its fields.
#include "wire/FinishEvent.h"

#include <array>

#include "wire/ProtocolText.h"

namespace qb {

// Cuts the event at commas and each part at "=", then stores the values of the keys it knows; a
// repeated key takes its last value.
FinishEvent ReadFinishEvent(std::string_view text, void (*onPart)(std::string_view part)) {
  FinishEvent event;
  for (const std::string& part : protocol::Split(text, ',')) {
    if (onPart) onPart(part);
    std::array<std::string_view, 2> pair;
    // SplitViews returns the full count, so "a=b=c" gives 3 and is skipped although pair was
    // filled.
    if (protocol::SplitViews(part, '=', pair) != pair.size()) continue;
    const auto [key, value] = pair;
    if (key == "sku")
      event.sku = std::string(value);
    else if (key == "score")
      event.score = protocol::ParseInt(value).value_or(-1);
    else if (key == "wave")
      event.wave = protocol::ParseInt(value).value_or(-1);
    else if (key == "minreport")
      event.minreport = protocol::ParseInt(value).value_or(0);
  }
  return event;
}

}  // namespace qb
