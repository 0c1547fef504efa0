// HttpFetch.cpp -- the browser's HTTP transport: each request is one emscripten_fetch of the page's own
// browser. Its answer arrives between frames; Poll finishes it at the frame step the desktop transport does.
#include <emscripten/fetch.h>

#include <cstring>
#include <string_view>

#include "platform/io/HttpTransport.h"
#include "platform/scene/StaticState.h"

namespace qb::platform::Http {
namespace {

struct Transfer {
  emscripten_fetch_t* fetch = nullptr;  // null once the answer was taken or the fetch closed
  std::shared_ptr<HttpRequest> request;
  std::string body;        // a post's form, kept alive while the browser sends it
  size_t maxBytes = 0;
  bool arrived = false;    // set by the browser's callback, as are the three below
  bool failed = false;     // the browser reached no server (or gave up)
  bool oversized = false;  // the answer passed maxBytes and was dropped
  int status = 0;
};

struct State {
  std::vector<std::unique_ptr<Transfer>> running;  // added by each request, removed when Poll finishes it
};

State g;

// A header value as the browser hands it keeps the space after the colon and the line's CR LF.
std::string Trimmed(std::string_view value) {
  const size_t first = value.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1));
}

// The browser's callback: copies what arrived into the request and releases the fetch.
void OnAnswer(emscripten_fetch_t* fetch, bool failed) {
  auto* t = static_cast<Transfer*>(fetch->userData);
  if (!t) return;
  t->arrived = true;
  t->failed = failed && fetch->status == 0;
  t->status = fetch->status;
  const size_t n = static_cast<size_t>(fetch->numBytes);
  t->oversized = n > t->maxBytes;
  if (!t->oversized && fetch->data) t->request->MutableBody().assign(fetch->data, n);
  if (size_t length = emscripten_fetch_get_response_headers_length(fetch)) {
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    char** unpacked = emscripten_fetch_unpack_response_headers(headers.c_str());
    for (char** h = unpacked; h && *h; h += 2)
      if (strcasecmp(h[0], "content-type") == 0 && h[1]) t->request->SetContentType(Trimmed(h[1]));
    if (unpacked) emscripten_fetch_free_unpacked_response_headers(unpacked);
  }
  t->fetch = nullptr;
  emscripten_fetch_close(fetch);
}

void OnSuccess(emscripten_fetch_t* fetch) { OnAnswer(fetch, false); }
void OnError(emscripten_fetch_t* fetch) { OnAnswer(fetch, true); }

void End(Transfer& t, bool cancelled) {
  if (t.fetch) {  // still under way: the browser drops it and calls nothing more
    t.fetch->userData = nullptr;
    emscripten_fetch_close(t.fetch);
    t.fetch = nullptr;
  }
  HttpRequest& request = *t.request;
  std::string error;
  if (cancelled) error = "cancelled";
  else if (t.failed) error = "the browser could not reach " + request.url();
  else if (t.oversized) error = TooLargeError(t.maxBytes);
  else if (t.status >= 400) error = "HTTP " + std::to_string(t.status);
  request.Finish(cancelled ? 0 : t.status, std::move(error));
}

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { Shutdown(); });

}  // namespace

void StartTransfer(const std::shared_ptr<HttpRequest>& request, const std::string* postBody) {
  auto t = std::make_unique<Transfer>();
  t->request = request;
  const Limits now = limits();
  t->maxBytes = now.maxAnswerBytes;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, postBody ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(now.totalTimeoutMs);
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  attr.userData = t.get();
  static const char* kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  if (postBody) {
    t->body = *postBody;
    attr.requestHeaders = kFormHeaders;
    attr.requestData = t->body.data();
    attr.requestDataSize = t->body.size();
  }
  t->fetch = emscripten_fetch(&attr, request->url().c_str());
  if (!t->fetch) {
    request->Finish(0, "the browser refused the request");
    return;
  }
  g.running.push_back(std::move(t));
}

void Poll() {
  for (size_t i = 0; i < g.running.size();) {
    if (!g.running[i]->arrived) {
      ++i;
      continue;
    }
    std::unique_ptr<Transfer> t = std::move(g.running[i]);
    g.running.erase(g.running.begin() + static_cast<long>(i));
    End(*t, false);
  }
}

int PendingCount() { return static_cast<int>(g.running.size()); }

void CancelAll() {
  auto running = std::move(g.running);
  g.running.clear();
  for (auto& t : running) End(*t, true);
}

void Shutdown() { CancelAll(); }

}  // namespace qb::platform::Http
