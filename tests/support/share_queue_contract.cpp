// What every share queue must do: one entry a frame and server whatever is enqueued again, the order of
// reception, the four states with their answers and why a frame waits, kept across openings; claims
// that hold off a second sender until marked or run out; given-up entries put back; a server dropped.
#include "share_queue_contract.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace vorsta {

// A null place from make() fails the test if make() recorded a failure, and skips it otherwise.
void ShareQueueContract::SetUp() {
  place_ = GetParam().make();
  if (place_) return;
  if (HasFailure()) FAIL() << GetParam().name << ": no queue to test";
  GTEST_SKIP() << GetParam().name << ": this queue cannot run here";
}

// gtest messages show the kind by its name.
void PrintTo(const ShareQueueKind& kind, std::ostream* out) { *out << kind.name; }

// Each instantiated test is named after its kind.
std::string ShareQueueKindName(const testing::TestParamInfo<ShareQueueKind>& info) { return info.param.name; }

namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;

// kFirstServer is a span over the first server only, for frames queued to it alone.
const std::vector<std::string> kServers = {"https://a.example.org/sids", "https://b.example.org/sids"};
const std::span<const std::string> kFirstServer{kServers.data(), 1};
// No entry has this id: a test makes a few entries, numbered from 1.
constexpr int64_t kUnknownId = 987654;

// Frames told apart by their first byte; the even ones carry the satellite's direction from a KISS
// info frame.
FrameToShare Frame(uint8_t first_byte, int64_t received_ms) {
  // The bytes depend only on first_byte, so two calls with the same first byte make the same frame
  // whatever their reception times; odd frames leave azimuth and elevation empty.
  FrameToShare frame{{first_byte, 0x03, 0xF0, 0x00}, received_ms, {}, {}};
  if (first_byte % 2 == 0) {
    frame.azimuth = 210.5;
    frame.elevation = -0.125;
  }
  return frame;
}

// The frames a walk over the queue visits, stopping after `limit`.
using Walk = QueueStatus (ShareQueue::*)(const std::string&, const std::function<bool(const QueuedFrame&)>&);
// Once limit frames are held, the callback returns false and stops the walk, so limit 1 collects
// exactly one frame.
std::vector<QueuedFrame> Visited(ShareQueue& queue, Walk walk, const std::string& server,
                                 size_t limit = SIZE_MAX) {
  std::vector<QueuedFrame> frames;
  const QueueStatus status = (queue.*walk)(server, [&](const QueuedFrame& f) {
    frames.push_back(f);
    return frames.size() < limit;
  });
  // A failed walk fails the test but still returns the frames seen.
  EXPECT_TRUE(status.ok) << status.error;
  return frames;
}

std::vector<uint8_t> Firsts(const std::vector<QueuedFrame>& frames) {
  std::vector<uint8_t> firsts;
  for (const QueuedFrame& f : frames) firsts.push_back(f.frame.bytes[0]);
  return firsts;
}

std::vector<std::string> ServersOf(ShareQueue& queue) {
  std::vector<std::string> servers;
  const QueueStatus status = queue.Servers(servers);
  EXPECT_TRUE(status.ok) << status.error;
  return servers;
}

// Frames 2 and 1 for both servers, then frame 3 received earliest for the first only, then frame 2
// received again.
void EnqueueOutOfOrder(ShareQueue& queue) {
  // Each frame enqueued for both servers adds two entries.
  EXPECT_EQ(queue.Enqueue(Frame(2, 2000), kServers).added, 2);
  EXPECT_EQ(queue.Enqueue(Frame(1, 3000), kServers).added, 2);
  EXPECT_EQ(queue.Enqueue(Frame(3, 1000), kFirstServer).added, 1);
  // Even with an earlier reception time (500), the duplicate adds nothing and the stored time
  // stays 2000.
  EXPECT_EQ(queue.Enqueue(Frame(2, 500), kServers).added, 0) << "the same bytes received again";
}

int64_t Total(const ShareCounts& counts) {
  return counts.waiting + counts.sent + counts.refused + counts.given_up;
}

