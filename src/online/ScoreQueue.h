// ScoreQueue.h -- score posts not yet delivered, kept in the preferences store so that no score made without
// a server is lost. GlobalHighScoreTable writes each post here before sending it and removes it once the
// server answered; what is left goes again at the next start and at each main menu start.
#pragma once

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

  // Whether a finished post should stay queued: no answer at all (refused, timed out, cut off), an overloaded
  // or failing server (5xx), or the flood limit (429). Any other answer, a refusal (4xx) included, is final.
  static bool WorthRetrying(const platform::HttpRequest& request);
};

}  // namespace qb
