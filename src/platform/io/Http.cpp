// Http.cpp -- the desktop transport: transfers on one curl multi handle, started, moved on in Poll, finished.
// The browser build has its own (platform/web/HttpFetch.cpp); both share HttpShared.cpp.
#include <curl/curl.h>

#include <algorithm>

#include "platform/io/HttpTransport.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::platform {

namespace Http {
namespace {

struct Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<HttpRequest> request;
  size_t maxBytes = 0;
  bool oversized = false;  // set by the write callback when the answer passed maxBytes
  char errorText[CURL_ERROR_SIZE] = {};
};

// The transfers under way. Fields say who sets and who clears them.
struct State {
  CURLM* multi = nullptr;  // made on the first request, kept for the run
  std::vector<std::unique_ptr<Transfer>> running;  // added by each request, removed when it finishes
};

State g;

// Stops the transfer at the cap: returning fewer bytes than offered makes curl end it with a write error.
size_t OnBytes(char* bytes, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string& body = t->request->MutableBody();
  if (body.size() + n > t->maxBytes) {
    t->oversized = true;
    return 0;
  }
  body.append(bytes, n);
  return n;
}

bool EnsureMulti() {
  if (g.multi) return true;
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK || !(g.multi = curl_multi_init())) {
    Log::Error("HTTP: Failed to start libcurl");
    return false;
  }
  return true;
}

void Configure(Transfer& t, const std::string& url, const Limits& limits) {
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "QuillBox/" QB_VERSION);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBytes);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
}

std::string ErrorOf(const Transfer& t, CURLcode result, long status) {
  if (t.oversized || result == CURLE_FILESIZE_EXCEEDED)
    return TooLargeError(t.maxBytes);
  if (result != CURLE_OK) return t.errorText[0] ? t.errorText : curl_easy_strerror(result);
  if (status >= 400) return "HTTP " + std::to_string(status);
  return {};
}

// Takes the transfer off the multi handle and hands its request the outcome.
void End(std::unique_ptr<Transfer> t, CURLcode result, bool cancelled) {
  long status = 0;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  const char* type = nullptr;
  if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) t->request->SetContentType(type);
  curl_multi_remove_handle(g.multi, t->easy);
  curl_easy_cleanup(t->easy);
  t->request->Finish(static_cast<int>(status), cancelled ? "cancelled" : ErrorOf(*t, result, status));
}

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { Shutdown(); });

}  // namespace

void StartTransfer(const std::shared_ptr<HttpRequest>& request, const std::string* postBody) {
  auto t = std::make_unique<Transfer>();
  t->request = request;
  const Limits now = limits();
  t->maxBytes = now.maxAnswerBytes;
  if (!EnsureMulti() || !(t->easy = curl_easy_init())) {
    request->Finish(0, "libcurl is not available");
    return;
  }
  Configure(*t, request->url(), now);
  if (postBody) {
    curl_easy_setopt(t->easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    curl_easy_setopt(t->easy, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
  }
  if (curl_multi_add_handle(g.multi, t->easy) != CURLM_OK) {
    curl_easy_cleanup(t->easy);
    request->Finish(0, "libcurl refused the request");
    return;
  }
  g.running.push_back(std::move(t));
}

void Poll() {
  if (g.running.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(g.multi, &stillRunning);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(g.multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(g.running.begin(), g.running.end(), [&](auto& t) { return t->easy == msg->easy_handle; });
    if (it == g.running.end()) continue;
    std::unique_ptr<Transfer> t = std::move(*it);
    g.running.erase(it);
    End(std::move(t), msg->data.result, false);
  }
}

int PendingCount() { return static_cast<int>(g.running.size()); }

void CancelAll() {
  auto running = std::move(g.running);
  g.running.clear();
  for (auto& t : running) End(std::move(t), CURLE_OK, true);
}

// Dropping the multi handle also closes the connections it keeps open for reuse.
void Shutdown() {
  CancelAll();
  if (!g.multi) return;
  curl_multi_cleanup(g.multi);
  g.multi = nullptr;
  curl_global_cleanup();
}

}  // namespace Http
}  // namespace qb::platform
