// Decimal.h -- the one integer parser the audio texts use ("snd:" volume and pitch fields, "synth:" rates).
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace qb::audio_detail {

// A whole decimal integer with an optional sign, spaces around it allowed; anything else (empty text,
// fractions, trailing letters, out of int range) is no number.
inline std::optional<int> ParseDecimalInt(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace qb::audio_detail
