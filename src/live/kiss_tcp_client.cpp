/*
 * Runs a connection to a KISS TCP server as a state machine of non-blocking steps. Start()
 * resolves the host and tries each resolved address in turn. Poll() finishes or times out a
 * pending connect, reads arrived blocks into the decoder, and starts a due retry. Every failure
 * goes through Lose(), which tells the decoder, reports to the observer, and either schedules a
 * retry or ends the session. Each new attempt first closes the socket and frees the address list
 * of the previous one.
 */
#include "live/kiss_tcp_client.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vorsta {

namespace {

// Blocks read from the socket in one Poll(), so that a fast stream leaves the window responsive.
constexpr size_t kBlockSize = 64 * 1024;
// At most 16 reads of 64 KiB (1 MiB) per Poll(); more arrived data waits for the next Poll().
constexpr int kBlocksPerPoll = 16;

// A TNC on another machine that vanishes without closing the connection is noticed within about
// 90 s; a pass without beacons for minutes is normal, so silence alone ends nothing.
constexpr int kKeepAliveIdleSeconds = 60;
constexpr int kKeepAliveIntervalSeconds = 10;
// After 60 s idle, 3 probes 10 s apart: a silent dead peer is dropped after about 60 + 3 × 10 = 90
// s.
constexpr int kKeepAliveProbes = 3;

void EnableKeepAlive(int fd) {
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
#ifdef TCP_KEEPIDLE
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepAliveIdleSeconds, sizeof kKeepAliveIdleSeconds);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepAliveIntervalSeconds, sizeof kKeepAliveIntervalSeconds);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepAliveProbes, sizeof kKeepAliveProbes);
#endif
}

std::string PeerText(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
  char host[NI_MAXHOST];
  char port[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, port, sizeof port,
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return {};
  }
  // An empty result makes OnConnected fall back to the endpoint text.
  const bool bracket = std::strchr(host, ':') != nullptr;
  return (bracket ? "[" + std::string(host) + "]" : std::string(host)) + ":" + port;
}

// Rounds up, so 1500 ms reads as 2 s and 1 ms as 1 s.
int CeilSeconds(std::chrono::milliseconds delay) { return static_cast<int>((delay.count() + 999) / 1000); }

}  // namespace

KissTcpClient::KissTcpClient(KissTcpClientOptions options, LiveDecoder& decoder, LiveObserver* observer)
    : options_(std::move(options)),
      endpoint_text_(HostPortText(options_.endpoint)),
      decoder_(decoder),
      observer_(observer),
      block_(kBlockSize) {}

KissTcpClient::~KissTcpClient() {
  CloseSocket();
  FreeAddresses();
}

void KissTcpClient::Start() {
  if (state_ == LiveState::kIdle) BeginAttempt();
}

void KissTcpClient::Stop() {
  if (state_ == LiveState::kEnded) return;
  CloseSocket();
  FreeAddresses();
  state_ = LiveState::kEnded;
  decoder_.Finish();
}

std::optional<std::chrono::milliseconds> KissTcpClient::TimeUntilDue() const {
  if (state_ != LiveState::kConnecting && state_ != LiveState::kWaitingToRetry) return std::nullopt;
  // Rounded up so that a timer armed for the result does not fire just before the deadline and
  // find nothing due; an overdue deadline gives zero.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - Clock::now());
  return std::max(left, std::chrono::milliseconds::zero());
}

void KissTcpClient::Poll() {
  switch (state_) {
    case LiveState::kConnecting: {
      pollfd watched{fd_, POLLOUT, 0};
      // A non-blocking connect shows that it is done, by success or failure, by turning writable;
      // FinishConnect reads which of the two it was.
      if (::poll(&watched, 1, 0) > 0) {
        FinishConnect();
      } else if (Clock::now() >= due_) {
        // This address is given up and the next one tried; its message stays only if no later
        // address fails with another.
        attempt_error_ = "no answer within " + std::to_string(CeilSeconds(options_.connect_timeout)) + " s";
        CloseSocket();
        TryNextAddress();
      }
      break;
    }
    case LiveState::kConnected:
      ReadAvailable();
      break;
    case LiveState::kWaitingToRetry:
      if (Clock::now() >= due_) BeginAttempt();
      break;
    case LiveState::kIdle:
    case LiveState::kEnded:
      break;
  }
}

void KissTcpClient::WaitAndPoll(std::chrono::milliseconds timeout) {
  std::chrono::milliseconds wait = timeout;
  if (const auto due = TimeUntilDue()) wait = std::min(wait, *due);
  const int wait_ms = static_cast<int>(std::max<int64_t>(wait.count(), 0));
  // With a socket, the wait ends on its readiness. While waiting to retry without one, poll with
  // no descriptors only sleeps. When idle or ended, Poll() follows at once.
  if (fd_ >= 0) {
    pollfd watched{fd_, static_cast<short>(WantsWrite() ? POLLOUT : POLLIN), 0};
    ::poll(&watched, 1, wait_ms);
  } else if (state_ != LiveState::kEnded && state_ != LiveState::kIdle) {
    ::poll(nullptr, 0, wait_ms);
  }
  Poll();
}

