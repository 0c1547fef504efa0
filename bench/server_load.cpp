// server_load.cpp -- a bounded load on a running quillbox-server: CLIENTS threads, each on its own kept-alive
// connection, make REQUESTS requests in turn a logscore post (a new entry id each) and a getbestx query,
// then the run prints throughput and latency percentiles per route. bench/server_load.sh runs it on each store.
// Usage: bench_server_load PORT [CLIENTS] [REQUESTS]   (defaults 32 clients, 500 requests each)
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The keys of the games in server/content/games.txt, the ones the server keeps scores of.
constexpr const char* kGames[] = {"brov", "glim", "lurn", "moxtide", "pondrel", "qdx", "qrv", "zess"};

struct Sample {
  bool post;
  double ms;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p / 100 * static_cast<double>(values.size())));
  return values[at];
}

void Report(const char* what, const std::vector<Sample>& samples, bool post) {
  std::vector<double> ms;
  for (const Sample& s : samples)
    if (s.post == post) ms.push_back(s.ms);
  std::printf("  %-9s %6zu requests  p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms\n", what, ms.size(), Percentile(ms, 50),
              Percentile(ms, 99), Percentile(ms, 100));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_server_load PORT [CLIENTS] [REQUESTS]\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const int clients = argc > 2 ? std::atoi(argv[2]) : 32;
  const int requests = argc > 3 ? std::atoi(argv[3]) : 500;

  std::vector<std::vector<Sample>> perClient(static_cast<size_t>(clients));
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      std::vector<Sample>& samples = perClient[static_cast<size_t>(c)];
      samples.reserve(static_cast<size_t>(requests));
      for (int i = 0; i < requests; ++i) {
        const bool post = i % 2 == 0;
        const std::string game = std::string("com.vexo.vexo1-") + kGames[(c + i) % std::size(kGames)];
        const auto begin = Clock::now();
        httplib::Result res =
            post ? client.Post("/logscore",
                               "gameid=" + game + "&platform=Load%280x0x96%29&builddate=bench&userid=load" +
                                   std::to_string(c) + "&appevent=Score%3A" + std::to_string(1 + (c * 7919 + i) % 100000) +
                                   "&entryid=c" + std::to_string(c) + "-" + std::to_string(i),
                               "application/x-www-form-urlencoded")
                 : client.Get("/getbestx?gameid=" + game);
        samples.push_back({post, std::chrono::duration<double, std::milli>(Clock::now() - begin).count()});
        if (!res || res->status != 200) ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<Sample> all;
  for (const auto& samples : perClient) all.insert(all.end(), samples.begin(), samples.end());
  std::printf("  %d clients x %d requests: %zu in %.2f s = %.0f requests/s, %d failed\n", clients, requests, all.size(),
              seconds, static_cast<double>(all.size()) / seconds, failures.load());
  Report("logscore", all, true);
  Report("getbestx", all, false);
  return failures.load() == 0 ? 0 : 1;
}
