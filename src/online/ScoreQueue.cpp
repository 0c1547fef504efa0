// ScoreQueue.cpp -- the pending score posts in the preferences store.
#include "online/ScoreQueue.h"

#include "wire/ProtocolText.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"

namespace qb {
namespace {

namespace Prefs = platform::Prefs;
using platform::HttpForm;
namespace Http = platform::Http;

std::vector<std::string> StoredLines() {
  std::vector<std::string> lines = protocol::Split(Prefs::GetString(ScoreQueue::s_Key), '\n');
  std::erase_if(lines, [](const std::string& line) { return line.empty(); });
  return lines;
}

void Store(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  Prefs::SetString(ScoreQueue::s_Key, text);
  Prefs::Save();
}

}  // namespace

void ScoreQueue::Add(const HttpForm& fields) {
  std::vector<std::string> lines = StoredLines();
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
  std::erase_if(lines, [&](const std::string& line) { return EntryIdOf(Http::DecodeForm(line)) == entryId; });
  Store(lines);
}

std::vector<HttpForm> ScoreQueue::Pending() {
  std::vector<HttpForm> forms;
  for (const std::string& line : StoredLines()) forms.push_back(Http::DecodeForm(line));
  return forms;
}

std::string ScoreQueue::EntryIdOf(const HttpForm& fields) { return Http::FieldOf(fields, kEntryIdField); }

bool ScoreQueue::WorthRetrying(const platform::HttpRequest& request) {
  const int status = request.status();
  return status == 0 || status >= 500 || status == 429 || (status < 400 && !request.error().empty());
}

}  // namespace qb
