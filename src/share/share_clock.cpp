/*
 * WakeSignal is a flag under a mutex with a condition variable; SystemShareClock reads the system
 * clock and waits on such a signal.
 */
#include "share/share_clock.h"

namespace vorsta {

void WakeSignal::Wake() {
  {
    const std::lock_guard lock(mutex_);
    wake_ = true;
  }
  woken_.notify_all();
}

// The predicate catches a wake set before the wait began. Clearing wake_ afterwards, woken or
// timed out, consumes it.
bool WakeSignal::WaitFor(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  const bool woken = woken_.wait_for(lock, duration, [this] { return wake_; });
  wake_ = false;
  return woken;
}

int64_t SystemShareClock::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void SystemShareClock::Sleep(std::chrono::milliseconds duration, WakeSignal& wake) { wake.WaitFor(duration); }

}  // namespace vorsta
