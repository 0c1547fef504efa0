// BuildDateTest.cpp -- the build stamp's form and the version label that names every version.
#include "ui/BuildDate.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/device/Device.h"
#include "platform/scene/SceneObject.h"
#include "support/GuiQuery.h"
#include "support/Harness.h"

namespace qb {
namespace {

using testing::Harness;

// Checks the build stamp's text, then the on-screen label that contains it. The label is added,
// found by its exact text, and removed again through static calls on BuildDate.
TEST(BuildDate, TheStampIsADateAndA24HourTimeAndTheLabelNamesEveryVersion) {
  std::cmatch m;
  // A stamp such as 20240131-2359 matches; the five groups are year, month, day, hour and minute,
  // range-checked one by one below.
  ASSERT_TRUE(std::regex_match(BuildDate::s_BuildDate, m, std::regex(R"((\d{4})(\d{2})(\d{2})-(\d{2})(\d{2}))")))
      << BuildDate::s_BuildDate;
  EXPECT_GE(std::stoi(m[1]), 2024);
  EXPECT_TRUE(std::stoi(m[2]) >= 1 && std::stoi(m[2]) <= 12);
  EXPECT_TRUE(std::stoi(m[3]) >= 1 && std::stoi(m[3]) <= 31);
  EXPECT_LT(std::stoi(m[4]), 24);
  EXPECT_LT(std::stoi(m[5]), 60);

  Harness h;
  // The library version comes from a replaceable function, so a fixed text here makes the label's
  // last line predictable.
  BuildDate::libraryVersion = [] { return std::string("dozadud 9.9"); };
  BuildDate::AddIfNotPresent();
  // The repeated call must find the first label and add no second one.
  BuildDate::AddIfNotPresent();
  h.Step();
  EXPECT_EQ(platform::FindObjectsOfType<BuildDate>().size(), 1u);
  const std::string text = "V: " + platform::Device::appVersion() + ", Ondo:" + platform::Device::engineVersion() +
                           "\nShell: " + BuildDate::s_BuildDate + "\nLib.: dozadud 9.9";
  const auto label = testing::FindLabel(h, text);
  ASSERT_TRUE(label);
  EXPECT_FLOAT_EQ(label->rect.x, 12.8f);
  EXPECT_FLOAT_EQ(label->rect.y, 0.92f * 720);
  BuildDate::DestroyIfPresent();
  h.Step(2);
  EXPECT_FALSE(testing::FindLabel(h, text));
}

}  // namespace
}  // namespace qb
