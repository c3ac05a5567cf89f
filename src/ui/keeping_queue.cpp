/*
 * Passes owned beacons from the decoding thread to the archive's thread under one mutex. beacons_
 * holds them in push order, and ended_ holds the size of each ended transaction at its front.
 * taken_ counts beacons handed out but not yet released, so beacons_.size() + taken_ is what is
 * measured against the capacity. The ready callback runs after the lock is dropped whenever
 * TakeTransaction would return something. room_ wakes a waiting producer after Release, Close,
 * Cancel or Fail.
 */
#include "ui/keeping_queue.h"

#include <iterator>
#include <numeric>
#include <utility>

namespace vorsta {

KeepingQueue::KeepingQueue(size_t capacity, WhenFull when_full, std::function<void()> ready)
    : capacity_(capacity == 0 ? 1 : capacity), when_full_(when_full), ready_(std::move(ready)) {}

size_t KeepingQueue::OpenCountLocked() const {
  // Open beacons are the ones after the last ended transaction. For example, 10 waiting with ended
  // {4, 3} leaves 3 open.
  return beacons_.size() - std::accumulate(ended_.begin(), ended_.end(), size_t{0});
}

bool KeepingQueue::ReadyLocked() const {
  if (!ended_.empty()) return true;
  if (beacons_.empty()) return false;
  // A full queue is ready even with no ended transaction, which lets the archive take and release
  // a part of a long load.
  return closed_ || beacons_.size() + taken_ >= capacity_;
}

bool KeepingQueue::Push(const ReceivedFrame& frame, const TelemetryRecord& record) {
  bool ready = false;
  {
    std::unique_lock lock(mutex_);
    if (when_full_ == WhenFull::kWait) {
      room_.wait(lock, [this] { return closed_ || failed_ || beacons_.size() + taken_ < capacity_; });
    }
    if (closed_ || failed_) return false;
    ++received_;
    // Received counts every beacon offered, including dropped ones; with kDrop a full queue drops
    // the beacon here.
    if (beacons_.size() + taken_ >= capacity_) {
      ++dropped_;
      return false;
    }
    beacons_.push_back({OwnedFrame::CopyOf(frame), record});
    // A full queue hands its beacons on without waiting for the end of the transaction.
    ready = beacons_.size() + taken_ >= capacity_;
  }
  if (ready && ready_) ready_();
  return true;
}

void KeepingQueue::EndTransaction() {
  {
    const std::lock_guard lock(mutex_);
    const size_t open = OpenCountLocked();
    // An empty transaction is not recorded.
    if (open == 0) return;
    ended_.push_back(open);
  }
  if (ready_) ready_();
}

void KeepingQueue::Close() {
  {
    const std::lock_guard lock(mutex_);
    if (const size_t open = OpenCountLocked(); open > 0) ended_.push_back(open);
    closed_ = true;
  }
  room_.notify_all();
  if (ready_) ready_();
}

void KeepingQueue::Cancel() {
  {
    const std::lock_guard lock(mutex_);
    // Only the open tail is removed; the ended transactions at the front are still taken.
    beacons_.resize(beacons_.size() - OpenCountLocked());
    closed_ = true;
  }
  room_.notify_all();
  if (ready_) ready_();
}

std::vector<BeaconToArchive> KeepingQueue::TakeTransaction() {
  const std::lock_guard lock(mutex_);
  if (!ReadyLocked()) return {};
  size_t count = beacons_.size();
  // With no ended transaction (full or closed), everything waiting is taken at once.
  if (!ended_.empty()) {
    count = ended_.front();
    ended_.pop_front();
  }
  std::vector<BeaconToArchive> taken;
  taken.reserve(count);
  std::move(beacons_.begin(), beacons_.begin() + static_cast<std::ptrdiff_t>(count),
            std::back_inserter(taken));
  beacons_.erase(beacons_.begin(), beacons_.begin() + static_cast<std::ptrdiff_t>(count));
  taken_ += count;
  return taken;
}

void KeepingQueue::Release(size_t count) {
  {
    const std::lock_guard lock(mutex_);
    // std::min keeps taken_ from wrapping below zero when more is released than was taken.
    taken_ -= std::min(count, taken_);
  }
  room_.notify_all();
}

void KeepingQueue::Fail() {
  {
    const std::lock_guard lock(mutex_);
    failed_ = true;
    beacons_.clear();
    ended_.clear();
  }
  room_.notify_all();
}

bool KeepingQueue::IsFinished() const {
  const std::lock_guard lock(mutex_);
  return (closed_ || failed_) && beacons_.empty();
}

size_t KeepingQueue::Waiting() const {
  const std::lock_guard lock(mutex_);
  return beacons_.size() + taken_;
}

int64_t KeepingQueue::Dropped() const {
  const std::lock_guard lock(mutex_);
  return dropped_;
}

int64_t KeepingQueue::Received() const {
  const std::lock_guard lock(mutex_);
  return received_;
}

}  // namespace vorsta
