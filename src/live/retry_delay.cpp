#include "live/retry_delay.h"

#include <algorithm>

namespace vorsta {

std::chrono::milliseconds NextRetryDelay(std::chrono::milliseconds previous, const RetryDelays& delays) {
  if (previous <= std::chrono::milliseconds::zero()) return std::min(delays.first, delays.longest);
  // Halved against the longest first, so that doubling cannot overflow.
  if (previous >= delays.longest / 2) return delays.longest;
  return std::max(previous * 2, delays.first);
}

}  // namespace vorsta
