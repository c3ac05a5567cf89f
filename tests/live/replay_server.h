// A KISS TCP server for tests, on 127.0.0.1 at a port the system chooses: it serves one connection
// after another, each with its own bytes sent in random chunks, and closes it when they are sent
// (or, for the last one if asked, keeps it open until the client leaves). Runs on its own thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace vorsta {

class ReplayServer {
 public:
  using Bytes = std::vector<uint8_t>;

  ReplayServer(std::vector<Bytes> connections, uint32_t seed, bool hold_last_open = false);
  ~ReplayServer();
  ReplayServer(const ReplayServer&) = delete;
  ReplayServer& operator=(const ReplayServer&) = delete;

  uint16_t Port() const { return port_; }
  // Connections served to their end so far.
  int ConnectionsServed() const { return served_.load(); }

 private:
  void Serve(std::vector<Bytes> connections, uint32_t seed, bool hold_last_open);

  int listen_fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens (bound, then released).
uint16_t UnusedLocalPort();

}  // namespace vorsta