TEST_P(ShareQueueContract, OneEntryPerFrameAndServerInReceptionOrder) {
  ShareQueue* opened = Open();
  ASSERT_TRUE(opened);
  ShareQueue& queue = *opened;
  EnqueueOutOfOrder(queue);

  std::vector<uint8_t> order;
  std::vector<int64_t> received;
  std::optional<int64_t> first_id;
  // At most ten rounds, so a queue that keeps returning a frame cannot loop forever; marking each
  // frame sent moves NextWaiting on.
  for (int i = 0; i < 10; ++i) {
    const auto next = queue.NextWaiting(kServers[0]).frame;
    if (!next) break;
    if (!first_id) first_id = next->id;
    order.push_back(next->frame.bytes[0]);
    received.push_back(next->frame.received_ms);
    EXPECT_EQ(next->server, kServers[0]);
    // Comparing with a fresh Frame of the same first byte checks that the stored bytes are
    // unchanged.
    EXPECT_EQ(next->frame.bytes, Frame(next->frame.bytes[0], 0).bytes);
    ASSERT_TRUE(queue.MarkSent(next->id, 5000, {201, "Created"}).ok);
  }
  // Reception times 1000, 2000 and 3000 give frames 3, 2, 1, not the order of enqueueing.
  EXPECT_EQ(order, (std::vector<uint8_t>{3, 2, 1}));
  EXPECT_EQ(received, (std::vector<int64_t>{1000, 2000, 3000})) << "the first reception is kept";
  ASSERT_TRUE(first_id);
  EXPECT_FALSE(queue.MarkSent(*first_id, 6000, {201, ""}).ok) << "a sent entry is not sent again";
  EXPECT_EQ(queue.Enqueue(Frame(2, 9000), kServers).added, 0) << "a sent frame is not queued again";

  const ShareCounts a = queue.Counts(kServers[0]).counts;
  const ShareCounts b = queue.Counts(kServers[1]).counts;
  EXPECT_EQ(a.sent, 3);
  EXPECT_EQ(a.waiting, 0);
  // The second server got frames 2 and 1 only, and nothing was sent to it.
  EXPECT_EQ(b.waiting, 2);
  EXPECT_EQ(ServersOf(queue), kServers);
}

