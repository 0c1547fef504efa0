// EventsOnReferenceServerTest.cpp -- every kind of event text the app sends, sent by the app's own code to a real
// quillbox-server in-process, and found in the server's store as it was sent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "ReferenceServer.h"
#include "bridge/Zelk2DGame.h"
#include "bridge/dispatcher1.h"
#include "online/AppEventHelper.h"
#include "online/OnlineFixture.h"
#include "online/PromoModule.h"
#include "persistence/PauseLostFocusTracker.h"
#include "platform/io/Log.h"
#include "play/STATE.h"
#include "support/ServerThread.h"

namespace qb {
namespace {

using testing::Harness;
using testing::HttpIdle;
using testing::StepUntil;

// The fixture runs a real ReferenceServer on a loopback port and points the app's clients at it. A
// test lets the app send something, steps frames until the store has grown, and compares the texts
// from NewlyStored with those the app should have sent. The harness's data folder holds both the
// server's database and its content.
class EventsOnReferenceServer : public ::testing::Test {
 protected:
  EventsOnReferenceServer() {
    // The promos folder is created but left empty, as the promotion case below needs a master file
    // that cannot be read.
    const std::string content = h.dataDir() + "/content";
    std::filesystem::create_directories(content + "/promos");
    server::ReferenceServer::Options options;
    options.store = h.dataDir() + "/server.sqlite3";
    options.contentDir = content;
    // The game id the app forms for the sku glim, the one game this test sets up.
    options.games = {"com.vexo.vexo1-glim"};
    options.log = [](const std::string&) {};
    reference = std::make_unique<server::ReferenceServer>(options);
    // The port is taken before the thread starts to listen, so its number is already known when
    // the clients are given the address.
    const int port = reference->BindToAnyPort("127.0.0.1");
    thread.Start([this] { reference->Listen(); }, [this] { return reference->running(); }, [this] {
      platform::Http::Shutdown();  // closes the kept connections, so the server stops at once
      reference->Stop();
    });
    testing::UseServer("http://127.0.0.1:" + std::to_string(port) + "/");
  }
  // The texts stored since the last call, once every post in flight has had its answer.
  std::vector<std::string> NewlyStored() {
    // Without this wait a post still on its way would turn up among the texts of the next case.
    StepUntil(h, HttpIdle);
    const std::vector<server::EventRecord> events = reference->store().Events(1000);
    std::vector<std::string> texts;
    // This relies on Events listing the newest record first: with 3 seen and 5 stored, i takes 0
    // and 1, the two new ones. The sum in the condition avoids subtracting unsigned sizes.
    for (size_t i = 0; i + seen < events.size(); ++i) texts.push_back(events[i].appevent);
    seen = events.size();
    return texts;
  }

  // Declared first, so it is destroyed last, after the thread and the server whose files lie in
  // its data folder.
  Harness h{{.width = 320, .height = 240}};
  std::unique_ptr<server::ReferenceServer> reference;
  testing::ServerThread thread;
  // How many stored events earlier calls have already returned; only NewlyStored moves it on.
  size_t seen = 0;
  platform::Log::Capture quiet;  // the clients' lines
};

TEST_F(EventsOnReferenceServer, EveryEventTheAppSendsIsStoredAsSent) {
  auto game = std::make_shared<Zelk2DGame>(0);
  game->appsku = "glim";
  dispatcher1::UseGamesForTests({game});
  dispatcher1::set_currentgameindex(0);
  using Texts = std::vector<::testing::Matcher<std::string>>;
  // The cases share one app and one store and run in this order, so each is judged only by the
  // events stored after the case before it.
  const struct {
    const char* what;
    std::function<void()> send;
    std::function<Texts()> stored;  // asked once the event went, as some texts count what the sending changed
  } events[] = {
      {"the launch report, the device and the interrupted plays",
       [] {
         PauseLostFocusTracker::RecordPausedLostFocusThisSKU("glim");
         AppEventHelper::AppLaunchedReportOnlyOnce();
       },
       [] {
         return Texts{AppEventHelper::LaunchText(), AppEventHelper::DeviceSpecificationsText(),
                      "PauseLostFocusDelayed:glim"};
       }},
      {"the games' statistics", [] { AppEventHelper::ReportDetailedGameStatistics(); },
       [] { return Texts{"Statistics:" + Zelk2DGame::AggregatedAppStatistics()}; }},
      {"a late-revealed game's first start", [] { AppEventHelper::StartGame_LateReveal("glim"); },
       [] { return Texts{"StartGame:LateReveal:glim"}; }},
      {"a promotion shown", [] { AppEventHelper::PromoDisplayed("welcome.txt"); },
       [] { return Texts{"PromoDisplayed:welcome.txt"}; }},
      {"the promotions' master file that cannot be read (its text holds a line feed)",
       [] {
         PromoModule::SetCounter(PromoModule::PromoModuleShowRate());
         PromoModule::instance();
       },
       [] {
         // Only the two ends of the text are fixed: the address between them holds a port chosen
         // at run time, and the error's wording is left open.
         return Texts{::testing::AllOf(::testing::StartsWith("PromoError:Unable to read remote promo file '"),
                                       ::testing::HasSubstr("promos/promos.txt'\nError:"))};
       }},
      {"a game's own event, tab included", [] { STATE::process_oneframe_results("appevent:bonus:x\tlevel 3"); },
       [] { return Texts{"bonus:x\tlevel 3"}; }},
  };
  for (const auto& e : events) {
    e.send();
    // This ends at the first new event; NewlyStored then waits for the rest, which matters for the
    // launch case with its three texts. Their order is not compared, since separate posts may be
    // stored in any order.
    ASSERT_TRUE(StepUntil(h, [&] { return reference->store().Events(1000).size() > seen; })) << e.what;
    EXPECT_THAT(NewlyStored(), ::testing::UnorderedElementsAreArray(e.stored())) << e.what;
  }
}

}  // namespace
}  // namespace qb
