// A KISS TCP client (direwolf serves KISS on port 8001, other soundmodems on 8100): connects to the
// TNC, hands every received block to the live decoder (and tells it when a connection drops), and,
// when asked to, tries again after a failed or dropped connection with a growing delay until stopped.
// It never blocks except in the name lookup (getaddrinfo) at the start of each attempt, and it never
// listens.
//
// Driving it from an event loop: after Start() and after each Poll(), watch SocketDescriptor() (for
// writing while WantsWrite(), for reading otherwise; a new attempt brings a new descriptor), arm a
// timer for TimeUntilDue(), and call Poll() when either fires. Without an event loop: WaitAndPoll().
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "live/host_port.h"
#include "live/live_decoder.h"
#include "live/live_observer.h"
#include "live/retry_delay.h"

struct addrinfo;

namespace vorsta {

struct KissTcpClientOptions {
  HostPort endpoint;
  // True: a failed or dropped connection is tried again until Stop(). False: it ends the session.
  bool retry = true;
  RetryDelays retry_delays;
  std::chrono::milliseconds connect_timeout{10000};
};

enum class LiveState { kIdle, kConnecting, kConnected, kWaitingToRetry, kEnded };

class KissTcpClient {
 public:
  // decoder and observer (may be null) must outlive the client.
  KissTcpClient(KissTcpClientOptions options, LiveDecoder& decoder, LiveObserver* observer);
  ~KissTcpClient();
  KissTcpClient(const KissTcpClient&) = delete;
  KissTcpClient& operator=(const KissTcpClient&) = delete;

  // The first connection attempt.
  void Start();
  // Completes a pending connection, reads what has arrived, starts a retry that is due, gives up a
  // connection attempt that took too long. Never waits.
  void Poll();
  // Waits at most `timeout` for the socket or for a due retry (a signal ends the wait), then Poll().
  void WaitAndPoll(std::chrono::milliseconds timeout);
  // Ends the session: the connection is closed, no retry follows, the decoder ends its stream.
  void Stop();

  LiveState State() const { return state_; }
  // The socket of the attempt or connection; -1 while there is none.
  int SocketDescriptor() const { return fd_; }
  bool WantsWrite() const { return state_ == LiveState::kConnecting; }
  // Time until Poll() has work without socket activity (a retry, a connect timeout); none: no such work.
  std::optional<std::chrono::milliseconds> TimeUntilDue() const;

  // The wait before the pending retry; it grows with each failure and starts again once connected.
  std::chrono::milliseconds RetryDelay() const { return retry_delay_; }

  // A connection stood at some time in this session.
  bool EverConnected() const { return ever_connected_; }
  // The reason given with the last OnDisconnected; empty before any.
  const std::string& LastReason() const { return last_reason_; }

 private:
  using Clock = std::chrono::steady_clock;

  void BeginAttempt();
  void TryNextAddress();
  void FinishConnect();
  void ReadAvailable();
  void OnConnected();
  // Closes the socket, reports the reason, and either schedules a retry or ends the session.
  void Lose(const std::string& reason);
  void CloseSocket();
  void FreeAddresses();

  KissTcpClientOptions options_;
  std::string endpoint_text_;
  LiveDecoder& decoder_;
  LiveObserver* observer_;
  LiveState state_ = LiveState::kIdle;
  int fd_ = -1;
  addrinfo* addresses_ = nullptr;
  addrinfo* next_address_ = nullptr;
  std::string attempt_error_;  // why the last address of this attempt failed
  Clock::time_point due_{};    // connect deadline or retry time
  std::chrono::milliseconds retry_delay_{0};
  bool ever_connected_ = false;
  std::string last_reason_;
  std::vector<uint8_t> block_;
};

}  // namespace vorsta
