// ScoreQueue.h -- score posts not yet delivered, kept in the preferences store so that no score made without
// a server is lost. GlobalHighScoreTable writes each post here before sending it and removes it once the
// server answered; what is left goes again at the next start and at each main menu start.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/io/Http.h"

namespace qb {

/*
 * Each entry is the whole form of one post, URL-encoded, one per line under s_Key, with an "entryid" field
 * (a GUID made when the score was reported). The server stores an entry id once, so a post that did arrive
 * but whose answer was lost can be sent again safely; a server that does not know the field ignores it.
 * The queue holds at most kCapacity entries: a new one beyond that pushes out the oldest (logged). Every
 * change is saved to disk at once.
 */
struct ScoreQueue {
  static constexpr const char* s_Key = "PendingScorePosts";
  static constexpr const char* kEntryIdField = "entryid";
  static constexpr size_t kCapacity = 32;

  static void Add(const platform::HttpForm& fields);  // fields carry their entry id
  static void Remove(const std::string& entryId);     // no-op when absent
  static std::vector<platform::HttpForm> Pending();   // oldest first
  static std::string EntryIdOf(const platform::HttpForm& fields);  // "" when it has none

  /*
   * Runs waiting to follow their score to "logrun": one form a line under s_RunKey (the score's entry id and
   * the game-over line), and the run's journal in the data folder as RunFileName(entry id), written before
   * its line. A run goes once its score has left the queue delivered, and goes with it when the score is
   * refused or pushed out. At most kCapacity runs wait; every change is saved at once.
   */
  static constexpr const char* s_RunKey = "PendingRunPosts";
  static constexpr const char* kGameOverField = "gameover";
  static bool AddRun(const std::string& entryId, const std::string& gameOver, const std::string& journal);
  static void RemoveRun(const std::string& entryId);  // and its journal; no-op when absent
  static std::vector<platform::HttpForm> PendingRuns();  // oldest first
  static std::string RunFileName(const std::string& entryId);  // "appprefs_run_" + entry id + ".qbrj"
  static std::optional<std::string> RunJournalOf(const std::string& entryId);  // nullopt: unreadable or gone

  /*
   * What a finished post's answer means. Delivered only on the server's acknowledgement: a 2xx answer that is
   * plain text (Content-Type text/plain or none) of at most kMaxAcknowledgementBytes with no control bytes but
   * line ends and tabs, or empty. The reference server answers "stored" or "already stored"; a server that
   * ignores the answer's text, as the protocol allows, still answers something of that kind. An HTML page (a
   * portal's sign-in), a picture or any other 2xx, and a redirect (3xx, never followed for a post), keep the
   * score queued, as do no answer at all (refused, timed out, cut off), an overloaded or failing server (5xx)
   * and the flood limit (429). A refusal (any other 4xx) is final: the score is dropped.
   */
  enum class Outcome { Delivered, Refused, StaysQueued };
  static constexpr size_t kMaxAcknowledgementBytes = 1024;
  static Outcome OutcomeOf(const platform::HttpRequest& request);
  static std::string WhyNotDelivered(const platform::HttpRequest& request);  // for the log line
};

}  // namespace qb
