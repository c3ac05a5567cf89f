// A FIFO handed to code that must never wait on it. Should the code wait all the same, a writer opens
// the FIFO once the bound has passed and closes it again, so that the reader meets its end: the test then
// fails on HadToRelease() instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace vorsta::test {

class FifoRelease {
 public:
  // Makes the FIFO at path (false from Made() when it could not be made).
  explicit FifoRelease(std::string path, std::chrono::milliseconds bound = std::chrono::seconds(5))
      : path_(std::move(path)), made_(::mkfifo(path_.c_str(), 0600) == 0) {
    if (made_) watchdog_ = std::thread([this, bound] { Watch(bound); });
  }
  ~FifoRelease() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    woken_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
  }
  FifoRelease(const FifoRelease&) = delete;
  FifoRelease& operator=(const FifoRelease&) = delete;

  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }
  // Some reader was still waiting on the FIFO after the bound.
  bool HadToRelease() const { return released_; }

 private:
  void Watch(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    if (woken_.wait_for(lock, bound, [this] { return done_; })) return;
    // Every tenth of a second until the test ends: each open by a reader that waits is ended.
    do {
      // Without O_NONBLOCK this would wait for a reader; with it, it fails unless one is there.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        released_ = true;
        ::close(fd);
      }
    } while (!woken_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; }));
  }

  std::string path_;
  bool made_ = false;
  std::atomic<bool> released_{false};
  std::mutex mutex_;
  std::condition_variable woken_;
  bool done_ = false;
  std::thread watchdog_;
};

}  // namespace vorsta::test
