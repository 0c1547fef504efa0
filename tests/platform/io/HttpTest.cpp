// HttpTest.cpp -- the HTTP client against a real server on 127.0.0.1, polled by hand as the engine would.
#include "platform/io/Http.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/io/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/StaticState.h"
#include "support/ImageBytes.h"
#include "support/ServerThread.h"

namespace qb::platform {
namespace {

using namespace std::chrono_literals;

// A 3 × 2 PNG whose top row is red, green, blue and bottom row white, black, half-transparent grey.
std::string MakePng() {
  // RGBA32 names the byte order in memory, red first, on any machine, so the colours can be copied
  // in as they are.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
  const Color32 pixels[6] = {{255, 0, 0, 255},   {0, 255, 0, 255}, {0, 0, 255, 255},
                             {255, 255, 255, 255}, {0, 0, 0, 255},   {128, 128, 128, 128}};
  // Rows are copied one by one because SDL may pad them: the pitch can exceed the 12 bytes that
  // three pixels take.
  for (int y = 0; y < 2; ++y)
    std::memcpy(static_cast<char*>(s->pixels) + y * s->pitch, pixels + y * 3, 3 * sizeof(Color32));
  std::string bytes = testing::EncodeImage(s);
  SDL_FreeSurface(s);
  return bytes;
}

// Runs a small HTTP server on its own thread while the test thread drives the client through
// Http::Poll. Handlers run on the server's threads, so whatever they share with a test goes
// through mutex_. Each path stands for one kind of answer: plain, echoed, late, large, a picture,
// a false picture or a redirect.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("line one\nline two\n", "text/plain");
    });
    server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_param_value("gameid"), "text/plain");
    });
    server_.Post("/logscore", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // The map sorts by name and loses the order sent, so the raw body is kept beside it for that
      // check.
      for (const auto& [name, value] : req.params) posted_[name] = value;
      postedBody_ = req.body;
      res.set_content("thanks", "text/plain");
    });
    server_.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // Holds the answer until TearDown sets release_. The 10 s limit ends the handler even if
      // that never happens, and the predicate keeps a spurious wake-up from answering early.
      released_.wait_for(lock, 10s, [this] { return release_; });
      res.set_content("too late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(1 << 20, 'z'), "text/plain");
    });
    server_.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(MakePng(), "image/png");
    });
    server_.Get("/not-a-picture.png", [](const httplib::Request&, httplib::Response& res) {
      // Arrives as a normal 200 answer, so only decoding it as a picture can fail.
      res.set_content("<html>portal</html>", "text/html");
    });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    // Letting the system choose a free port keeps parallel test runs apart. The port is known
    // before the thread starts, so Url works as soon as SetUp ends.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_.Start([this] { server_.listen_after_bind(); }, [this] { return server_.is_running(); },
                  [this] { server_.stop(); });
  }

  void TearDown() override {
    {
      // Setting the flag under the lock means a handler about to wait cannot miss the
      // notification. It comes before Stop because the server waits for running handlers, and a
      // silent one could hold it up for the rest of its 10 s.
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    ResetStaticStateForTests();
    thread_.Stop();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Polls as the engine's frames would, until the request is done or a generous deadline passes.
  static void Await(const std::shared_ptr<HttpRequest>& request) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
      Http::Poll();
      std::this_thread::sleep_for(1ms);
    }
    // This ASSERT returns from Await only; the calling test goes on and its own checks run as
    // well.
    ASSERT_TRUE(request->isDone()) << request->url();
  }

  httplib::Server server_;
  testing::ServerThread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;                      // guarded by mutex_; lets the silent handler end
  std::map<std::string, std::string> posted_;  // guarded by mutex_
  std::string postedBody_;                     // guarded by mutex_
};

TEST_F(HttpTest, GetTextDeliversTheAnswer) {
  auto request = Http::GetText(Url("/text"));
  // Even a local answer is not delivered before a Poll, so the caller can count on one unfinished
  // moment after starting.
  EXPECT_FALSE(request->isDone());
  Await(request);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->text(), "line one\nline two\n");
  EXPECT_EQ(Http::PendingCount(), 0);
}

