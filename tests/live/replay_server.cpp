#include "replay_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

namespace vorsta {

namespace {

// Every wait of the server is bounded, so a client that never comes cannot hang a test.
constexpr int kWaitMs = 5000;
constexpr int kPollStepMs = 20;

int BoundLocalSocket(uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

// Waits for the event in steps, so that a stop request is seen; false on timeout or stop.
bool WaitFor(int fd, short events, const std::atomic<bool>& stop) {
  for (int waited = 0; waited < kWaitMs && !stop.load(); waited += kPollStepMs) {
    pollfd watched{fd, events, 0};
    if (::poll(&watched, 1, kPollStepMs) > 0) return true;
  }
  return false;
}

bool SendAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

ReplayServer::ReplayServer(std::vector<Bytes> connections, uint32_t seed, bool hold_last_open) {
  listen_fd_ = BoundLocalSocket(port_);
  if (listen_fd_ >= 0 && ::listen(listen_fd_, 4) != 0) {
    ::close(listen_fd_);
    listen_fd_ = -1;
  }
  if (listen_fd_ < 0) {
    port_ = 0;
    return;
  }
  thread_ = std::thread(&ReplayServer::Serve, this, std::move(connections), seed, hold_last_open);
}

ReplayServer::~ReplayServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

void ReplayServer::Serve(std::vector<Bytes> connections, uint32_t seed, bool hold_last_open) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> chunk_size(1, 700);
  for (size_t c = 0; c < connections.size(); ++c) {
    if (!WaitFor(listen_fd_, POLLIN, stop_)) return;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const Bytes& bytes = connections[c];
    bool sent = true;
    for (size_t at = 0; at < bytes.size() && sent && !stop_.load();) {
      const size_t n = std::min(chunk_size(random), bytes.size() - at);
      sent = SendAll(fd, bytes.data() + at, n);
      at += n;
      // A short pause now and then lets the client read the stream in pieces of many sizes.
      if (random() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    if (sent && hold_last_open && c + 1 == connections.size()) {
      // Open until the client closes its end or the test ends: only the client may end this one.
      uint8_t ignored[64];
      while (!stop_.load()) {
        pollfd watched{fd, POLLIN, 0};
        if (::poll(&watched, 1, kPollStepMs) > 0 && ::recv(fd, ignored, sizeof ignored, 0) <= 0) break;
      }
    }
    ::close(fd);
    ++served_;
  }
}

uint16_t UnusedLocalPort() {
  uint16_t port = 0;
  const int fd = BoundLocalSocket(port);
  if (fd >= 0) ::close(fd);
  return port;
}

}  // namespace vorsta
