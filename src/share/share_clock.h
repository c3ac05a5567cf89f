// The time the sender goes by: the UTC clock it stamps and schedules with, and the way it waits
// for a retry or the next request. A test drives both, so that half an hour of back-off passes in
// a moment. A wait ends early when the sender is woken (frames enqueued, a stop).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vorsta {

// Wakes a waiting thread; a wake that comes before the wait ends the next wait at once.
class WakeSignal {
 public:
  void Wake();
  // Waits at most the duration (real time) unless woken; true when woken. Consumes the wake.
  bool WaitFor(std::chrono::milliseconds duration);

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_ = false;
};

class ShareClock {
 public:
  virtual ~ShareClock() = default;
  // UTC milliseconds since 1970.
  virtual int64_t NowMs() = 0;
  // Lets the duration of this clock pass, or less when the signal wakes the sender.
  virtual void Sleep(std::chrono::milliseconds duration, WakeSignal& wake) = 0;
};

// The system's clock and real waits.
class SystemShareClock : public ShareClock {
 public:
  int64_t NowMs() override;
  void Sleep(std::chrono::milliseconds duration, WakeSignal& wake) override;
};

}  // namespace vorsta
