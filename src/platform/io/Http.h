// Http.h -- the HTTP client: GET text, GET texture, POST URL-encoded form, on libcurl's multi interface.
// The engine calls Http::Poll() once per frame; the online clients start requests and await them in tasks.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Task.h"

namespace qb::platform {

class Texture2D;

/*
 * A request runs in the background of the main thread: Http::Poll() moves every transfer on without
 * blocking and finishes the ones that ended. Requests are shared: the module keeps each one alive until it
 * is done, so a caller may drop its pointer at once (fire and forget) or hold it and look at it later.
 *
 * Failures are not logged here; error() says what went wrong and each caller logs its own line with it.
 * Only http:// and https:// addresses are fetched (also across redirects); any other is done at once with
 * an error. A post follows no redirect: its 3xx answer is what the caller sees, as a redirected post would
 * arrive as a GET (and a score post would count as delivered without reaching any server). An answer longer than the size cap is cut off and reported as an error.
 */
class HttpRequest {
 public:
  enum class Kind { Text, Texture, PostForm };

  bool isDone() const { return done_; }
  const std::string& error() const { return error_; }  // "" on success; "HTTP 404", a curl message, ...
  const std::string& text() const { return body_; }    // the answer's bytes (also of an HTTP error)
  std::shared_ptr<Texture2D> texture() const { return texture_; }  // GetTexture only; null until decoded
  int status() const { return status_; }                            // 0 when no answer came
  const std::string& contentType() const { return contentType_; }   // the answer's Content-Type; "" when none
  const std::string& url() const { return url_; }
  Kind kind() const { return kind_; }

  // The transfer code fills and finishes requests through these; tests of callers may use them too, to
  // hand a caller a request that is already done without a server.
  HttpRequest(Kind kind, std::string url) : kind_(kind), url_(std::move(url)) {}
  void Finish(int status, std::string error);  // decodes the texture if asked, marks the request done
  void SetContentType(std::string type) { contentType_ = std::move(type); }
  std::string& MutableBody() { return body_; }

 private:
  Kind kind_;
  std::string url_;
  std::string body_;
  std::string error_;
  std::string contentType_;
  std::shared_ptr<Texture2D> texture_;
  int status_ = 0;
  bool done_ = false;
};

using HttpForm = std::vector<std::pair<std::string, std::string>>;  // fields in the order they are sent

namespace Http {

std::shared_ptr<HttpRequest> GetText(const std::string& url);
std::shared_ptr<HttpRequest> GetTexture(const std::string& url);  // decoded with SDL_image, row 0 at the bottom
std::shared_ptr<HttpRequest> PostForm(const std::string& url, const HttpForm& fields);

void Poll();            // once per frame, main thread
int PendingCount();     // requests still running
void CancelAll();       // ends every running request with the error "cancelled"
void Shutdown();        // CancelAll, then closes kept connections and releases libcurl (app exit)

// Percent-encodes everything but letters, digits and "-._~", byte by byte (UTF-8 stays UTF-8 underneath).
std::string EscapeURL(const std::string& text);
// "a=1&b=x%20y": the body PostForm sends.
std::string EncodeForm(const HttpForm& fields);
// The fields of such a body, in order ("+" reads as a space; a bad %-escape is kept as written).
HttpForm DecodeForm(const std::string& body);
// The value of the first field called name; "" when there is none.
std::string FieldOf(const HttpForm& fields, std::string_view name);

// Limits for requests started from now on.
struct Limits {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  size_t maxAnswerBytes = 8u << 20;
};
Limits limits();
void SetLimits(const Limits& limits);

}  // namespace Http

// Inside a Task: `co_await request;` resumes once the request is done (checked at frame step 6).
inline TaskWait operator co_await(const std::shared_ptr<HttpRequest>& request) {
  return Until([request] { return !request || request->isDone(); });
}

}  // namespace qb::platform