// The poster drops its pointer at once, as fire-and-forget event posts do; the post still goes out whole.
TEST_F(HttpTest, PostFormSendsEveryFieldInOrderEvenWhenTheCallerLetsGo) {
  // The values hold the characters that would break an unescaped form: & and = would start new
  // fields, + would turn into a space and % would begin an escape.
  Http::PostForm(Url("/logscore"), {{"gameid", "glim"},
                                    {"platform", "LinuxPlayer(800x600x96)"},
                                    {"entry", "Score:100 | Time:1.5&x=y"},
                                    {"name", "\xc3\xa9t\xc3\xa9 + 100%"}});
  auto deadline = std::chrono::steady_clock::now() + 10s;
  // With no pointer to the request kept, the pending count is the one sign that it has finished.
  while (Http::PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    Http::Poll();
    std::this_thread::sleep_for(1ms);
  }
  std::lock_guard lock(mutex_);
  EXPECT_EQ(posted_["gameid"], "glim");
  EXPECT_EQ(posted_["platform"], "LinuxPlayer(800x600x96)");
  EXPECT_EQ(posted_["entry"], "Score:100 | Time:1.5&x=y");
  EXPECT_EQ(posted_["name"], "\xc3\xa9t\xc3\xa9 + 100%");
  EXPECT_EQ(posted_.size(), 4u);
  // gameid comes first in the raw body although entry would sort before it, so the fields go out
  // in the caller's order.
  EXPECT_EQ(postedBody_.substr(0, 23), "gameid=glim&platform=Li");
}

TEST_F(HttpTest, EscapedTextReachesTheServerUnchanged) {
  // Unescaped, the & would end the parameter and the # would cut off the rest of the address as a
  // fragment.
  const std::string ids[] = {"glim", "a b&c=d/e?f#g", "100%+", "\xc3\xa9t\xc3\xa9"};
  for (const auto& id : ids) {
    auto request = Http::GetText(Url("/echo?gameid=" + Http::EscapeURL(id)));
    Await(request);
    EXPECT_EQ(request->text(), id);
  }
  // Letters, digits and - . _ ~ stay as they are. A space becomes %20, not the + that a form would
  // allow.
  EXPECT_EQ(Http::EscapeURL("AZaz09-._~ /"), "AZaz09-._~%20%2F");
}

TEST(HttpForm, DecodeReadsBackWhatEncodeWrote) {
  const HttpForm fields = {{"gameid", "a b&c=d"}, {"appevent", "Score:1 | Comment:100%+\xc3\xa9"}, {"empty", ""}};
  EXPECT_EQ(Http::DecodeForm(Http::EncodeForm(fields)), fields);
  // Decoding is lenient: + is a space, the empty piece between two & is dropped, a name without =
  // gets an empty value, and broken escapes stay as written.
  EXPECT_EQ(Http::DecodeForm("a=x+y&&b&c=%zz%4"), (HttpForm{{"a", "x y"}, {"b", ""}, {"c", "%zz%4"}}));
}

TEST_F(HttpTest, NotFoundIsAnErrorWithTheStatus) {
  auto request = Http::GetText(Url("/nothing-here"));
  Await(request);
  EXPECT_EQ(request->error(), "HTTP 404");
  EXPECT_EQ(request->status(), 404);
}

TEST_F(HttpTest, ServerThatNeverAnswersTimesOut) {
  // The 200 ms total is far below the 10 s for which /silent can hold its answer, so the client's
  // limit has to be what ends the request.
  Http::SetLimits({.connectTimeoutMs = 1000, .totalTimeoutMs = 200, .maxAnswerBytes = 1 << 20});
  auto request = Http::GetText(Url("/silent"));
  Await(request);
  EXPECT_NE(request->error(), "");
  EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
  EXPECT_EQ(request->text(), "");
}

TEST_F(HttpTest, OversizedAnswerIsCutOffAsAnError) {
  // 64 * 1024 is the 65536 named in the message, a sixteenth of the 1 MiB that /big sends.
  Http::SetLimits({.connectTimeoutMs = 1000, .totalTimeoutMs = 5000, .maxAnswerBytes = 64 * 1024});
  auto request = Http::GetText(Url("/big"));
  Await(request);
  EXPECT_NE(request->error().find("larger than 65536 bytes"), std::string::npos) << request->error();
  // Text received before the cut may remain, but never more than the limit.
  EXPECT_LE(request->text().size(), 64u * 1024);
}

