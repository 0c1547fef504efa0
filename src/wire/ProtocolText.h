// ProtocolText.h -- the ways the library's answers and the configuration texts are cut up and measured:
// lists split at one separator (into copies, or into views when a step's answer must not allocate), decimal
// integers and lengths in characters. Shared by the catalogue, the product configuration, STATE, the
// online readers and the server's options.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wire/Text.h"

namespace qb::protocol {

// Every separator cuts, so "a,,b" is three parts and "" is one empty part; nothing is trimmed.
inline std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
    parts.emplace_back(text.substr(start, at - start));
  parts.emplace_back(text.substr(start));
  return parts;
}

// The lines of a text file, cut at LF with a CR before it dropped, so a file written with CRLF line ends reads as
// one written with LF.
inline std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines = Split(text, '\n');
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  return lines;
}

// The same cut without copying: the first parts.size() parts as views into text. Returns how many parts text has
// in all, so a caller that expects a fixed count can tell a list of the wrong length.
inline size_t SplitViews(std::string_view text, char separator, std::span<std::string_view> parts) {
  size_t count = 0, start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (count < parts.size()) parts[count] = text.substr(start, at == std::string_view::npos ? at : at - start);
    ++count;
    if (at == std::string_view::npos) return count;
    start = at + 1;
  }
}

// The whole text as a decimal int (optional "-"), or nothing: no spaces, no "+", no trailing characters.
inline std::optional<int> ParseInt(std::string_view text) { return wire::ReadInteger<int>(text); }

// Characters, not bytes: UTF-8 continuation bytes are not counted.
inline size_t CountCharacters(std::string_view utf8) {
  size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

}  // namespace qb::protocol
