// Text.cpp -- the log-line escaper of the shared text helpers.
#include "wire/Text.h"

#include <cstdio>

namespace qb::wire {

std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace qb::wire
