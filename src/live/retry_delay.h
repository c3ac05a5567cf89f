// The wait before a live session tries the TNC again: the first delay after a connection fails or
// drops, doubled after each further failure, never above the longest (1 s, 2 s, 4 s ... 30 s).
#pragma once

#include <chrono>

namespace vorsta {

struct RetryDelays {
  std::chrono::milliseconds first{1000};
  std::chrono::milliseconds longest{30000};
};

// The delay after `previous`; zero previous (no failure yet) gives the first delay.
std::chrono::milliseconds NextRetryDelay(std::chrono::milliseconds previous, const RetryDelays& delays);

}  // namespace vorsta
