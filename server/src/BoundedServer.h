// BoundedServer.h -- cpp-httplib's server with the limits a server on an open network needs and the library lacks:
// a whole-request deadline, a cap on the bytes of one request, one range at most, and a cap on the connections of
// one address. ReferenceServer serves through it.
#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qb::server {

/*
 * The library reads a request through a Stream whose only limit is a wait per read, so a client that sends its
 * header a byte every two seconds holds a worker thread for as long as it likes, and one that sends headers
 * without end is buffered without end. Each connection here is read through a stream of our own instead: a
 * request must arrive whole, and its answer go out, within requestDeadline of its first byte; a request line and
 * header of more than requestBytes, or a body of more than bodyBytes, ends its connection; a kept-alive connection waits idleWait
 * at most for its next request. An address holding perAddress connections has further ones closed at once, so a
 * few clients cannot take every worker. A request for several ranges gets the first one only, which is allowed,
 * instead of an answer many times the file's size.
 */
class BoundedServer : public httplib::Server {
 public:
  struct Limits {
    std::chrono::milliseconds requestDeadline{10000};
    std::chrono::milliseconds idleWait{5000};
    size_t requestBytes = 64 * 1024;
    size_t bodyBytes = 64 * 1024;
    int perAddress = 16;  // 0: no cap (behind a front, every connection comes from the front's address)
  };

  explicit BoundedServer(const Limits& limits) : limits_(limits) {}

 private:
  bool process_and_close_socket(socket_t sock) override;
  bool Admit(const std::string& address);  // counts the connection in, unless its address is at the cap
  void Release(const std::string& address);

  const Limits limits_;
  std::mutex mutex_;
  std::unordered_map<std::string, int> connections_;  // open connections by address; guarded by mutex_
};

}  // namespace qb::server
