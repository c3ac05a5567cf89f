// A clock the share tests drive: it stands still except while the sender sleeps, and then moves on
// by the whole sleep, so that back-off and request rate show as exact times. With a speed, each
// sleep also waits that much shorter in real time, so that a server can be down for a while.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "share/share_clock.h"

namespace vorsta {

// 2015-02-25T13:20:00Z: the clock of the sample pass, a whole second.
inline constexpr int64_t kTestStartMs = 1424870400000;

class TestClock : public ShareClock {
 public:
  explicit TestClock(int64_t start_ms = kTestStartMs, int speed = 0) : now_ms_(start_ms), speed_(speed) {}

  int64_t NowMs() override { return now_ms_; }
  void Sleep(std::chrono::milliseconds duration, WakeSignal& wake) override {
    if (speed_ > 0) wake.WaitFor(duration / speed_);
    now_ms_ += duration.count();
  }
  void Advance(std::chrono::milliseconds duration) { now_ms_ += duration.count(); }

 private:
  std::atomic<int64_t> now_ms_;
  int speed_;
};

}  // namespace vorsta
