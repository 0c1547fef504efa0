// GlobalHighScoreEntry.cpp -- writing and reading the score wire representation.
#include "wire/GlobalHighScoreEntry.h"

#include "wire/Text.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace qb {
namespace {

// Turns a score record into key:value text and back. FromWire cuts the text at the delimiter and
// each piece at the colon, both through this function, and reads numbers leniently, so a bad one
// becomes 0. GetWireRepresentation leaves out optional fields that FromWire would fill in by
// default. Nothing is escaped, so a value must hold neither delimiter to survive the round trip.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view delimiter) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(delimiter, start)) != std::string_view::npos; start = at + delimiter.size())
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The whole text as a whole number with an optional sign, else 0 (out of range counts as not parsing).
int IntOrZero(std::string_view text) {
  return wire::ReadInteger<int>(TrimSpaces(text), {"", false, true}).value_or(0);
}

// The whole text as a number, else 0.
float FloatOrZero(std::string_view text) {
  // Trimming comes first so that the plus in " +2.5" stands at the front, where the next line
  // looks for it.
  text = TrimSpaces(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return wire::ReadFloat(text).value_or(0);
}

}  // namespace

GlobalHighScoreEntry::GlobalHighScoreEntry(std::string modeID, int score, int wave, float time, std::string extra,
                                           std::string comment)
    : ModeID(std::move(modeID)), Score(score), Wave(wave), Time(time), Extra(std::move(extra)),
      Comment(std::move(comment)) {}

GlobalHighScoreEntry GlobalHighScoreEntry::FromWire(std::string modeID, const std::string& backendWireData) {
  GlobalHighScoreEntry entry;
  entry.ModeID = std::move(modeID);
  // A peer may end its answer with a line break; it is not part of the last value.
  std::string_view wire = backendWireData;
  while (!wire.empty() && (wire.back() == '\n' || wire.back() == '\r')) wire.remove_suffix(1);
  for (std::string_view piece : SplitAt(wire, DataDelimiter)) {
    // SplitAt gives one empty part for empty text, so an empty answer ends here and yields an
    // entry with only its ModeID set.
    if (piece.empty()) continue;
    // PairDelimiter is a lone char with no terminator, so the view needs its length of 1 spelled
    // out.
    const std::vector<std::string_view> pair = SplitAt(piece, std::string_view(&PairDelimiter, 1));
    if (pair.size() != 2) continue;
    const std::string_view key = pair[0], value = pair[1];
    // Keys are compared exactly, neither trimmed nor case-folded, so "score:5" is skipped as
    // unknown.
    if (key == kScore)
      entry.Score = IntOrZero(value);
    else if (key == kWave)
      entry.Wave = IntOrZero(value);
    else if (key == kTime)
      entry.Time = FloatOrZero(value);
    else if (key == kExtra)
      entry.Extra = value;
    else if (key == kComment)
      entry.Comment = value;
  }
  return entry;
}

std::string GlobalHighScoreEntry::GetWireRepresentation() const {
  const std::string separator = std::string(DataDelimiter);
  auto pair = [&](const char* key, const std::string& value) { return separator + key + PairDelimiter + value; };
  // Score is written even when 0, so the text is never empty and the later pairs can each begin
  // with the separator.
  std::string text = std::string(kScore) + PairDelimiter + std::to_string(Score);
  if (Time != 0) text += pair(kTime, wire::ShortestDecimal(Time));
  // A negative wave is left out as well and reads back as 0.
  if (Wave >= 1) text += pair(kWave, std::to_string(Wave));
  if (!Extra.empty()) text += pair(kExtra, Extra);
  if (!Comment.empty()) text += pair(kComment, Comment);
  return text;
}

std::string GlobalHighScoreEntry::ToString() const {
  char time[32];
  // snprintf cuts a very large time to the buffer's 31 characters instead of running past it.
  std::snprintf(time, sizeof time, "%.1f", static_cast<double>(Time));
  return "[GlobalHighScoreEntry/Score:" + std::to_string(Score) + "/Time:" + time + "s/Wave:" + std::to_string(Wave) +
         "/Extra:" + Extra + "]";
}

}  // namespace qb
