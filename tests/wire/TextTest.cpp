// TextTest.cpp -- the one integer reader under each leniency its callers use, and its limits by type.
#include "wire/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace qb::wire {
namespace {

// The leniencies as their callers spell them: the protocol's answers and recorded input (strict), the audio
// texts (spaces around, either sign), the command line (the C library's form) and the score wire format (a
// "+" after the caller's own trim).
constexpr IntegerLeniency kStrict{};
constexpr IntegerLeniency kSpacesAround{" \t\r\n", true, true};
constexpr IntegerLeniency kPlusOnly{"", false, true};

TEST(ReadInteger, AcceptsWhatEachLeniencyLetsPass) {
  constexpr std::optional<int> no;
  struct Case {
    std::string_view text;
    std::optional<int> strict, spacesAround, leadingSpaceAndSign, plusOnly;
  };
  const Case cases[] = {
      {"42", 42, 42, 42, 42},
      {"-42", -42, -42, -42, -42},
      {"007", 7, 7, 7, 7},
      {"+5", no, 5, 5, 5},
      {"+-5", no, no, no, no},
      {"-+5", no, no, no, no},
      {" 5", no, 5, 5, no},
      {"\v\f5", no, no, 5, no},
      {"5 ", no, 5, no, no},
      {"\t5\r\n", no, 5, no, no},
      {"5 5", no, no, no, no},
      {"", no, no, no, no},
      {"   ", no, no, no, no},
      {"-", no, no, no, no},
      {"+", no, no, no, no},
      {"1.5", no, no, no, no},
      {"12a", no, no, no, no},
      {"0x10", no, no, no, no},
      {"2147483647", 2147483647, 2147483647, 2147483647, 2147483647},
      {"2147483648", no, no, no, no},
      {"-2147483648", INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadInteger<int>(c.text, kStrict), c.strict) << "strict '" << c.text << "'";
    EXPECT_EQ(ReadInteger<int>(c.text, kSpacesAround), c.spacesAround) << "spaces around '" << c.text << "'";
    EXPECT_EQ(ReadInteger<int>(c.text, kLeadingSpaceAndSign), c.leadingSpaceAndSign) << "C library '" << c.text << "'";
    EXPECT_EQ(ReadInteger<int>(c.text, kPlusOnly), c.plusOnly) << "plus only '" << c.text << "'";
  }
}

TEST(ReadInteger, KeepsToTheRangeOfItsType) {
  EXPECT_EQ(ReadInteger<uint64_t>("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ReadInteger<uint64_t>("18446744073709551616"), std::nullopt);
  EXPECT_EQ(ReadInteger<uint64_t>("-1"), std::nullopt);
  EXPECT_EQ(ReadInteger<uint64_t>("-0"), std::nullopt);
  EXPECT_EQ(ReadInteger<int64_t>("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(ReadInteger<int64_t>("9223372036854775808"), std::nullopt);
}

}  // namespace
}  // namespace qb::wire