TEST_P(ShareQueueContract, StatesAnswersAndWhyKeptAcrossOpenings) {
  {
    ShareQueue* opened = Open();
    ASSERT_TRUE(opened);
    ShareQueue& queue = *opened;
    EnqueueOutOfOrder(queue);
    // Frames 4 and 5 go to the first server only, so they follow frames 3, 2 and 1 there.
    EXPECT_EQ(queue.Enqueue(Frame(4, 4000), kFirstServer).added, 1);
    EXPECT_EQ(queue.Enqueue(Frame(5, 5000), kFirstServer).added, 1);

    const auto head = queue.NextWaiting(kServers[0]).frame;
    ASSERT_TRUE(head);
    EXPECT_EQ(head->frame.bytes, Frame(3, 1000).bytes);
    EXPECT_EQ(head->frame.received_ms, 1000);
    EXPECT_EQ(head->attempts, 0);
    EXPECT_EQ(head->retry_at_ms, std::nullopt);
    EXPECT_EQ(head->last_failure, "") << "no attempt failed yet";
    ASSERT_TRUE(queue.MarkSent(head->id, 6000, {201, "Created"}).ok);
    EXPECT_FALSE(queue.MarkSent(head->id, 6000, {201, ""}).ok) << "sent once";
    const auto second = queue.NextWaiting(kServers[0]).frame;
    ASSERT_TRUE(second);
    EXPECT_EQ(second->frame.azimuth, 210.5);
    EXPECT_EQ(second->frame.elevation, -0.125);
    // Frame 2 is to be retried at 90000 after three attempts, with the reason stored.
    ASSERT_TRUE(queue.MarkRetry(second->id, 90000, 3, "HTTP 503: Service Unavailable").ok);
  }
  CloseAll();
  ShareQueue* opened = Open();
  ASSERT_TRUE(opened);
  ShareQueue& queue = *opened;
  // Frame 3 is already sent to the first server but has no entry for the second, so exactly one
  // entry is added.
  EXPECT_EQ(queue.Enqueue(Frame(3, 7000), kServers).added, 1) << "only for the server that lacks it";
  const auto retried = queue.NextWaiting(kServers[0]).frame;
  ASSERT_TRUE(retried);
  // A retry time of 90000 does not move frame 2 behind later frames: reception order still puts it
  // first.
  EXPECT_EQ(retried->frame.bytes[0], 2) << "a frame waiting for its retry stays first";
  EXPECT_EQ(retried->attempts, 3);
  EXPECT_EQ(retried->retry_at_ms, 90000);
  EXPECT_EQ(retried->last_failure, "HTTP 503: Service Unavailable") << "a later run tells why it waits";
  ASSERT_TRUE(queue.MarkRefused(retried->id, 8000, {400, "noradID: unknown satellite"}).ok);
  EXPECT_FALSE(queue.MarkRetry(retried->id, 9000, 4, "timeout").ok) << "a refusal is final";
  EXPECT_FALSE(queue.MarkSent(kUnknownId, 9000, {201, ""}).ok);
  int64_t given_up = 0;
  // With cut-off 3500, frame 1 (3000) is the only waiting entry received earlier; frame 2 is
  // refused and frame 3 sent.
  ASSERT_TRUE(queue.GiveUpReceivedBefore(kServers[0], 3500, given_up).ok);
  EXPECT_EQ(given_up, 1) << "frame 1; frames 2 and 3, older, are refused and sent already";
  const auto head = queue.NextWaiting(kServers[0]).frame;
  ASSERT_TRUE(head);
  EXPECT_EQ(head->frame.bytes[0], 4);

  // After giving up, frames 4 and 5 are all that wait, still in reception order.
  EXPECT_EQ(Firsts(Visited(queue, &ShareQueue::ForEachWaiting, kServers[0])), (std::vector<uint8_t>{4, 5}));
  EXPECT_EQ(Visited(queue, &ShareQueue::ForEachWaiting, kServers[0], 1).size(), 1u)
      << "the walk stops when told";
  EXPECT_EQ(queue.StateOf(Frame(2, 0).bytes, kServers[0]).state, ShareState::kRefused);
  EXPECT_EQ(queue.StateOf(Frame(3, 0).bytes, kServers[0]).state, ShareState::kSent);
  EXPECT_EQ(queue.StateOf(Frame(1, 0).bytes, kServers[0]).state, ShareState::kGivenUp);
  EXPECT_EQ(queue.StateOf(Frame(4, 0).bytes, kServers[0]).state, ShareState::kWaiting);
  EXPECT_EQ(queue.StateOf(Frame(4, 0).bytes, kServers[1]).state, std::nullopt) << "never queued for it";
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
  // The refusal keeps the refused frame's reception time (frame 2, 2000) beside the refusal time
  // 8000.
  EXPECT_EQ(a.last_refusal->received_ms, 2000);
  // The second server holds frames 2 and 1 from before, plus frame 3 added after reopening.
  EXPECT_EQ(queue.Counts(kServers[1]).counts.waiting, 3);
  EXPECT_FALSE(queue.Counts(kServers[1]).counts.last_refusal);
  // A server never queued to counts zero in every state.
  EXPECT_EQ(Total(queue.Counts("https://c.example.org/").counts), 0);
  EXPECT_EQ(ServersOf(queue), kServers);
}

