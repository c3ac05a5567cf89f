/*
 * Keeps every entry in one vector whose index is its id minus one, with three maps beside it. ids_
 * finds an entry by server and frame bytes. waiting_ orders each server's waiting entries by
 * reception time, then id. counts_ tallies each server's entries by state. Every public method
 * holds mutex_ for its whole body, except the ForEach methods, which copy under the lock and call
 * back after releasing it. Entries are never erased, so an id is never given twice; a dropped
 * server's entries are only flagged.
 */
#include "share/memory_share_queue.h"

#include <algorithm>

namespace vorsta {

// The candidate id is the next index plus one. When server and bytes are already known, whatever
// that entry's state, try_emplace keeps the old id and nothing is appended. Example: with 4
// entries and servers A and B, where only B holds the frame, A's entry gets id 5 and added is 1.
// Nothing here fails, so the result is always ok.
EnqueueResult MemoryShareQueue::Enqueue(const FrameToShare& frame, std::span<const std::string> servers) {
  const std::lock_guard lock(mutex_);
  EnqueueResult result;
  for (const std::string& server : servers) {
    const auto [key, inserted] =
        ids_.try_emplace({server, frame.bytes}, static_cast<int64_t>(entries_.size()) + 1);
    if (!inserted) continue;
    Entry& entry = entries_.emplace_back();
    entry.queued.id = key->second;
    entry.queued.server = server;
    entry.queued.frame = frame;
    waiting_[server].emplace(frame.received_ms, entry.queued.id);
    ++counts_[server].waiting;
    ++result.added;
  }
  return result;
}

// The set's first element has the lowest reception time, and among equal times the lowest id, that
// is, the entry enqueued first; the retry time plays no part.
NextFrame MemoryShareQueue::NextWaiting(const std::string& server) {
  const std::lock_guard lock(mutex_);
  NextFrame next;
  const auto order = waiting_.find(server);
  if (order != waiting_.end() && !order->second.empty()) {
    next.frame = entries_[static_cast<size_t>(order->second.begin()->second - 1)].queued;
  }
  return next;
}

ClaimResult MemoryShareQueue::Claim(int64_t id, int64_t owner, std::chrono::milliseconds lease) {
  const std::lock_guard lock(mutex_);
  ClaimResult result;
  if (id < 1 || id > static_cast<int64_t>(entries_.size())) {
    return {false, "the share queue has no entry " + std::to_string(id), false, {}};
  }
  Entry& entry = entries_[static_cast<size_t>(id - 1)];
  if (entry.dropped) return {false, "the share queue has no entry " + std::to_string(id), false, {}};
  if (entry.state != ShareState::kWaiting) return result;
  const auto now = std::chrono::steady_clock::now();
  if (entry.claim_owner != 0 && entry.claim_owner != owner && entry.claimed_until > now) {
    result.held_for = std::chrono::ceil<std::chrono::milliseconds>(entry.claimed_until - now);
    return result;
  }
  entry.claim_owner = owner;
  entry.claimed_until = now + lease;
  result.claimed = true;
  return result;
}

// The caller must hold mutex_; this only looks up and checks the entry.
MemoryShareQueue::Entry* MemoryShareQueue::Waiting(int64_t id, QueueStatus& status) {
  if (id < 1 || id > static_cast<int64_t>(entries_.size()) || entries_[static_cast<size_t>(id - 1)].dropped) {
    status = {false, "the share queue has no entry " + std::to_string(id)};
    return nullptr;
  }
  Entry& entry = entries_[static_cast<size_t>(id - 1)];
  if (entry.state != ShareState::kWaiting) {
    status = {false, "entry " + std::to_string(id) + " of the share queue no longer waits"};
    return nullptr;
  }
  return &entry;
}

// The caller must hold mutex_ and pass a waiting entry, since waiting is decremented whatever the
// state was. Clearing claim_owner ends any claim.
void MemoryShareQueue::Settle(Entry& entry, ShareState state) {
  entry.state = state;
  entry.claim_owner = 0;
  waiting_[entry.queued.server].erase({entry.queued.frame.received_ms, entry.queued.id});
  ShareCounts& counts = counts_[entry.queued.server];
  --counts.waiting;
  if (state == ShareState::kSent) ++counts.sent;
  if (state == ShareState::kRefused) ++counts.refused;
  if (state == ShareState::kGivenUp) ++counts.given_up;
}

// Only the state and counts change; the time and the answer are not kept here.
QueueStatus MemoryShareQueue::MarkSent(int64_t id, int64_t /*sent_ms*/, const ServerAnswer& /*answer*/) {
  const std::lock_guard lock(mutex_);
  QueueStatus status;
  if (Entry* entry = Waiting(id, status)) Settle(*entry, ShareState::kSent);
  return status;
}

// last_refusal is replaced on every refusal, so the counts keep only the latest one.
QueueStatus MemoryShareQueue::MarkRefused(int64_t id, int64_t refused_ms, const ServerAnswer& answer) {
  const std::lock_guard lock(mutex_);
  QueueStatus status;
  if (Entry* entry = Waiting(id, status)) {
    Settle(*entry, ShareState::kRefused);
    counts_[entry->queued.server].last_refusal = Refusal{refused_ms, entry->queued.frame.received_ms, answer};
  }
  return status;
}

// The entry keeps its place in waiting_, which orders by reception, not by retry time. Clearing
// the owner lets any sender claim it at once.
QueueStatus MemoryShareQueue::MarkRetry(int64_t id, int64_t retry_ms, int attempts, const std::string& why) {
  const std::lock_guard lock(mutex_);
  QueueStatus status;
  if (Entry* entry = Waiting(id, status)) {
    entry->queued.retry_at_ms = retry_ms;
    entry->queued.attempts = attempts;
    entry->queued.last_failure = why;
    entry->claim_owner = 0;
  }
  return status;
}

// The set's head is always the oldest waiting entry, and Settle erases that head each pass.
// Example: cutoff 1000 with entries received at 400, 900 and 1000 gives up the first two, and
// given_up is 2.
QueueStatus MemoryShareQueue::GiveUpReceivedBefore(const std::string& server, int64_t cutoff_ms,
                                                   int64_t& given_up) {
  const std::lock_guard lock(mutex_);
  given_up = 0;
  WaitingOrder& order = waiting_[server];
  while (!order.empty() && order.begin()->first < cutoff_ms) {
    Settle(entries_[static_cast<size_t>(order.begin()->second - 1)], ShareState::kGivenUp);
    ++given_up;
  }
  return {};
}

// Given-up entries have no index, so every entry is scanned. Each one goes back into waiting_ at
// its reception-time place.
QueueStatus MemoryShareQueue::RetryGivenUp(const std::string& server, int64_t& put_back) {
  const std::lock_guard lock(mutex_);
  put_back = 0;
  for (Entry& entry : entries_) {
    if (entry.dropped || entry.state != ShareState::kGivenUp || entry.queued.server != server) continue;
    entry.state = ShareState::kWaiting;
    entry.queued.attempts = 0;
    entry.queued.retry_at_ms.reset();
    entry.queued.last_failure.clear();
    waiting_[server].emplace(entry.queued.frame.received_ms, entry.queued.id);
    ShareCounts& counts = counts_[server];
    --counts.given_up;
    ++counts.waiting;
    ++put_back;
  }
  return {};
}

// Any waiting entry of the server whose claim has not run out stops the whole drop before anything
// changes, whoever holds that claim. Erasing the ids_ keys lets the same frame be enqueued for the
// server again, under a new id. The counts are handed back without the refusal.
QueueStatus MemoryShareQueue::DropServer(const std::string& server, ShareCounts& dropped) {
  const std::lock_guard lock(mutex_);
  dropped = {};
  const auto now = std::chrono::steady_clock::now();
  const auto held = [&](const Entry& entry) {
    return !entry.dropped && entry.queued.server == server && entry.state == ShareState::kWaiting &&
           entry.claim_owner != 0 && entry.claimed_until > now;
  };
  if (std::any_of(entries_.begin(), entries_.end(), held)) return {false, HeldByAnotherSender(server)};
  for (Entry& entry : entries_) {
    if (entry.dropped || entry.queued.server != server) continue;
    entry.dropped = true;
    ids_.erase({server, entry.queued.frame.bytes});
  }
  if (const auto counts = counts_.find(server); counts != counts_.end()) {
    dropped = counts->second;
    dropped.last_refusal.reset();
    counts_.erase(counts);
  }
  waiting_.erase(server);
  return {};
}

// Given-up entries are not indexed, so they are first sorted into a local WaitingOrder to give
// reception order.
QueueStatus MemoryShareQueue::ForEachGivenUp(const std::string& server,
                                             const std::function<bool(const QueuedFrame&)>& frame) {
  WaitingOrder order;
  std::vector<QueuedFrame> given_up;
  {
    const std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
      if (!entry.dropped && entry.state == ShareState::kGivenUp && entry.queued.server == server)
        order.emplace(entry.queued.frame.received_ms, entry.queued.id);
    }
    for (const auto& [received_ms, id] : order)
      given_up.push_back(entries_[static_cast<size_t>(id - 1)].queued);
  }
  for (const QueuedFrame& queued : given_up) {
    if (!frame(queued)) break;
  }
  return {};
}

