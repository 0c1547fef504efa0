// GlobalHighScoreTable.cpp -- the score posts, the best-score fetches, their cache and the queued re-sends.
#include "online/GlobalHighScoreTable.h"

#include <algorithm>
#include <set>

#include "online/AppEventIdentifier.h"
#include "online/HtmlAnswer.h"
#include "online/ReportFields.h"
#include "online/ScoreQueue.h"
#include "platform/device/Device.h"
#include "platform/io/AppSettings.h"
#include "platform/io/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "wire/Base64.h"

namespace qb {
namespace {

namespace Http = platform::Http;
namespace Log = platform::Log;
using platform::HttpForm;

// The score client's run state. Fields say who sets and who clears them.
struct State {
  GlobalHighScoreTable* component = nullptr;  // set by ghst() on first use, cleared by its OnDestroy
  GlobalHighScoreTable::BestsMap bests;  // filled by GetGlobalHighScore's answers; an entry goes when a post
                                         // for its game settles
  std::set<std::string> inFlight;  // entry ids of posts on their way ("run:" + id for a run): added by
                                   // ReportScore, PostScore and SendQueued,
                                   // removed when the post ends or the component goes
  bool sendingQueued = false;      // set while a SendQueued pass runs, cleared at its end or by OnDestroy
};

State g;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { g = State{}; });

std::string ScoreServer() { return platform::AppSettings::Get("ScoreServerBaseURL"); }

// The run's form as it goes to "logrun"; nullopt when its journal is gone (then it is dropped).
std::optional<HttpForm> RunForm(const HttpForm& queued) {
  const std::string entryId = ScoreQueue::EntryIdOf(queued);
  const std::optional<std::string> journal = ScoreQueue::RunJournalOf(entryId);
  if (!journal) {
    ScoreQueue::RemoveRun(entryId);
    return std::nullopt;
  }
  return HttpForm{{"userid", AppEventIdentifier::MyGUID()},
                  {ScoreQueue::kEntryIdField, entryId},
                  {ScoreQueue::kGameOverField, Http::FieldOf(queued, ScoreQueue::kGameOverField)},
                  {"journal", wire::Base64UrlEncode(*journal)}};
}

// After a run's answer: delivered or finally refused, it leaves the queue with its journal; else it waits.
ScoreQueue::Outcome SettleRun(const platform::HttpRequest& request, const std::string& entryId) {
  g.inFlight.erase("run:" + entryId);
  const ScoreQueue::Outcome outcome = ScoreQueue::OutcomeOf(request);
  if (outcome == ScoreQueue::Outcome::StaysQueued) {
    Log::Info("GlobalHighScoreTable: run " + entryId + " not delivered (" + ScoreQueue::WhyNotDelivered(request) +
              "); it waits in the queue");
    return outcome;
  }
  if (outcome == ScoreQueue::Outcome::Refused)
    Log::Warning("GlobalHighScoreTable: the server refused run " + entryId + " (" + request.error() + "); dropped");
  ScoreQueue::RemoveRun(entryId);
  return outcome;
}

bool RunWaitsForScore(const std::string& entryId) {
  for (const HttpForm& score : ScoreQueue::Pending())
    if (ScoreQueue::EntryIdOf(score) == entryId) return true;
  return false;
}

// After an answer: a delivered or finally refused post leaves the queue; any other stays (see ScoreQueue).
ScoreQueue::Outcome Settle(const platform::HttpRequest& request, const HttpForm& fields) {
  const std::string entryId = ScoreQueue::EntryIdOf(fields);
  g.inFlight.erase(entryId);
  g.bests.erase(Http::FieldOf(fields, "gameid"));
  const ScoreQueue::Outcome outcome = ScoreQueue::OutcomeOf(request);
  if (outcome == ScoreQueue::Outcome::StaysQueued) {
    Log::Info("GlobalHighScoreTable: score " + entryId + " not delivered (" + ScoreQueue::WhyNotDelivered(request) +
              "); it waits in the queue");
    return outcome;
  }
  if (outcome == ScoreQueue::Outcome::Refused) {
    Log::Warning("GlobalHighScoreTable: the server refused score " + entryId + " (" + request.error() + "); dropped");
    ScoreQueue::RemoveRun(entryId);
  }
  ScoreQueue::Remove(entryId);
  return outcome;
}

}  // namespace

std::string GlobalHighScoreTable::MakeGameID(const std::string& gameKey) {
  std::string id = std::string(kGameIDPrefix) + "-" + gameKey;
  std::replace(id.begin(), id.end(), ' ', '_');
  return id;
}

GlobalHighScoreTable* GlobalHighScoreTable::ghst() {
  if (!g.component) {
    platform::SceneObject* object = platform::SceneObject::Create(kObjectName);
    platform::DontDestroyOnLoad(object);
    g.component = object->AddComponent<GlobalHighScoreTable>();
  }
  return g.component;
}

void GlobalHighScoreTable::OnDestroy() {
  if (g.component == this) g.component = nullptr;
  g.inFlight.clear();
  g.sendingQueued = false;
}

void GlobalHighScoreTable::ReportScore(const GlobalHighScoreEntry& ghse) { Report(ghse, nullptr); }

void GlobalHighScoreTable::ReportScore(const GlobalHighScoreEntry& ghse, const FinishedRun& run) { Report(ghse, &run); }

