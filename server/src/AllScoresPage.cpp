// AllScoresPage.cpp -- writing the all-scores page.
#include "AllScoresPage.h"

#include "wire/GlobalHighScoreEntry.h"
#include "wire/Text.h"

namespace qb::server {

// One pass over the bytes, so an ampersand added by a replacement is never escaped again, and
// UTF-8 sequences pass through unchanged.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

constexpr const char* kHead = R"html(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>QuillBox: every game's best scores</title>
<style>
body { font-family: sans-serif; background: #101820; color: #e8e8e8; margin: 2em; }
h1 { color: #6cf; } h2 { color: #fc6; margin-top: 1.5em; }
table { border-collapse: collapse; } th, td { padding: 0.2em 0.8em; border-bottom: 1px solid #345; text-align: left; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
</style></head><body>
<h1>QuillBox: every game's best scores</h1>
)html";

// Escapes the text itself, so callers pass it raw; text escaped beforehand would show its entities
// literally.
std::string Cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + EscapeHtml(text) + "</td>";
}

// The score fields are parsed out of the stored wire text. A wave below 1 or a time of 0 gives an
// empty cell rather than none, which keeps the nine cells under their nine headings.
std::string Row(const ScoreRow& row) {
  const GlobalHighScoreEntry entry = GlobalHighScoreEntry::FromWire(row.gameid, row.wire);
  return "<tr>" + Cell(std::to_string(row.place), true) + Cell(std::to_string(entry.Score), true) +
         Cell(entry.Wave >= 1 ? std::to_string(entry.Wave) : "", true) +
         Cell(entry.Time != 0 ? wire::ShortestDecimal(entry.Time) : "", true) + Cell(entry.Extra) + Cell(entry.Comment) +
         Cell(row.platform) + Cell(row.received) + Cell(row.check.empty() ? "no run" : row.check) + "</tr>\n";
}

}  // namespace

std::string AllScoresPage(const std::vector<ScoreRow>& rows) {
  std::string page = kHead;
  if (rows.empty()) page += "<p>No scores yet.</p>\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    // A change of gameid starts a new table, so rows of one game must be adjacent: a, a, b opens
    // tables at rows 0 and 2, but a, b, a would give a two. Testing i == 0 first keeps rows[i - 1]
    // in range.
    if (i == 0 || rows[i].gameid != rows[i - 1].gameid) {
      if (i > 0) page += "</table>\n";
      page += "<h2>" + EscapeHtml(rows[i].gameid) + "</h2>\n<table>\n<tr><th>#</th><th>Score</th><th>Wave</th>"
              "<th>Time</th><th>Extra</th><th>Comment</th><th>Platform</th><th>Received (UTC)</th><th>Run</th></tr>\n";
    }
    page += Row(rows[i]);
  }
  // The loop closes a table only when the next one starts, so the last is still open here.
  if (!rows.empty()) page += "</table>\n";
  return page + "</body></html>\n";
}

}  // namespace qb::server