// The callback runs without the lock, so it may call this queue again.
QueueStatus MemoryShareQueue::ForEachWaiting(const std::string& server,
                                             const std::function<bool(const QueuedFrame&)>& frame) {
  std::vector<QueuedFrame> waiting;
  {
    const std::lock_guard lock(mutex_);
    for (const auto& [received_ms, id] : waiting_[server])
      waiting.push_back(entries_[static_cast<size_t>(id - 1)].queued);
  }
  for (const QueuedFrame& queued : waiting) {
    if (!frame(queued)) break;
  }
  return {};
}

// The bytes are copied into a vector only to build a key of the map's type. Dropped entries have
// their keys erased, so they report no state.
StateResult MemoryShareQueue::StateOf(std::span<const uint8_t> bytes, const std::string& server) {
  const std::lock_guard lock(mutex_);
  StateResult result;
  const auto found = ids_.find({server, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  if (found != ids_.end()) result.state = entries_[static_cast<size_t>(found->second - 1)].state;
  return result;
}

CountsResult MemoryShareQueue::Counts(const std::string& server) {
  const std::lock_guard lock(mutex_);
  CountsResult result;
  if (const auto found = counts_.find(server); found != counts_.end()) result.counts = found->second;
  return result;
}

// counts_ is a std::map, so the servers come out sorted. A server appears once an Enqueue added
// one of its entries, and leaves with DropServer.
QueueStatus MemoryShareQueue::Servers(std::vector<std::string>& servers) {
  const std::lock_guard lock(mutex_);
  servers.clear();
  for (const auto& [server, counts] : counts_) servers.push_back(server);
  return {};
}

}  // namespace vorsta
