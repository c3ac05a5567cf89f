#include "share/memory_share_queue.h"

#include <gtest/gtest.h>

#include <thread>

namespace vorsta {
namespace {

const std::vector<std::string> kServers = {"https://a.example.org/sids", "https://b.example.org/sids"};

FrameToShare Frame(uint8_t first_byte, int64_t received_ms) {
  return {{first_byte, 0x03}, received_ms, {}, {}};
}

// The queue's rules for the durable queue too: one entry per frame and server, whatever the state;
// the earliest reception first; each state counted.
TEST(MemoryShareQueue, OneEntryPerFrameAndServerInReceptionOrder) {
  MemoryShareQueue queue;
  EXPECT_EQ(queue.Enqueue(Frame(2, 2000), kServers).added, 2);
  EXPECT_EQ(queue.Enqueue(Frame(1, 3000), kServers).added, 2);
  EXPECT_EQ(queue.Enqueue(Frame(3, 1000), {kServers.data(), 1}).added, 1);
  EXPECT_EQ(queue.Enqueue(Frame(2, 500), kServers).added, 0) << "the same bytes received again";

  std::vector<uint8_t> order;
  while (const auto next = queue.NextWaiting(kServers[0]).frame) {
    order.push_back(next->frame.bytes[0]);
    EXPECT_EQ(next->server, kServers[0]);
    ASSERT_TRUE(queue.MarkSent(next->id, 5000, {201, "Created"}).ok);
  }
  EXPECT_EQ(order, (std::vector<uint8_t>{3, 2, 1}));
  EXPECT_FALSE(queue.MarkSent(1, 6000, {201, ""}).ok) << "a sent entry is not sent again";
  EXPECT_EQ(queue.Enqueue(Frame(2, 9000), kServers).added, 0) << "a sent frame is not queued again";

  const ShareCounts a = queue.Counts(kServers[0]).counts;
  const ShareCounts b = queue.Counts(kServers[1]).counts;
  EXPECT_EQ(a.sent, 3);
  EXPECT_EQ(a.waiting, 0);
  EXPECT_EQ(b.waiting, 2);
  std::vector<std::string> servers;
  ASSERT_TRUE(queue.Servers(servers).ok);
  EXPECT_EQ(servers, kServers);
}

TEST(MemoryShareQueue, RetryRefusalAndGivingUp) {
  MemoryShareQueue queue;
  const std::string& server = kServers[0];
  for (uint8_t i = 1; i <= 4; ++i) queue.Enqueue(Frame(i, i * 1000), {&server, 1});

  auto head = queue.NextWaiting(server).frame;
  ASSERT_TRUE(head);
  EXPECT_EQ(head->last_failure, "");
  ASSERT_TRUE(queue.MarkRetry(head->id, 60000, 3, "HTTP 503: Busy").ok);
  head = queue.NextWaiting(server).frame;
  EXPECT_EQ(head->frame.bytes[0], 1) << "a frame waiting for its retry stays first";
  EXPECT_EQ(head->attempts, 3);
  EXPECT_EQ(head->retry_at_ms, 60000);
  EXPECT_EQ(head->last_failure, "HTTP 503: Busy");

  ASSERT_TRUE(queue.MarkRefused(head->id, 70000, {400, "noradID: unknown satellite"}).ok);
  int64_t given_up = 0;
  ASSERT_TRUE(queue.GiveUpReceivedBefore(server, 3000, given_up).ok);
  EXPECT_EQ(given_up, 1) << "frame 2; frame 1 is refused already";
  EXPECT_EQ(queue.NextWaiting(server).frame->frame.bytes[0], 3);

  std::vector<uint8_t> waiting;
  ASSERT_TRUE(queue
                  .ForEachWaiting(server,
                                  [&](const QueuedFrame& f) {
                                    waiting.push_back(f.frame.bytes[0]);
                                    return true;
                                  })
                  .ok);
  EXPECT_EQ(waiting, (std::vector<uint8_t>{3, 4}));
  const uint8_t first[] = {1, 0x03};
  const uint8_t unknown[] = {9, 0x03};
  EXPECT_EQ(queue.StateOf(first, server).state, ShareState::kRefused);
  EXPECT_EQ(queue.StateOf(first, kServers[1]).state, std::nullopt);
  EXPECT_EQ(queue.StateOf(unknown, server).state, std::nullopt);

  const ShareCounts counts = queue.Counts(server).counts;
  EXPECT_EQ(counts.waiting, 2);
  EXPECT_EQ(counts.refused, 1);
  EXPECT_EQ(counts.given_up, 1);
  ASSERT_TRUE(counts.last_refusal);
  EXPECT_EQ(counts.last_refusal->answer.status, 400);
  EXPECT_EQ(counts.last_refusal->answer.first_line, "noradID: unknown satellite");
  EXPECT_EQ(counts.last_refusal->refused_ms, 70000);
  EXPECT_EQ(counts.last_refusal->received_ms, 1000);
  EXPECT_FALSE(queue.MarkRetry(head->id, 80000, 4, "timeout").ok) << "a refusal is final";
  EXPECT_FALSE(queue.MarkSent(99, 80000, {}).ok);
}

// Given-up entries of one server go back to waiting as new, in the order of reception.
TEST(MemoryShareQueue, GivenUpPutBackToWaiting) {
  MemoryShareQueue queue;
  for (uint8_t i = 1; i <= 3; ++i) queue.Enqueue(Frame(i, i * 1000), kServers);
  const int64_t retried = queue.NextWaiting(kServers[0]).frame->id;
  ASSERT_TRUE(queue.MarkRetry(retried, 60000, 5, "Connection refused").ok);
  int64_t count = 0;
  for (const std::string& server : kServers) ASSERT_TRUE(queue.GiveUpReceivedBefore(server, 2500, count).ok);
  std::vector<int64_t> given_up;
  ASSERT_TRUE(queue
                  .ForEachGivenUp(kServers[0],
                                  [&](const QueuedFrame& f) {
                                    given_up.push_back(f.frame.received_ms);
                                    return true;
                                  })
                  .ok);
  EXPECT_EQ(given_up, (std::vector<int64_t>{1000, 2000}));

  int64_t put_back = 0;
  ASSERT_TRUE(queue.RetryGivenUp(kServers[0], put_back).ok);
  EXPECT_EQ(put_back, 2);
  const auto head = queue.NextWaiting(kServers[0]).frame;
  ASSERT_TRUE(head);
  EXPECT_EQ(head->id, retried);
  EXPECT_EQ(head->attempts, 0);
  EXPECT_EQ(head->retry_at_ms, std::nullopt);
  EXPECT_EQ(head->last_failure, "");
  EXPECT_EQ(queue.Counts(kServers[0]).counts.waiting, 3);
  EXPECT_EQ(queue.Counts(kServers[0]).counts.given_up, 0);
  EXPECT_EQ(queue.Counts(kServers[1]).counts.given_up, 2);
  EXPECT_TRUE(queue.MarkSent(head->id, 70000, {201, ""}).ok);
}

// A claim holds off other senders until it runs out or the entry is marked; its owner may renew it.
TEST(MemoryShareQueue, ClaimHoldsOffOtherSenders) {
  MemoryShareQueue queue;
  queue.Enqueue(Frame(1, 1000), {kServers.data(), 1});
  const int64_t id = queue.NextWaiting(kServers[0]).frame->id;
  EXPECT_TRUE(queue.Claim(id, 7, std::chrono::minutes(10)).claimed);
  EXPECT_TRUE(queue.Claim(id, 7, std::chrono::minutes(10)).claimed) << "its owner again";
  const ClaimResult held = queue.Claim(id, 8, std::chrono::minutes(10));
  EXPECT_FALSE(held.claimed);
  EXPECT_GT(held.held_for, std::chrono::minutes(9));
  ASSERT_TRUE(queue.MarkRetry(id, 5000, 1, "timeout").ok);
  EXPECT_TRUE(queue.Claim(id, 8, std::chrono::milliseconds(1)).claimed) << "a retry ends the claim";
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(queue.Claim(id, 7, std::chrono::minutes(1)).claimed) << "the lease ran out";
  ASSERT_TRUE(queue.MarkSent(id, 6000, {201, ""}).ok);
  const ClaimResult settled = queue.Claim(id, 8, std::chrono::minutes(1));
  EXPECT_TRUE(settled.ok);
  EXPECT_FALSE(settled.claimed);
  EXPECT_EQ(settled.held_for.count(), 0);
  EXPECT_FALSE(queue.Claim(99, 8, std::chrono::minutes(1)).ok);
}

// A mistyped server leaves the queue whole, whatever the state of its entries, and its frames may be
// queued for it anew; the other server keeps everything. Not while another sender holds one of them.
TEST(MemoryShareQueue, ServerDroppedWithAllItsEntries) {
  MemoryShareQueue queue;
  for (uint8_t i = 1; i <= 4; ++i) queue.Enqueue(Frame(i, i * 1000), kServers);
  const std::string& typo = kServers[0];
  const int64_t refused = queue.NextWaiting(typo).frame->id;
  ASSERT_TRUE(queue.MarkRefused(refused, 5000, {404, "Not Found"}).ok);
  const int64_t sent = queue.NextWaiting(typo).frame->id;
  ASSERT_TRUE(queue.MarkSent(sent, 5000, {201, ""}).ok);
  const int64_t held = queue.NextWaiting(typo).frame->id;
  ASSERT_TRUE(queue.Claim(held, 7, std::chrono::minutes(1)).claimed);

  ShareCounts dropped;
  const QueueStatus refused_drop = queue.DropServer(typo, dropped);
  EXPECT_FALSE(refused_drop.ok);
  EXPECT_NE(refused_drop.error.find("another program is sending"), std::string::npos) << refused_drop.error;
  EXPECT_EQ(queue.Counts(typo).counts.waiting, 2) << "nothing dropped while a frame is held";

  ASSERT_TRUE(queue.MarkRetry(held, 9000, 1, "Could not resolve host").ok);
  ASSERT_TRUE(queue.DropServer(typo, dropped).ok);
  EXPECT_EQ(dropped.waiting, 2);
  EXPECT_EQ(dropped.sent, 1);
  EXPECT_EQ(dropped.refused, 1);
  EXPECT_EQ(queue.NextWaiting(typo).frame, std::nullopt);
  EXPECT_EQ(queue.Counts(typo).counts.waiting, 0);
  EXPECT_FALSE(queue.MarkSent(held, 9000, {201, ""}).ok) << "a dropped entry is no entry";
  EXPECT_FALSE(queue.Claim(held, 7, std::chrono::minutes(1)).ok);
  std::vector<std::string> servers;
  ASSERT_TRUE(queue.Servers(servers).ok);
  EXPECT_EQ(servers, std::vector<std::string>{kServers[1]});
  EXPECT_EQ(queue.Counts(kServers[1]).counts.waiting, 4);
  ASSERT_TRUE(queue.DropServer(typo, dropped).ok) << "a server without entries drops nothing";
  EXPECT_EQ(dropped.waiting + dropped.sent + dropped.refused + dropped.given_up, 0);

  EXPECT_EQ(queue.Enqueue(Frame(1, 1000), kServers).added, 1) << "queued anew for the dropped server";
  EXPECT_EQ(queue.NextWaiting(typo).frame->attempts, 0);
}

}  // namespace
}  // namespace vorsta