// The run is queued before its score, so a score in the queue always has its run beside it.
void GlobalHighScoreTable::Report(const GlobalHighScoreEntry& ghse, const FinishedRun* run) {
  if (ghse.Score <= 0 || platform::Device::isEditor()) return;
  HttpForm fields = ReportFields::Make(MakeGameID(ghse.ModeID), ghse.GetWireRepresentation());
  const std::string entryId = platform::Random::NewGuid();
  fields.emplace_back(ScoreQueue::kEntryIdField, entryId);
  if (run && !ScoreQueue::AddRun(entryId, run->gameOver, run->journal))
    Log::Warning("GlobalHighScoreTable: the run of score " + entryId + " could not be kept; the score goes alone");
  ScoreQueue::Add(fields);
  g.inFlight.insert(entryId);
  ghst()->StartTask(ghst()->PostScore(std::move(fields)));
}

// A delivered score's run follows at once on the same task.
platform::Task GlobalHighScoreTable::PostScore(HttpForm fields) {
  auto request = Http::PostForm(ScoreServer() + "logscore", fields);
  co_await request;
  if (Settle(*request, fields) != ScoreQueue::Outcome::Delivered) co_return;
  const std::string entryId = ScoreQueue::EntryIdOf(fields);
  for (const HttpForm& queued : ScoreQueue::PendingRuns()) {
    if (ScoreQueue::EntryIdOf(queued) != entryId || g.inFlight.contains("run:" + entryId)) continue;
    const std::optional<HttpForm> form = RunForm(queued);
    if (!form) co_return;
    g.inFlight.insert("run:" + entryId);
    auto runRequest = Http::PostForm(ScoreServer() + "logrun", *form);
    co_await runRequest;
    SettleRun(*runRequest, entryId);
    co_return;
  }
}

void GlobalHighScoreTable::SendQueuedScores() {
  if (g.sendingQueued || platform::Device::isEditor()) return;
  if (ScoreQueue::Pending().empty() && ScoreQueue::PendingRuns().empty()) return;
  g.sendingQueued = true;
  ghst()->StartTask(ghst()->SendQueued());
}

platform::Task GlobalHighScoreTable::SendQueued() {
  for (const HttpForm& fields : ScoreQueue::Pending()) {
    const std::string entryId = ScoreQueue::EntryIdOf(fields);
    if (g.inFlight.contains(entryId)) continue;
    g.inFlight.insert(entryId);
    auto request = Http::PostForm(ScoreServer() + "logscore", fields);
    co_await request;
    const ScoreQueue::Outcome outcome = Settle(*request, fields);
    if (outcome == ScoreQueue::Outcome::StaysQueued) {
      g.sendingQueued = false;
      co_return;
    }
    if (outcome == ScoreQueue::Outcome::Delivered) Log::Info("GlobalHighScoreTable: sent queued score " + entryId);
  }
  // Then the runs whose score has gone.
  for (const HttpForm& queued : ScoreQueue::PendingRuns()) {
    const std::string entryId = ScoreQueue::EntryIdOf(queued);
    if (g.inFlight.contains("run:" + entryId) || g.inFlight.contains(entryId) || RunWaitsForScore(entryId)) continue;
    const std::optional<HttpForm> form = RunForm(queued);
    if (!form) continue;
    g.inFlight.insert("run:" + entryId);
    auto request = Http::PostForm(ScoreServer() + "logrun", *form);
    co_await request;
    const ScoreQueue::Outcome outcome = SettleRun(*request, entryId);
    if (outcome == ScoreQueue::Outcome::StaysQueued) break;
    if (outcome == ScoreQueue::Outcome::Delivered) Log::Info("GlobalHighScoreTable: sent queued run " + entryId);
  }
  g.sendingQueued = false;
}

std::optional<GlobalHighScoreEntry> GlobalHighScoreTable::GetGlobalHighScore(const GlobalHighScoreEntry& ghse) {
  const std::string id = MakeGameID(ghse.ModeID);
  if (!g.bests.contains(id)) {
    g.bests[id] = std::nullopt;
    SimpleUpdateGlobalHighScore(ghse, [id](const GlobalHighScoreEntry& best) { g.bests[id] = best; });
  }
  return g.bests[id];
}

void GlobalHighScoreTable::SimpleUpdateGlobalHighScore(const GlobalHighScoreEntry& ghse, Callback callback) {
  RetrieveGlobalHighScore(ghse, std::move(callback));
}

void GlobalHighScoreTable::RetrieveGlobalHighScore(const GlobalHighScoreEntry& ghse, Callback callback) {
  ghst()->StartTask(ghst()->GetBest(ghse, std::move(callback)));
}

platform::Task GlobalHighScoreTable::GetBest(GlobalHighScoreEntry ghse, Callback callback) {
  const std::string modeID = ghse.ModeID;
  auto request = Http::GetText(ScoreServer() + "getbestx?gameid=" + Http::EscapeURL(MakeGameID(modeID)));
  co_await request;
  if (platform::Device::isEditor())
    Log::Info(request->error().empty() ? "WWW Ok!: " + Log::Printable(request->text()) : "WWW Error: " + request->error());
  if (!request->error().empty()) co_return;
  if (IsHtmlAnswer(request->text())) {
    Log::Info("Got HTML for global high score, not using.");
    co_return;
  }
  if (callback) callback(GlobalHighScoreEntry::FromWire(modeID, request->text()));
}

const GlobalHighScoreTable::BestsMap& GlobalHighScoreTable::Bests() { return g.bests; }

}  // namespace qb
