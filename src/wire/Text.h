// Text.h -- the small text helpers the platform's readers and writers, the online clients and the server share:
// trimming a settings line, reading a hexadecimal digit, writing a float as its shortest exact decimal, and
// making outside text safe for a log line (the shell's log and the server's request lines).
#pragma once

#include <charconv>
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

// The shortest text that reads back as the same float ("0.5", "12.25", "96").
inline std::string ShortestDecimal(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("0");
}

// Outside text (a file name, an address, a SKU) as it may appear in a log line: control characters become \xNN,
// so the text cannot break or garble the log.
std::string Printable(std::string_view text);

}  // namespace qb::wire