void KissTcpClient::BeginAttempt() {
  CloseSocket();
  FreeAddresses();
  if (observer_ != nullptr) observer_->OnConnecting(endpoint_text_);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  const std::string port = std::to_string(options_.endpoint.port);
  // This lookup blocks. AF_UNSPEC yields IPv4 and IPv6 addresses alike, which are tried in the
  // order given.
  const int result = getaddrinfo(options_.endpoint.host.c_str(), port.c_str(), &hints, &addresses_);
  if (result != 0) {
    addresses_ = nullptr;
    const std::string why = result == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(result);
    Lose("cannot find the host \"" + options_.endpoint.host + "\": " + why);
    return;
  }
  next_address_ = addresses_;
  attempt_error_ = "no address";
  TryNextAddress();
}

void KissTcpClient::TryNextAddress() {
  while (next_address_ != nullptr) {
    const addrinfo* address = next_address_;
    next_address_ = next_address_->ai_next;
    // The socket is non-blocking from the start, so connect() either succeeds at once, fails at
    // once, or returns EINPROGRESS and is completed by Poll().
    fd_ = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                   address->ai_protocol);
    if (fd_ < 0) {
      attempt_error_ = std::strerror(errno);
      continue;
    }
    if (::connect(fd_, address->ai_addr, address->ai_addrlen) == 0) {
      OnConnected();
      return;
    }
    if (errno == EINPROGRESS) {
      state_ = LiveState::kConnecting;
      due_ = Clock::now() + options_.connect_timeout;
      return;
    }
    attempt_error_ = std::strerror(errno);
    CloseSocket();
  }
  FreeAddresses();
  Lose("cannot connect to " + endpoint_text_ + ": " + attempt_error_);
}

void KissTcpClient::FinishConnect() {
  int error = 0;
  socklen_t length = sizeof error;
  // SO_ERROR holds the outcome of the pending connect; when it cannot be read, the getsockopt
  // failure is taken as the connect's error.
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  if (error == 0) {
    OnConnected();
    return;
  }
  attempt_error_ = std::strerror(error);
  CloseSocket();
  TryNextAddress();
}

void KissTcpClient::OnConnected() {
  FreeAddresses();
  EnableKeepAlive(fd_);
  state_ = LiveState::kConnected;
  ever_connected_ = true;
  // A connection that stood resets the backoff, so the next loss waits the first delay again.
  retry_delay_ = std::chrono::milliseconds::zero();
  if (observer_ != nullptr) {
    const std::string peer = PeerText(fd_);
    observer_->OnConnected(peer.empty() ? endpoint_text_ : peer);
  }
}

void KissTcpClient::ReadAvailable() {
  for (int i = 0; i < kBlocksPerPoll && state_ == LiveState::kConnected; ++i) {
    // Each read into the reused block goes to the decoder at once. The loop stops at EAGAIN, at
    // the block limit, or once Lose() has left the connected state.
    const ssize_t n = ::recv(fd_, block_.data(), block_.size(), 0);
    if (n > 0) {
      decoder_.Receive({block_.data(), static_cast<size_t>(n)});
      continue;
    }
    if (n == 0) {
      Lose("the TNC at " + endpoint_text_ + " closed the connection");
      return;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    Lose("the connection to " + endpoint_text_ + " was lost: " + std::strerror(errno));
    return;
  }
}

void KissTcpClient::Lose(const std::string& reason) {
  // Only a connected stream can hold a cut-off frame; a failed attempt fed the decoder nothing.
  if (state_ == LiveState::kConnected) decoder_.ConnectionDropped();
  CloseSocket();
  last_reason_ = reason;
  if (observer_ != nullptr) observer_->OnDisconnected(reason);
  // The observer may have stopped the session.
  if (state_ == LiveState::kEnded) return;
  if (!options_.retry) {
    state_ = LiveState::kEnded;
    decoder_.Finish();
    return;
  }
  retry_delay_ = NextRetryDelay(retry_delay_, options_.retry_delays);
  due_ = Clock::now() + retry_delay_;
  state_ = LiveState::kWaitingToRetry;
  if (observer_ != nullptr) observer_->OnRetryIn(CeilSeconds(retry_delay_));
}

void KissTcpClient::CloseSocket() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void KissTcpClient::FreeAddresses() {
  if (addresses_ != nullptr) freeaddrinfo(addresses_);
  addresses_ = nullptr;
  next_address_ = nullptr;
}

}  // namespace vorsta