// Row 0 of a texture is the picture's bottom row.
TEST_F(HttpTest, PngAnswerBecomesATextureWithItsSizeAndPixels) {
  auto request = Http::GetTexture(Url("/picture.png"));
  Await(request);
  ASSERT_EQ(request->error(), "");
  auto texture = request->texture();
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->width(), 3);
  ASSERT_EQ(texture->height(), 2);
  // The picture's fourth pixel, white, starts its bottom row and so comes out at (0, 0); the red
  // first pixel moves to (0, 1).
  EXPECT_EQ(texture->GetPixel(0, 0), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(texture->GetPixel(1, 0), (Color32{0, 0, 0, 255}));
  // The colour must not be multiplied by alpha on the way, which would turn 128 into about 64.
  EXPECT_EQ(texture->GetPixel(2, 0), (Color32{128, 128, 128, 128}));
  EXPECT_EQ(texture->GetPixel(0, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(texture->GetPixel(2, 1), (Color32{0, 0, 255, 255}));
}

TEST_F(HttpTest, AnswerThatIsNoPictureIsAnErrorWithoutTexture) {
  Log::Capture capture;
  auto request = Http::GetTexture(Url("/not-a-picture.png"));
  Await(request);
  EXPECT_NE(request->error(), "");
  EXPECT_FALSE(request->texture());
  EXPECT_TRUE(capture.Contains("TEXTURE: "));
}

TEST_F(HttpTest, AddressesThatAreNotHttpFailAtOnce) {
  const std::string urls[] = {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "httpx://a",
                              "http://", "", "javascript:alert(1)", "/relative/path"};
  for (const auto& url : urls) {
    auto request = Http::GetText(url);
    // No Poll has run, so the refusal must happen inside the call and leave nothing pending.
    EXPECT_TRUE(request->isDone()) << url;
    EXPECT_NE(request->error(), "") << url;
  }
  EXPECT_EQ(Http::PendingCount(), 0);
  EXPECT_TRUE(Http::GetTexture("file:///tmp/x.png")->isDone());
  EXPECT_TRUE(Http::PostForm("ftp://127.0.0.1/", {{"a", "b"}})->isDone());
}

TEST_F(HttpTest, TransportFailuresAreErrors) {
  auto redirected = Http::GetText(Url("/to-file"));
  // A bound socket that does not listen holds a port on which every connection is refused.
  int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed address asks for port 0, which makes bind pick a free one; getsockname then tells
  // which it was.
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  auto refused = Http::GetText("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/");
  auto upperCase = Http::GetText("HTTP://127.0.0.1:" + std::to_string(port_) + "/text");
  // All three requests are started before the first wait, so they are pending side by side while
  // Await polls.
  Await(redirected);
  Await(refused);
  Await(upperCase);
  // Closed only after the waits, as the port could otherwise go to another program that does
  // accept connections.
  close(sock);
  EXPECT_NE(redirected->error(), "");
  EXPECT_NE(refused->error(), "");
  // No HTTP answer ever came, so the status stays 0, unlike the 404 case, which is an error with a
  // status.
  EXPECT_EQ(refused->status(), 0);
  EXPECT_EQ(upperCase->error(), "");
}

// The request is taken by value so that the coroutine holds its own reference across the wait. out
// is a plain pointer and must outlive the task.
Task KeepText(std::shared_ptr<HttpRequest> request, std::string* out) {
  co_await request;
  *out = request->error().empty() ? request->text() : "error: " + request->error();
}

// A frame task that awaits a request resumes at the first frame step after the request is done.
TEST_F(HttpTest, TaskAwaitingARequestResumesOnceItIsDone) {
  std::string got = "not yet";
  int id = TaskScheduler::Start(nullptr, KeepText(Http::GetText(Url("/text")), &got));
  // A nonzero id means the task is still waiting after Start, which ran it up to its co_await.
  ASSERT_NE(id, 0);
  EXPECT_EQ(got, "not yet");
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (TaskScheduler::IsRunning(id) && std::chrono::steady_clock::now() < deadline) {
    // Polling before resuming lets a task continue in the same round in which its request
    // finished.
    Http::Poll();
    TaskScheduler::ResumeReady();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(got, "line one\nline two\n");

  std::string refused;
  // A refused request is already done, so co_await does not suspend: the task runs to its end
  // inside Start, which returns 0, and the text is filled in at once.
  EXPECT_EQ(TaskScheduler::Start(nullptr, KeepText(Http::GetText("file:///etc/passwd"), &refused)), 0);
  EXPECT_EQ(refused.substr(0, 7), "error: ");
}

TEST_F(HttpTest, CancelAllEndsRunningRequests) {
  auto request = Http::GetText(Url("/silent"));
  // /silent cannot answer before TearDown, so the request is sure to be unfinished when it is
  // cancelled.
  Http::Poll();
  Http::CancelAll();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "cancelled");
  EXPECT_EQ(Http::PendingCount(), 0);
}

}  // namespace
}  // namespace qb::platform
