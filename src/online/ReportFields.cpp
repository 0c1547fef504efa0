// ReportFields.cpp -- the shared form fields of score and event posts.
#include "online/ReportFields.h"

#include "online/AppEventIdentifier.h"
#include "wire/GlobalHighScoreEntry.h"
#include "wire/Text.h"
#include "platform/device/Device.h"
#include "ui/BuildDate.h"

namespace qb::ReportFields {

namespace {

namespace Device = platform::Device;

// Builds the form a score or event post is sent with. The caller supplies the id and the event
// text; the rest is looked up at the moment of the call, so a changed screen size shows in the
// next report and nothing is kept here.
std::string Platform() {
  return std::string(Device::PlatformKindName(Device::platformKind())) + "(" + std::to_string(Device::screenWidth()) +
         "x" + std::to_string(Device::screenHeight()) + "x" + wire::ShortestDecimal(Device::dpi()) + ")";
}

}  // namespace

platform::HttpForm Make(const std::string& gameID, const std::string& appEvent) {
  return {{"gameid", gameID},
          {"platform", Platform()},
          {"builddate", BuildDate::s_BuildDate},
          {"userid", AppEventIdentifier::MyGUID()},
          {"appevent", appEvent}};
}

}  // namespace qb::ReportFields
