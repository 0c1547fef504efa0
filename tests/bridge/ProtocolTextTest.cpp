// ProtocolTextTest.cpp -- cutting answers into parts: the copying and the viewing split agree, and the viewing one
// reports the whole count when it has room for fewer parts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "wire/ProtocolText.h"

namespace qb {
namespace {

TEST(ProtocolText, SplitViewsCutsAsSplitDoesAndCountsPartsBeyondItsRoom) {
  struct Case {
    std::string_view text;
    size_t room;
  };
  for (const Case& c : {Case{"a,,b", 3}, Case{"", 2}, Case{"160,44,1", 3}, Case{"x,y,z,w", 2}, Case{",", 1}}) {
    const std::vector<std::string> copies = protocol::Split(c.text, ',');
    std::vector<std::string_view> views(c.room);
    EXPECT_EQ(protocol::SplitViews(c.text, ',', views), copies.size()) << c.text;
    for (size_t i = 0; i < c.room && i < copies.size(); ++i) EXPECT_EQ(views[i], copies[i]) << c.text << " part " << i;
  }
}

}  // namespace
}  // namespace qb
