// ReportFields.h -- the five form fields every score and event post carries: the id, the platform with its
// screen, the build stamp, the installation's identifier and the text being reported.
#pragma once

#include <string>

#include "platform/io/Http.h"

namespace qb::ReportFields {

// gameid, platform ("LinuxPlayer(1280x720x96)": the platform kind's name, the screen's width and height in pixels,
// its dots per inch), builddate, userid, appevent, in that order.
platform::HttpForm Make(const std::string& gameID, const std::string& appEvent);

}  // namespace qb::ReportFields
