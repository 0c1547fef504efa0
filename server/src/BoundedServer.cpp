// BoundedServer.cpp -- the deadline stream each connection is read through, and the connection loop around it.
#include "BoundedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>

namespace qb::server {
namespace {

using Clock = std::chrono::steady_clock;

/*
 * One range at most: the library reads a Range header with a regular expression whose recursion grows with the
 * header, and a few thousand ranges made every worker thread's stack (and the server's memory) hundreds of
 * megabytes deep for good. So what follows the first comma of a Range header line is blanked as the header is
 * read, which leaves the first range (the library trims the spaces).
 */
struct RangeFilter {
  static constexpr std::string_view kName = "range:";
  size_t column = 0;      // bytes of the current header line so far, counted up to kName's length
  bool matched = false;   // the line so far is a prefix of kName
  bool range = false;     // the line is a Range header
  bool blanking = false;  // past its first comma
  bool ended = false;     // the header's blank line has passed

  char Pass(char c) {
    if (c == '\n') {
      ended = column == 0;
      column = 0;
      range = blanking = false;
      return c;
    }
    if (c == '\r') return c;
    if (column < kName.size()) {
      matched = (column == 0 || matched) && std::tolower(static_cast<unsigned char>(c)) == kName[column];
      ++column;
      range = matched && column == kName.size();
      return c;
    }
    blanking = blanking || (range && c == ',');
    return blanking ? ' ' : c;
  }
};

/*
 * A connection's socket with a deadline for everything read and written, and a budget of bytes per request.
 * It costs as few system calls as it can, since a request to a route that answers from memory is mostly those:
 * a read or a send is tried first and waited for only when the socket is not ready; an answer, which the
 * library writes in pieces (its header, then its body), is gathered and sent in one call by Flush (or at the
 * next read, so an interim "100 Continue" is not held back); and the connection's two addresses, which the
 * library asks for on every request, are looked up once.
 */
class DeadlineStream : public httplib::Stream {
 public:
  explicit DeadlineStream(socket_t sock) : sock_(sock) {
    Address(getpeername, remoteIp_, remotePort_);
    Address(getsockname, localIp_, localPort_);
  }

  // Waits for the first byte of the next request, in short steps so a stopping server is not held up.
  bool WaitForRequest(std::chrono::milliseconds idleWait, const std::function<bool()>& serving) {
    if (ended_) return false;
    if (offset_ < size_) return true;
    const Clock::time_point end = Clock::now() + idleWait;
    while (serving()) {
      const Clock::time_point step = std::min(end, Clock::now() + std::chrono::milliseconds(100));
      if (Poll(POLLIN, step)) return true;
      if (Clock::now() >= end) return false;
    }
    return false;
  }

  void BeginRequest(Clock::time_point deadline, size_t headerBytes, size_t bodyBytes) {
    deadline_ = deadline;
    budget_ = headerBytes;
    bodyBudget_ = bodyBytes;
    header_ = RangeFilter{};
  }

  // Sends what the answer has gathered; false once the connection is over.
  bool Flush() {
    const bool sent = SendAll(pending_.data(), pending_.size(), nullptr, 0);
    pending_.clear();
    return sent;
  }

  bool is_readable() const override { return !ended_ && (offset_ < size_ || Poll(POLLIN, deadline_)); }
  bool is_writable() const override { return !ended_ && Poll(POLLOUT, deadline_); }

  // Past the deadline or the budget, or once the client is gone, the connection is over: the library may still
  // try to answer, but nothing more is read or written and the connection closes.
  ssize_t read(char* ptr, size_t size) override {
    if (ended_ || budget_ == 0 || !Flush() || (offset_ == size_ && !Fill())) {
      ended_ = true;
      return -1;
    }
    const size_t n = std::min({size, size_ - offset_, budget_});
    std::memcpy(ptr, buffer_ + offset_, n);
    const bool inHeader = !header_.ended;
    for (size_t i = 0; i < n && !header_.ended; ++i) ptr[i] = header_.Pass(ptr[i]);
    offset_ += n;
    budget_ -= n;
    if (inHeader && header_.ended) budget_ = bodyBudget_;  // the body's own budget from here
    return static_cast<ssize_t>(n);
  }

