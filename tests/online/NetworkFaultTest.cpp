// NetworkFaultTest.cpp -- every online client at once against a server that misbehaves in one way: refused,
// silent, dripping, missing, a portal page, 50 MB, cut short, a bad picture. The frames keep coming without
// waiting on the network, and each client ends as its failure rules say. Prints each fault's slowest frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "online/CreditsReader.h"
#include "online/GlobalHighScoreTable.h"
#include "online/MOTDStrings.h"
#include "online/OnlineFixture.h"
#include "online/PromoModule.h"
#include "online/ScoreQueue.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"
#include "support/ImageBytes.h"

namespace qb {
namespace {

using testing::ScriptedServer;
using Handler = ScriptedServer::Handler;

enum class Fault { Refused, NeverAnswers, SlowDrip, NotFound, PortalPage, FiftyMegabytes, CutShort, NotAPicture, HugePicture };

struct Case {
  const char* name;
  Fault fault;
  bool picture;        // only the promotion's picture misbehaves; every text answer is good
  bool motdOffline;    // the messages of the day fall back to the offline ones
  bool scoreKept;      // the score post stays queued
  bool holds;          // the server holds the requests open until the client gives up
};

const Case kCases[] = {
    {"connection refused", Fault::Refused, false, true, true, false},
    {"accepts and never answers", Fault::NeverAnswers, false, true, true, true},
    {"slow drip", Fault::SlowDrip, false, true, true, true},
    {"404", Fault::NotFound, false, true, false, false},
    {"HTML portal page", Fault::PortalPage, false, false, true, false},
    {"50 MB answer", Fault::FiftyMegabytes, false, true, true, false},
    {"truncated answer", Fault::CutShort, false, true, true, false},
    {"picture that is not an image", Fault::NotAPicture, true, false, false, false},
    {"picture claiming 100000 x 100000", Fault::HugePicture, true, false, false, false},
};

// What the misbehaving server answers (for Refused nothing listens at all).
Handler Misbehave(Fault fault, ScriptedServer& server) {
  switch (fault) {
    case Fault::NeverAnswers:
      return server.Silent();
    case Fault::SlowDrip:
      return [&server](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&server](size_t, httplib::DataSink& sink) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          return !server.stopping() && sink.write("x", 1);
        });
      };
    case Fault::NotFound:
      return [](const httplib::Request&, httplib::Response& res) { res.status = 404; };
    case Fault::PortalPage:
      return [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body>Sign in to continue</body></html>", "text/html");
      };
    case Fault::FiftyMegabytes:
      return [&server](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(50u << 20, "text/plain", [&server](size_t, size_t length, httplib::DataSink& sink) {
          static const std::string chunk(64 << 10, 'z');
          return !server.stopping() && sink.write(chunk.data(), std::min(length, chunk.size()));
        });
      };
    case Fault::CutShort:
      return [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
          return offset == 0 && sink.write("Score:12 |", 10);  // then the connection is dropped
        });
      };
    case Fault::NotAPicture:
      return [](const httplib::Request&, httplib::Response& res) { res.set_content("GIF? no: text", "image/png"); };
    case Fault::HugePicture:
      return [](const httplib::Request&, httplib::Response& res) {
        const std::string png = testing::ClaimingSize(testing::PictureBytes(2, 2), 100000);
        res.set_content(png, "image/png");
      };
    case Fault::Refused:
      break;
  }
  return nullptr;
}

class NetworkFaultTest : public ::testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(EachFault, NetworkFaultTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Fault" + std::to_string(info.index); });

TEST_P(NetworkFaultTest, FramesKeepComingAndEachClientFallsBack) {
  const Case& c = GetParam();
  ScriptedServer server;
  testing::Harness h{{.width = 320, .height = 240}};
  platform::Log::Capture log;
  platform::Http::Limits limits;
  limits.totalTimeoutMs = 1500;  // a silent or dripping server is given up on within the test
  platform::Http::SetLimits(limits);

  const std::vector<std::string> texts = {"/motd/motd.txt", "/motd/quillbox_152.txt", "/quillbox/credits.txt",
                                          "/getbestx", "/logscore"};
  if (c.picture) {
    server.AnswerText("/promos/promos.txt", "promo:a.txt\n");
    server.AnswerText("/promos/a.txt", "image:pic.png\ntitle:Hello\n");
    server.Answer("/promos/pic.png", Misbehave(c.fault, server));
    for (const std::string& path : texts) server.AnswerText(path, "Score:5 and some credits text, long enough\n");
  } else {
    for (const std::string& path : texts) server.Answer(path, Misbehave(c.fault, server));
  }
  testing::UseServer(c.fault == Fault::Refused ? testing::kNoServer : server.Base());

  MOTDStrings::Create();
  CreditsReader::Create();
  GlobalHighScoreTable::ReportScore({"glim", 100});
  GlobalHighScoreTable::GetGlobalHighScore({"glim", 0});
  PromoModule::SetCounter(PromoModule::PromoModuleShowRate());
  PromoModule* promo = PromoModule::instance();

  double slowest = 0;
  int frames = 0;
  int framesWhileWaiting = 0;  // frames stepped while a request was still out
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);  // for a stuck client
  auto settled = [&] { return frames > 10 && testing::HttpIdle() && (!c.picture || promo->promo_ready_for_display); };
  while (!settled() && std::chrono::steady_clock::now() < deadline) {
    const auto start = std::chrono::steady_clock::now();
    if (!testing::HttpIdle()) ++framesWhileWaiting;
    h.Step();
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::printf("[ fault    ] %-34s %5d frames (%d while waiting), slowest %.1f ms\n", c.name, frames,
              framesWhileWaiting, slowest);
  ASSERT_TRUE(settled()) << c.name;
  // A server that holds its requests keeps them out until the client's whole timeout: frames that waited on
  // the network would be one or two in that time, frames that do not wait are many.
  if (c.holds) {
    EXPECT_GE(framesWhileWaiting, 10) << c.name;
  }

  const auto offline = MOTDStrings::ParseMessages(platform::Resources::ReadText(MOTDStrings::kOfflineResource));
  EXPECT_EQ(MOTDStrings::motd() == offline, c.motdOffline) << c.name;
  EXPECT_EQ(ScoreQueue::Pending().size(), c.scoreKept ? 1u : 0u) << c.name;
  EXPECT_FALSE(GlobalHighScoreTable::GetGlobalHighScore({"glim", 0}).has_value() && !c.picture) << c.name;
  if (c.picture) {
    EXPECT_TRUE(log.Contains("PromoModule parse: Using default dogpic0 texture!")) << c.name;
    EXPECT_EQ(promo->promo_t2d->width(), 640) << c.name;
  }
}

}  // namespace
}  // namespace qb
