// ScoreQueue.cpp -- the pending score posts in the preferences store.
#include "online/ScoreQueue.h"

#include <cctype>

#include "online/HtmlAnswer.h"
#include "wire/ProtocolText.h"
#include "wire/RunJournalFormat.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"

namespace qb {
namespace {

namespace Prefs = platform::Prefs;
using platform::HttpForm;
namespace Http = platform::Http;

// Keeps unsent score posts and runs as text in the preferences store, one URL-encoded form per
// line, under two separate keys. Each change reads the whole list, edits it in memory and writes
// it all back, so no state lives here between calls. A run also has a journal file, found through
// its entry id. OutcomeOf sorts a finished post's answer into delivered, refused or still queued;
// removing the entry is left to the caller.
std::vector<std::string> StoredLines(const char* key = ScoreQueue::s_Key) {
  std::vector<std::string> lines = protocol::Split(Prefs::GetString(key), '\n');
  // Store ends every line with a newline, so splitting can leave an empty last piece; kept, it
  // would count towards the capacity and decode as an entry without an id.
  std::erase_if(lines, [](const std::string& line) { return line.empty(); });
  return lines;
}

void Store(const std::vector<std::string>& lines, const char* key = ScoreQueue::s_Key) {
  std::string text;
  // The format holds only while no line contains a raw newline; URL-encoding escapes one inside a
  // field's value.
  for (const std::string& line : lines) text += line + "\n";
  Prefs::SetString(key, text);
  Prefs::Save();
}

}  // namespace

void ScoreQueue::Add(const HttpForm& fields) {
  std::vector<std::string> lines = StoredLines();
  // A loop rather than a single test, so an overlong stored list is trimmed too. With 32 stored,
  // one goes and the new entry makes 32 again.
  while (lines.size() >= kCapacity) {
    platform::Log::Warning("ScoreQueue: full, dropping the oldest unsent score " +
                           EntryIdOf(Http::DecodeForm(lines.front())));
    lines.erase(lines.begin());
  }
  lines.push_back(Http::EncodeForm(fields));
  Store(lines);
}

void ScoreQueue::Remove(const std::string& entryId) {
  std::vector<std::string> lines = StoredLines();
  // Takes out each line with this id, duplicates included, as Add does not look for an id already
  // queued.
  std::erase_if(lines, [&](const std::string& line) { return EntryIdOf(Http::DecodeForm(line)) == entryId; });
  Store(lines);
}

std::vector<HttpForm> ScoreQueue::Pending() {
  std::vector<HttpForm> forms;
  for (const std::string& line : StoredLines()) forms.push_back(Http::DecodeForm(line));
  return forms;
}

std::string ScoreQueue::RunFileName(const std::string& entryId) { return "appprefs_run_" + entryId + ".qbrj"; }

bool ScoreQueue::AddRun(const std::string& entryId, const std::string& gameOver, const std::string& journal) {
  // If the journal cannot be written, the list stays untouched; adding the line first could leave
  // a run waiting with no journal.
  if (!platform::DataFolder::WriteAllText(RunFileName(entryId), journal)) return false;
  std::vector<std::string> lines = StoredLines(s_RunKey);
  while (lines.size() >= kCapacity) {
    const std::string oldest = EntryIdOf(Http::DecodeForm(lines.front()));
    platform::Log::Warning("ScoreQueue: full, dropping the oldest unsent run " + oldest);
    // The line is what leads to the file name, so the journal must go with it or it would stay
    // behind in the data folder.
    platform::DataFolder::Delete(RunFileName(oldest));
    lines.erase(lines.begin());
  }
  lines.push_back(Http::EncodeForm({{kEntryIdField, entryId}, {kGameOverField, gameOver}}));
  Store(lines, s_RunKey);
  return true;
}

void ScoreQueue::RemoveRun(const std::string& entryId) {
  std::vector<std::string> lines = StoredLines(s_RunKey);
  std::erase_if(lines, [&](const std::string& line) { return EntryIdOf(Http::DecodeForm(line)) == entryId; });
  // The line goes before the file: a stop between the two leaves a stray file, not a listed run
  // without its journal.
  Store(lines, s_RunKey);
  platform::DataFolder::Delete(RunFileName(entryId));
}

std::vector<HttpForm> ScoreQueue::PendingRuns() {
  std::vector<HttpForm> forms;
  for (const std::string& line : StoredLines(s_RunKey)) forms.push_back(Http::DecodeForm(line));
  return forms;
}

std::optional<std::string> ScoreQueue::RunJournalOf(const std::string& entryId) {
  std::string bytes, why;
  using platform::DataFolder::ReadResult;
  const ReadResult read = platform::DataFolder::ReadStoredFile(RunFileName(entryId), bytes, why, journal::kMaxBytes);
  // Only a refused file is logged; any other failed read gives nullopt without a log line here.
  if (read == ReadResult::Refused) platform::Log::Warning("ScoreQueue: run " + entryId + " " + why + "; dropped");
  if (read != ReadResult::Read) return std::nullopt;
  return bytes;
}

std::string ScoreQueue::EntryIdOf(const HttpForm& fields) { return Http::FieldOf(fields, kEntryIdField); }

namespace {

bool IsPlainText(std::string_view type) {
  const std::string_view kPlain = "text/plain";
  if (type.empty()) return true;
  if (type.size() < kPlain.size()) return false;
  for (size_t i = 0; i < kPlain.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(type[i])) != kPlain[i]) return false;
  // The type must end here or go on with a separator: "text/plain; charset=utf-8" passes at the
  // semicolon, "text/plainer" fails at the "e".
  return type.size() == kPlain.size() || type[kPlain.size()] == ';' || type[kPlain.size()] == ' ';
}

bool IsAcknowledgement(const platform::HttpRequest& request) {
  const std::string& text = request.text();
  // An empty body passes before its type is looked at, so a bodiless 204 counts whatever its
  // Content-Type.
  if (text.empty()) return true;
  if (!IsPlainText(request.contentType()) || text.size() > ScoreQueue::kMaxAcknowledgementBytes) return false;
  // Read as unsigned, bytes from 0x80 up pass, so UTF-8 text is accepted; as negative chars they
  // would fall below 0x20.
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7f) return false;
  return !IsHtmlAnswer(text);
}

}  // namespace

ScoreQueue::Outcome ScoreQueue::OutcomeOf(const platform::HttpRequest& request) {
  const int status = request.status();
  // Tested before the transfer error, so a 404 is final even if its body was cut off; a 429 falls
  // through to StaysQueued.
  if (status >= 400 && status < 500 && status != 429) return Outcome::Refused;
  if (status >= 200 && status < 300 && request.error().empty() && IsAcknowledgement(request)) return Outcome::Delivered;
  return Outcome::StaysQueued;
}

std::string ScoreQueue::WhyNotDelivered(const platform::HttpRequest& request) {
  if (!request.error().empty()) return platform::Log::Printable(request.error());
  if (request.status() >= 300 && request.status() < 400) return "HTTP " + std::to_string(request.status()) + ", not followed";
  return "HTTP " + std::to_string(request.status()) + " with an answer that is not the server's acknowledgement (" +
         platform::Log::Printable(request.contentType().empty() ? "no type" : request.contentType()) + ")";
}

}  // namespace qb
