// Text.h -- the small text helpers the platform's readers and writers, the online clients and the server share:
// trimming a settings line, reading a hexadecimal digit or a decimal integer, checking UTF-8, writing a float as
// its shortest exact decimal, and making outside text safe for a log line (the shell's log and the server's).
#pragma once

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace qb::wire {

// Without the spaces, tabs and carriage returns at either end.
inline std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// 0 to 15 for a hexadecimal digit of either case; -1 for anything else.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What ReadInteger lets pass beside the digits. The default is the strict form of the library's answers and of
// recorded input: an optional "-" (signed types only) and digits, nothing else.
struct IntegerLeniency {
  std::string_view spaces;      // characters skipped before the number, and after it when trailingSpaces is set
  bool trailingSpaces = false;
  bool plusSign = false;        // a "+" may stand where a "-" can (not both)
};
// The C library's reading of a whole word (strtol, stoi): white space before it and either sign.
constexpr IntegerLeniency kLeadingSpaceAndSign{" \t\n\v\f\r", false, true};

// The whole text as a decimal integer of type Int, or nothing: leading zeros are fine; an empty text, any other
// character and a value beyond Int's range are not.
template <std::integral Int>
std::optional<Int> ReadInteger(std::string_view text, const IntegerLeniency& leniency = {}) {
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(leniency.spaces)));
  if (leniency.trailingSpaces) text = text.substr(0, text.find_last_not_of(leniency.spaces) + 1);
  if (leniency.plusSign && text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  Int value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing beyond U+10FFFF, no cut-off character.
inline bool IsWellFormedUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return false;
    // The second byte's range: narrower after the lead bytes whose wider range would be overlong or out of range.
    const auto second = static_cast<unsigned char>(text[i + (extra > 0 ? 1 : 0)]);
    const unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (extra > 0 && (second < low || second > high)) return false;
    for (int k = 2; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// The whole text as a float, as std::from_chars reads it (no leading space or plus sign), or nothing. A C++
// library without floating-point from_chars (the browser build's) reads it with strtof instead.
inline std::optional<float> ReadFloat(std::string_view text) {
  float value = 0;
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
#else
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+' ||
      text.find_first_of("xX") != std::string_view::npos)
    return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
#endif
  return value;
}

// The shortest text that reads back as the same float ("0.5", "12.25", "96").
inline std::string ShortestDecimal(float value) {
  char text[32];
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("0");
#else
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) return text;
  }
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
#endif
}

// Outside text (a file name, an address, a SKU) as it may appear in a log line: control characters become \xNN,
// so the text cannot break or garble the log.
std::string Printable(std::string_view text);

}  // namespace qb::wire
