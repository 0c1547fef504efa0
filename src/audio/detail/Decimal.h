// Decimal.h -- how the audio texts ("snd:" volume and pitch fields, "synth:" rates) write their integers.
#pragma once

#include <optional>
#include <string_view>

#include "wire/Text.h"

namespace qb::audio_detail {

// A whole decimal integer with an optional sign, spaces around it allowed; anything else (empty text,
// fractions, trailing letters, out of int range) is no number.
inline std::optional<int> ParseDecimalInt(std::string_view text) {
  return wire::ReadInteger<int>(text, {" \t\r\n", true, true});
}

}  // namespace qb::audio_detail
