// BuildDate.h -- the shell's build stamp, sent with every score and event post.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace qb {

class BuildDate : public platform::Component {
 public:
  static const std::string s_BuildDate;  // "YYYYMMDD-HHMM"
};

}  // namespace qb
