// The share queue kept in the archive, on each back end: one entry a frame and server whatever is
// enqueued again, the order of reception, the four states with their answers, kept across openings;
// claims between two programs on one archive; an archive of the version before gains the queue.
#include <gtest/gtest.h>

#include <thread>

#include "archive/archive.h"
#include "archive_location.h"

namespace vorsta {
namespace {

using std::chrono::milliseconds;

const std::vector<std::string> kServers = {"https://a.example.org/sids", "https://b.example.org/sids"};

FrameToShare Frame(uint8_t first_byte, int64_t received_ms) {
  FrameToShare frame{{first_byte, 0x03, 0xF0, 0x00}, received_ms, {}, {}};
  if (first_byte % 2 == 0) {
    frame.azimuth = 210.5;
    frame.elevation = -0.125;
  }
  return frame;
}

class ArchiveShareQueueTest : public testing::Test {
 protected:
  void SetUp() override {
    location_ = NewArchiveLocation(folder_);
    if (location_.empty() && !HasFailure()) GTEST_SKIP() << "no archive back end to test here";
  }
  std::unique_ptr<ArchiveStore> Open() {
    ArchiveOpenResult opened = OpenArchive(location_);
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
  }

  TempFolder folder_;
  std::string location_;
};

TEST_F(ArchiveShareQueueTest, EntriesStatesAndOrderKeptAcrossOpenings) {
  {
    auto store = Open();
    ASSERT_TRUE(store);
    ShareQueue& queue = store->Shares();
    EXPECT_EQ(queue.Enqueue(Frame(2, 2000), kServers).added, 2);
    EXPECT_EQ(queue.Enqueue(Frame(1, 3000), kServers).added, 2);
    EXPECT_EQ(queue.Enqueue(Frame(3, 1000), {kServers.data(), 1}).added, 1);
    EXPECT_EQ(queue.Enqueue(Frame(4, 4000), {kServers.data(), 1}).added, 1);
    EXPECT_EQ(queue.Enqueue(Frame(5, 5000), {kServers.data(), 1}).added, 1);
    EXPECT_EQ(queue.Enqueue(Frame(2, 500), kServers).added, 0) << "the same bytes received again";

    const auto head = queue.NextWaiting(kServers[0]).frame;
    ASSERT_TRUE(head);
    EXPECT_EQ(head->frame.bytes, Frame(3, 1000).bytes);
    EXPECT_EQ(head->frame.received_ms, 1000);
    ASSERT_TRUE(queue.MarkSent(head->id, 6000, {201, "Created"}).ok);
    EXPECT_FALSE(queue.MarkSent(head->id, 6000, {201, ""}).ok) << "sent once";
    const auto second = queue.NextWaiting(kServers[0]).frame;
    ASSERT_TRUE(second);
    EXPECT_EQ(second->frame.azimuth, 210.5);
    EXPECT_EQ(second->frame.elevation, -0.125);
    ASSERT_TRUE(queue.MarkRetry(second->id, 90000, 3, "HTTP 503: Service Unavailable").ok);
  }
  auto store = Open();
  ASSERT_TRUE(store);
  ShareQueue& queue = store->Shares();
  EXPECT_EQ(queue.Enqueue(Frame(3, 7000), kServers).added, 1) << "only for the server that lacks it";
  const auto retried = queue.NextWaiting(kServers[0]).frame;
  ASSERT_TRUE(retried);
  EXPECT_EQ(retried->frame.bytes[0], 2) << "a frame waiting for its retry stays first";
  EXPECT_EQ(retried->attempts, 3);
  EXPECT_EQ(retried->retry_at_ms, 90000);
  EXPECT_EQ(retried->last_failure, "HTTP 503: Service Unavailable") << "a later run tells why it waits";
  ASSERT_TRUE(queue.MarkRefused(retried->id, 8000, {400, "noradID: unknown satellite"}).ok);
  int64_t given_up = 0;
  ASSERT_TRUE(queue.GiveUpReceivedBefore(kServers[0], 3500, given_up).ok);
  EXPECT_EQ(given_up, 1) << "frame 1";

  std::vector<uint8_t> waiting;
  ASSERT_TRUE(queue
                  .ForEachWaiting(kServers[0],
                                  [&](const QueuedFrame& f) {
                                    waiting.push_back(f.frame.bytes[0]);
                                    return true;
                                  })
                  .ok);
  EXPECT_EQ(waiting, (std::vector<uint8_t>{4, 5}));
  EXPECT_EQ(queue.StateOf(Frame(2, 0).bytes, kServers[0]).state, ShareState::kRefused);
  EXPECT_EQ(queue.StateOf(Frame(3, 0).bytes, kServers[0]).state, ShareState::kSent);
  EXPECT_EQ(queue.StateOf(Frame(1, 0).bytes, kServers[0]).state, ShareState::kGivenUp);
  EXPECT_EQ(queue.StateOf(Frame(9, 0).bytes, kServers[0]).state, std::nullopt);

  const ShareCounts a = queue.Counts(kServers[0]).counts;
  EXPECT_EQ(a.waiting, 2);
  EXPECT_EQ(a.sent, 1);
  EXPECT_EQ(a.refused, 1);
  EXPECT_EQ(a.given_up, 1);
  ASSERT_TRUE(a.last_refusal);
  EXPECT_EQ(a.last_refusal->answer.status, 400);
  EXPECT_EQ(a.last_refusal->answer.first_line, "noradID: unknown satellite");
  EXPECT_EQ(a.last_refusal->refused_ms, 8000);
  EXPECT_EQ(a.last_refusal->received_ms, 2000);
  EXPECT_EQ(queue.Counts(kServers[1]).counts.waiting, 3);
  EXPECT_FALSE(queue.Counts(kServers[1]).counts.last_refusal);
  EXPECT_EQ(queue.Counts("https://c.example.org/").counts.waiting, 0);
  std::vector<std::string> servers;
  ASSERT_TRUE(queue.Servers(servers).ok);
  EXPECT_EQ(servers, kServers);
}

// What a wrong age limit gave up goes back to waiting, for that server only, as new and in the order
// of reception; what was sent or refused stays so.
TEST_F(ArchiveShareQueueTest, GivenUpEntriesPutBackToWaiting) {
  auto store = Open();
  ASSERT_TRUE(store);
  ShareQueue& queue = store->Shares();
  for (uint8_t i = 1; i <= 4; ++i) ASSERT_EQ(queue.Enqueue(Frame(i, i * 1000), kServers).added, 2);
  const auto refused = queue.NextWaiting(kServers[0]).frame;
  ASSERT_TRUE(refused);
  ASSERT_TRUE(queue.MarkRefused(refused->id, 5000, {400, "noradID: unknown satellite"}).ok);
  const auto retried = queue.NextWaiting(kServers[0]).frame;
  ASSERT_TRUE(retried);
  ASSERT_TRUE(queue.MarkRetry(retried->id, 90000, 4, "Connection refused").ok);
  int64_t count = 0;
  for (const std::string& server : kServers) ASSERT_TRUE(queue.GiveUpReceivedBefore(server, 3500, count).ok);

  std::vector<uint8_t> given_up;
  ASSERT_TRUE(queue
                  .ForEachGivenUp(kServers[0],
                                  [&](const QueuedFrame& f) {
                                    given_up.push_back(f.frame.bytes[0]);
                                    return true;
                                  })
                  .ok);
  EXPECT_EQ(given_up, (std::vector<uint8_t>{2, 3})) << "frame 1 is refused";
  int64_t put_back = 0;
  ASSERT_TRUE(queue.RetryGivenUp(kServers[0], put_back).ok);
  EXPECT_EQ(put_back, 2);

  const auto head = queue.NextWaiting(kServers[0]).frame;
  ASSERT_TRUE(head);
  EXPECT_EQ(head->frame.bytes[0], 2);
  EXPECT_EQ(head->attempts, 0);
  EXPECT_EQ(head->retry_at_ms, std::nullopt);
  EXPECT_EQ(head->last_failure, "");
  EXPECT_TRUE(queue.Claim(head->id, 11, std::chrono::minutes(1)).claimed);
  const ShareCounts a = queue.Counts(kServers[0]).counts;
  EXPECT_EQ(a.waiting, 3);
  EXPECT_EQ(a.refused, 1);
  EXPECT_EQ(a.given_up, 0);
  EXPECT_EQ(queue.StateOf(Frame(1, 0).bytes, kServers[0]).state, ShareState::kRefused);
  EXPECT_EQ(queue.Counts(kServers[1]).counts.given_up, 3) << "the other server's stay given up";
  ASSERT_TRUE(queue.RetryGivenUp(kServers[0], put_back).ok);
  EXPECT_EQ(put_back, 0);
}

// Two programs on one archive: a frame one of them claimed is the other's only once the claim ends
// (marked, or its lease run out because its sender was killed mid-request).
TEST_F(ArchiveShareQueueTest, ClaimHoldsOffASecondProgram) {
  auto first = Open();
  auto second = Open();
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->Shares().Enqueue(Frame(1, 1000), kServers).added, 2);
  const int64_t id = first->Shares().NextWaiting(kServers[0]).frame->id;
  EXPECT_TRUE(first->Shares().Claim(id, 11, std::chrono::minutes(10)).claimed);
  const ClaimResult held = second->Shares().Claim(id, 22, std::chrono::minutes(10));
  ASSERT_TRUE(held.ok) << held.error;
  EXPECT_FALSE(held.claimed);
  EXPECT_GT(held.held_for, std::chrono::minutes(9));
  ASSERT_TRUE(first->Shares().MarkRetry(id, 2000, 1, "timeout").ok);
  EXPECT_TRUE(second->Shares().Claim(id, 22, milliseconds(50)).claimed) << "a retry ends the claim";
  EXPECT_FALSE(first->Shares().Claim(id, 11, std::chrono::minutes(1)).claimed);
  std::this_thread::sleep_for(milliseconds(80));
  EXPECT_TRUE(first->Shares().Claim(id, 11, std::chrono::minutes(1)).claimed) << "the lease ran out";
  ASSERT_TRUE(first->Shares().MarkSent(id, 3000, {201, ""}).ok);
  const ClaimResult settled = second->Shares().Claim(id, 22, std::chrono::minutes(1));
  EXPECT_TRUE(settled.ok);
  EXPECT_FALSE(settled.claimed);
  EXPECT_EQ(settled.held_for.count(), 0);
  EXPECT_FALSE(second->Shares().MarkSent(id, 4000, {201, ""}).ok) << "sent by the first already";
  EXPECT_FALSE(second->Shares().Claim(987654, 22, std::chrono::minutes(1)).ok);
}

// A mistyped server leaves the queue with all its entries, for good, and the other server keeps its
// own; nothing goes while a second program holds one of its frames.
TEST_F(ArchiveShareQueueTest, ServerDroppedWithAllItsEntries) {
  const std::string& typo = kServers[0];
  {
    auto first = Open();
    auto second = Open();
    ASSERT_TRUE(first && second);
    ShareQueue& queue = first->Shares();
    for (uint8_t i = 1; i <= 4; ++i) ASSERT_EQ(queue.Enqueue(Frame(i, i * 1000), kServers).added, 2);
    ASSERT_TRUE(queue.MarkRefused(queue.NextWaiting(typo).frame->id, 5000, {404, "Not Found"}).ok);
    ASSERT_TRUE(queue.MarkSent(queue.NextWaiting(typo).frame->id, 5000, {201, ""}).ok);
    int64_t given_up = 0;
    ASSERT_TRUE(queue.GiveUpReceivedBefore(typo, 3500, given_up).ok);
    const int64_t held = queue.NextWaiting(typo).frame->id;
    ASSERT_TRUE(queue.Claim(held, 11, std::chrono::minutes(10)).claimed);

    ShareCounts dropped;
    const QueueStatus refused = second->Shares().DropServer(typo, dropped);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("another program is sending"), std::string::npos) << refused.error;
    EXPECT_EQ(queue.Counts(typo).counts.waiting, 1) << "nothing dropped";

    ASSERT_TRUE(queue.MarkRetry(held, 9000, 1, "Could not resolve host").ok);
    const QueueStatus done = second->Shares().DropServer(typo, dropped);
    ASSERT_TRUE(done.ok) << done.error;
    EXPECT_EQ(dropped.waiting, 1);
    EXPECT_EQ(dropped.sent, 1);
    EXPECT_EQ(dropped.refused, 1);
    EXPECT_EQ(dropped.given_up, 1);
    EXPECT_FALSE(queue.MarkSent(held, 9500, {201, ""}).ok) << "the sender's entry is gone";
  }
  auto store = Open();
  ASSERT_TRUE(store);
  ShareQueue& queue = store->Shares();
  std::vector<std::string> servers;
  ASSERT_TRUE(queue.Servers(servers).ok);
  EXPECT_EQ(servers, std::vector<std::string>{kServers[1]});
  const ShareCounts gone = queue.Counts(typo).counts;
  EXPECT_EQ(gone.waiting + gone.sent + gone.refused + gone.given_up, 0);
  EXPECT_FALSE(gone.last_refusal);
  EXPECT_EQ(queue.Counts(kServers[1]).counts.waiting, 4);
  ShareCounts dropped;
  ASSERT_TRUE(queue.DropServer(typo, dropped).ok) << "a server without entries drops nothing";
  EXPECT_EQ(dropped.waiting + dropped.sent + dropped.refused + dropped.given_up, 0);
}

}  // namespace
}  // namespace vorsta