  // Gathers small pieces; a piece that does not fit goes out at once behind what was gathered, in one call.
  ssize_t write(const char* ptr, size_t size) override {
    if (ended_) return -1;
    if (pending_.size() + size <= kGather) {
      pending_.append(ptr, size);
      return static_cast<ssize_t>(size);
    }
    const bool sent = SendAll(pending_.data(), pending_.size(), ptr, size);
    pending_.clear();
    return sent ? static_cast<ssize_t>(size) : -1;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = remoteIp_;
    port = remotePort_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = localIp_;
    port = localPort_;
  }
  socket_t socket() const override { return sock_; }

 private:
  static constexpr size_t kGather = 16 * 1024;

  bool Fill() {
    offset_ = size_ = 0;
    for (;;) {
      if (Clock::now() >= deadline_) return false;
      const ssize_t n = recv(sock_, buffer_, sizeof buffer_, MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!Poll(POLLIN, deadline_)) return false;
        continue;
      }
      if (n <= 0) return false;
      size_ = static_cast<size_t>(n);
      return true;
    }
  }

  // Sends first and then second, both whole, within the deadline; on failure the connection is over.
  bool SendAll(const char* first, size_t firstSize, const char* second, size_t secondSize) {
    iovec parts[2] = {{const_cast<char*>(first), firstSize}, {const_cast<char*>(second), secondSize}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    while (!ended_ && parts[0].iov_len + parts[1].iov_len > 0) {
      if (Clock::now() >= deadline_) break;
      const ssize_t n = sendmsg(sock_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!Poll(POLLOUT, deadline_)) break;
        continue;
      }
      if (n <= 0) break;
      size_t sent = static_cast<size_t>(n);
      for (iovec& part : parts) {
        const size_t taken = std::min(sent, part.iov_len);
        part.iov_base = static_cast<char*>(part.iov_base) + taken;
        part.iov_len -= taken;
        sent -= taken;
      }
    }
    ended_ = ended_ || parts[0].iov_len + parts[1].iov_len > 0;
    return !ended_;
  }

  // Whether the socket is ready for events before the deadline.
  bool Poll(short events, Clock::time_point deadline) const {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{sock_, events, 0};
      const int n = poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000 * 1000)));
      if (n < 0 && errno == EINTR) continue;
      return n > 0;
    }
  }

  template <class Query>
  void Address(Query query, std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (query(sock_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
      const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
      inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
      port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
      const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
      inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
      port = ntohs(v6->sin6_port);
    }
    ip = text;
  }

  const socket_t sock_;
  std::string remoteIp_, localIp_;
  int remotePort_ = 0, localPort_ = 0;
  Clock::time_point deadline_ = Clock::now();
  size_t budget_ = 0;      // bytes left to read of the header, then of the body
  size_t bodyBudget_ = 0;
  bool ended_ = false;
  RangeFilter header_;
  char buffer_[4096];
  size_t offset_ = 0, size_ = 0;  // the unread part of buffer_
  std::string pending_;           // the answer gathered so far, not yet sent
};

}  // namespace

bool BoundedServer::process_and_close_socket(socket_t sock) {
  DeadlineStream stream(sock);
  std::string address;
  int port = 0;
  stream.get_remote_ip_and_port(address, port);
  if (Admit(address)) {
    const auto serving = [this] { return svr_sock_ != INVALID_SOCKET; };  // stop() clears it first
    for (size_t left = keep_alive_max_count_; left > 0; --left) {
      if (!stream.WaitForRequest(limits_.idleWait, serving)) break;
      stream.BeginRequest(Clock::now() + limits_.requestDeadline, limits_.requestBytes, limits_.bodyBytes);
      bool closed = false;
      const bool answered = process_request(stream, left == 1, closed, nullptr);
      if (!stream.Flush() || !answered || closed) break;
    }
    Release(address);
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return true;
}

bool BoundedServer::Admit(const std::string& address) {
  std::lock_guard lock(mutex_);
  const auto it = connections_.find(address);
  if (limits_.perAddress > 0 && it != connections_.end() && it->second >= limits_.perAddress) return false;
  ++connections_[address];
  return true;
}

void BoundedServer::Release(const std::string& address) {
  std::lock_guard lock(mutex_);
  if (--connections_[address] <= 0) connections_.erase(address);
}

}  // namespace qb::server
