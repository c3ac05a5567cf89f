// The longest the event loop of this thread kept a timer waiting: a timer that wants to tick every
// interval records the longest gap between its ticks, from Start() on. What a window that never waits
// for a file, a decoder or a server keeps short.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace vorsta::test {

class StallProbe {
 public:
  explicit StallProbe(int interval_ms) {
    timer_.setInterval(interval_ms);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  }

  void Start() {
    longest_ns_ = 0;
    last_ns_ = 0;
    clock_.start();
    timer_.start();
  }

  // The longest gap so far, in milliseconds.
  double LongestMs() {
    Tick();
    return static_cast<double>(longest_ns_) / 1e6;
  }

 private:
  void Tick() {
    const qint64 now = clock_.nsecsElapsed();
    longest_ns_ = std::max(longest_ns_, now - last_ns_);
    last_ns_ = now;
  }

  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ns_ = 0;
  qint64 longest_ns_ = 0;
};

}  // namespace vorsta::test
