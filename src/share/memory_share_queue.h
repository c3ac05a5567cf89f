// The share queue held in memory: the queue's rules without an archive, for tests and for a run
// that keeps nothing. What it holds is lost with it.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "share/share_queue.h"

namespace vorsta {

class MemoryShareQueue : public ShareQueue {
 public:
  EnqueueResult Enqueue(const FrameToShare& frame, std::span<const std::string> servers) override;
  NextFrame NextWaiting(const std::string& server) override;
  ClaimResult Claim(int64_t id, int64_t owner, std::chrono::milliseconds lease) override;
  QueueStatus MarkSent(int64_t id, int64_t sent_ms, const ServerAnswer& answer) override;
  QueueStatus MarkRefused(int64_t id, int64_t refused_ms, const ServerAnswer& answer) override;
  QueueStatus MarkRetry(int64_t id, int64_t retry_ms, int attempts, const std::string& why) override;
  QueueStatus GiveUpReceivedBefore(const std::string& server, int64_t cutoff_ms, int64_t& given_up) override;
  QueueStatus RetryGivenUp(const std::string& server, int64_t& put_back) override;
  QueueStatus DropServer(const std::string& server, ShareCounts& dropped) override;
  QueueStatus ForEachWaiting(const std::string& server,
                             const std::function<bool(const QueuedFrame&)>& frame) override;
  QueueStatus ForEachGivenUp(const std::string& server,
                             const std::function<bool(const QueuedFrame&)>& frame) override;
  StateResult StateOf(std::span<const uint8_t> bytes, const std::string& server) override;
  CountsResult Counts(const std::string& server) override;
  QueueStatus Servers(std::vector<std::string>& servers) override;

 private:
  struct Entry {
    QueuedFrame queued;
    ShareState state = ShareState::kWaiting;
    int64_t claim_owner = 0;
    std::chrono::steady_clock::time_point claimed_until;
    bool dropped = false;  // its server was dropped: the id stays taken, the entry is gone
  };
  // Waiting entries of one server in the order they are sent: reception time, then entry id.
  using WaitingOrder = std::set<std::pair<int64_t, int64_t>>;

  // The waiting entry of that id, or an error.
  Entry* Waiting(int64_t id, QueueStatus& status);
  // Ends the entry's wait in the given state.
  void Settle(Entry& entry, ShareState state);

  std::mutex mutex_;
  std::vector<Entry> entries_;  // entry id = index + 1
  std::map<std::pair<std::string, std::vector<uint8_t>>, int64_t> ids_;
  std::map<std::string, WaitingOrder> waiting_;
  std::map<std::string, ShareCounts> counts_;
};

}  // namespace vorsta