// What a wrong age limit gave up goes back to waiting, for that server only, as new (the same entry)
// and in the order of reception; what was sent or refused stays so.
TEST_P(ShareQueueContract, GivenUpEntriesPutBackToWaiting) {
  ShareQueue* opened = Open();
  ASSERT_TRUE(opened);
  ShareQueue& queue = *opened;
  // Frames 1 to 4, received at 1000 to 4000, for both servers.
  for (uint8_t i = 1; i <= 4; ++i) ASSERT_EQ(queue.Enqueue(Frame(i, i * 1000), kServers).added, 2);
  const auto refused = queue.NextWaiting(kServers[0]).frame;
  ASSERT_TRUE(refused);
  ASSERT_TRUE(queue.MarkRefused(refused->id, 5000, {400, "noradID: unknown satellite"}).ok);
  const auto retried = queue.NextWaiting(kServers[0]).frame;
  ASSERT_TRUE(retried);
  // Frame 1 is refused and frame 2 is waiting for a retry after four attempts.
  ASSERT_TRUE(queue.MarkRetry(retried->id, 90000, 4, "Connection refused").ok);
  int64_t count = 0;
  // Cut-off 3500 gives up frames 2 and 3 for the first server (frame 1 is refused) and frames 1, 2
  // and 3 for the second.
  for (const std::string& server : kServers) ASSERT_TRUE(queue.GiveUpReceivedBefore(server, 3500, count).ok);

  const std::vector<QueuedFrame> given_up = Visited(queue, &ShareQueue::ForEachGivenUp, kServers[0]);
  EXPECT_EQ(Firsts(given_up), (std::vector<uint8_t>{2, 3})) << "frame 1 is refused";
  ASSERT_EQ(given_up.size(), 2u);
  EXPECT_EQ(given_up[1].frame.received_ms, 3000);
  EXPECT_EQ(Visited(queue, &ShareQueue::ForEachGivenUp, kServers[0], 1).size(), 1u)
      << "the walk stops when told";
  int64_t put_back = 0;
  ASSERT_TRUE(queue.RetryGivenUp(kServers[0], put_back).ok);
  EXPECT_EQ(put_back, 2);

  const auto head = queue.NextWaiting(kServers[0]).frame;
  ASSERT_TRUE(head);
  EXPECT_EQ(head->frame.bytes[0], 2);
  // Frame 2 comes back as the same entry, with its attempts, retry time and failure cleared.
  EXPECT_EQ(head->id, retried->id);
  EXPECT_EQ(head->attempts, 0);
  EXPECT_EQ(head->retry_at_ms, std::nullopt);
  EXPECT_EQ(head->last_failure, "");
  // A put-back entry can be claimed like a new one.
  EXPECT_TRUE(queue.Claim(head->id, 11, minutes(1)).claimed);
  const ShareCounts a = queue.Counts(kServers[0]).counts;
  // Frames 2, 3 and 4 wait; the claim does not take frame 2 out of the count.
  EXPECT_EQ(a.waiting, 3);
  EXPECT_EQ(a.refused, 1);
  EXPECT_EQ(a.given_up, 0);
  EXPECT_EQ(queue.StateOf(Frame(1, 0).bytes, kServers[0]).state, ShareState::kRefused);
  EXPECT_EQ(queue.Counts(kServers[1]).counts.given_up, 3) << "the other server's stay given up";
  // A second put-back finds nothing left to put back.
  ASSERT_TRUE(queue.RetryGivenUp(kServers[0], put_back).ok);
  EXPECT_EQ(put_back, 0);
  EXPECT_TRUE(queue.MarkSent(head->id, 70000, {201, ""}).ok);
}

// Two senders on one queue (two programs on one archive): a frame one of them claimed is the other's
// only once the claim ends, marked or its lease run out (its sender killed mid-request).
TEST_P(ShareQueueContract, ClaimHoldsOffASecondSender) {
  // Two openings of one place stand for two programs on one archive.
  ShareQueue* first = Open();
  ShareQueue* second = Open();
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->Enqueue(Frame(1, 1000), kServers).added, 2);
  const int64_t id = first->NextWaiting(kServers[0]).frame->id;
  EXPECT_TRUE(first->Claim(id, 11, minutes(10)).claimed);
  EXPECT_TRUE(first->Claim(id, 11, minutes(10)).claimed) << "its owner renews it";
  const ClaimResult held = second->Claim(id, 22, minutes(10));
  ASSERT_TRUE(held.ok) << held.error;
  EXPECT_FALSE(held.claimed);
  // held_for tells what is left of the other's lease, here more than nine of its ten minutes.
  EXPECT_GT(held.held_for, minutes(9));
  // Marking the entry ends the first sender's claim.
  ASSERT_TRUE(first->MarkRetry(id, 2000, 1, "timeout").ok);

  // Long enough for the next claim to see it held on a loaded machine; the wait below ends with it.
  const milliseconds short_lease(500);
  EXPECT_TRUE(second->Claim(id, 22, short_lease).claimed) << "a retry ends the claim";
  const ClaimResult still_held = first->Claim(id, 11, minutes(1));
  EXPECT_FALSE(still_held.claimed);
  // The first sender now sees the second's 500 ms lease, so at most that long remains.
  EXPECT_LE(still_held.held_for, short_lease);
  bool freed = false;
  // Polls every 10 ms, up to ten seconds, for the 500 ms lease to lapse.
  for (int i = 0; i < 1000 && !freed; ++i) {
    freed = first->Claim(id, 11, minutes(1)).claimed;
    if (!freed) std::this_thread::sleep_for(milliseconds(10));
  }
  EXPECT_TRUE(freed) << "the lease ran out";
  ASSERT_TRUE(first->MarkSent(id, 3000, {201, ""}).ok);
  // A sent entry cannot be claimed, yet the call succeeds with nothing held.
  const ClaimResult settled = second->Claim(id, 22, minutes(1));
  EXPECT_TRUE(settled.ok);
  EXPECT_FALSE(settled.claimed);
  EXPECT_EQ(settled.held_for.count(), 0);
  EXPECT_FALSE(second->MarkSent(id, 4000, {201, ""}).ok) << "sent by the first already";
  // Claiming an unknown id is an error, not merely "not claimed".
  EXPECT_FALSE(second->Claim(kUnknownId, 22, minutes(1)).ok);
}

