// TestRunAnswers.h -- how the developer scenes that run a game keep the run from being play: the library's
// answers lose their "appevent:" items before they are carried out, so a test run counts nothing, saves
// nothing over the player's table and sends nothing to a server. Used by the surface scenes and native interop.
#pragma once

#include <string>
#include <string_view>

#include "wire/ProtocolText.h"

namespace qb::devscene {

inline std::string WithoutAppEvents(std::string_view answer) {
  std::string kept;
  for (const std::string& item : protocol::Split(answer, ';')) {
    if (item.starts_with("appevent:")) continue;
    if (!kept.empty()) kept += ';';
    kept += item;
  }
  return kept;
}

}  // namespace qb::devscene
