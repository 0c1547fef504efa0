// Base64.cpp -- base64url both ways.
#include "wire/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace qb::wire {
namespace {

// The encoder cuts each three bytes into four 6-bit indexes into this alphabet, and the decoder
// goes back through kValues, the same alphabet inverted at compile time. Both keep their bits in a
// small integer, and the decoder refuses text the encoder could not have written.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::array<int, 256> Values() {
  std::array<int, 256> values{};
  values.fill(-1);
  for (size_t i = 0; i < kAlphabet.size(); ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  return values;
}
constexpr std::array<int, 256> kValues = Values();

}  // namespace

// Four bytes give 4 characters for the full group and 2 for the odd byte, 6 in all.
size_t Base64UrlLength(size_t bytes) { return bytes / 3 * 4 + (bytes % 3 == 0 ? 0 : bytes % 3 + 1); }

std::string Base64UrlEncode(std::string_view bytes) {
  std::string out;
  out.reserve(Base64UrlLength(bytes.size()));
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = 0;
    for (size_t k = 0; k < 3; ++k)
      group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (size_t k = 0; k <= n; ++k) out.push_back(kAlphabet[(group >> (18 - 6 * k)) & 63]);
  }
  return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
  // One leftover character holds 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  uint32_t group = 0;
  int bits = 0;
  for (unsigned char c : text) {
    const int value = kValues[c];
    if (value < 0) return std::nullopt;
    group = (group << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((group >> bits) & 0xFF));
    }
  }
  // "QQ" decodes to "A"; "QR" would too but for this test, so each byte string keeps a single
  // spelling.
  if (bits > 0 && (group & ((1u << bits) - 1)) != 0) return std::nullopt;  // bits an encoder leaves zero
  return out;
}

}  // namespace qb::wire