// A mistyped server leaves the queue with all its entries, for good, and may be queued anew; the other
// server keeps its own. Nothing goes while a second sender holds one of its frames.
TEST_P(ShareQueueContract, ServerDroppedWithAllItsEntries) {
  const std::string& typo = kServers[0];
  {
    ShareQueue* first = Open();
    ShareQueue* second = Open();
    ASSERT_TRUE(first && second);
    ShareQueue& queue = *first;
    for (uint8_t i = 1; i <= 4; ++i) ASSERT_EQ(queue.Enqueue(Frame(i, i * 1000), kServers).added, 2);
    // For the dropped server, frame 1 is refused with 404 and frame 2 sent; frame 3 (3000) is then
    // given up and frame 4 left waiting and claimed.
    ASSERT_TRUE(queue.MarkRefused(queue.NextWaiting(typo).frame->id, 5000, {404, "Not Found"}).ok);
    ASSERT_TRUE(queue.MarkSent(queue.NextWaiting(typo).frame->id, 5000, {201, ""}).ok);
    int64_t given_up = 0;
    ASSERT_TRUE(queue.GiveUpReceivedBefore(typo, 3500, given_up).ok);
    EXPECT_EQ(given_up, 1);
    const int64_t held = queue.NextWaiting(typo).frame->id;
    ASSERT_TRUE(queue.Claim(held, 11, minutes(10)).claimed);

    ShareCounts dropped;
    // The second opening's drop fails while the first holds its claim on frame 4.
    const QueueStatus refused = second->DropServer(typo, dropped);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("another program is sending"), std::string::npos) << refused.error;
    EXPECT_EQ(queue.Counts(typo).counts.waiting, 1) << "nothing dropped";

    // The retry ends the claim, so the drop now goes through, reporting one entry in each state.
    ASSERT_TRUE(queue.MarkRetry(held, 9000, 1, "Could not resolve host").ok);
    const QueueStatus done = second->DropServer(typo, dropped);
    ASSERT_TRUE(done.ok) << done.error;
    EXPECT_EQ(dropped.waiting, 1);
    EXPECT_EQ(dropped.sent, 1);
    EXPECT_EQ(dropped.refused, 1);
    EXPECT_EQ(dropped.given_up, 1);
    // The dropped entries' ids are gone for the opening that had claimed one.
    EXPECT_FALSE(queue.MarkSent(held, 9500, {201, ""}).ok) << "the sender's entry is gone";
    EXPECT_FALSE(queue.Claim(held, 11, minutes(1)).ok);
    EXPECT_EQ(queue.NextWaiting(typo).frame, std::nullopt);
  }
  CloseAll();
  ShareQueue* opened = Open();
  ASSERT_TRUE(opened);
  ShareQueue& queue = *opened;
  // After reopening, only the second server is listed.
  EXPECT_EQ(ServersOf(queue), std::vector<std::string>{kServers[1]});
  const ShareCounts gone = queue.Counts(typo).counts;
  EXPECT_EQ(Total(gone), 0);
  EXPECT_FALSE(gone.last_refusal);
  EXPECT_EQ(queue.Counts(kServers[1]).counts.waiting, 4);
  ShareCounts dropped;
  ASSERT_TRUE(queue.DropServer(typo, dropped).ok) << "a server without entries drops nothing";
  EXPECT_EQ(Total(dropped), 0);

  // Frame 1 is still queued for the second server, so only the dropped server gets a new entry,
  // with a fresh history.
  EXPECT_EQ(queue.Enqueue(Frame(1, 1000), kServers).added, 1) << "queued anew for the dropped server";
  const auto anew = queue.NextWaiting(typo).frame;
  ASSERT_TRUE(anew);
  EXPECT_EQ(anew->attempts, 0);
  EXPECT_EQ(anew->last_failure, "");
}

}  // namespace
}  // namespace vorsta
