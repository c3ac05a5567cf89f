// The queue of frames to share: for every frame and each server, one entry in one of four states,
// waiting (with the failed attempts so far, why the last failed and the time of the next), sent (the time and
// the server's answer), refused (the answer's status and first line) or given up (too old). An entry is keyed
// by the frame's bytes and the server URL, so each frame is sent to each server at most once however often it
// is received or imported. The archive keeps this queue across runs; the sender reads and marks it. Every
// call is one transaction at most, may come from any thread, never throws, and says what went wrong as text.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ingest/received_frame.h"
#include "share/sids_form.h"

namespace vorsta {

enum class ShareState { kWaiting, kSent, kRefused, kGivenUp };

// A frame waiting for one server.
struct QueuedFrame {
  int64_t id = 0;  // the entry's key in the queue (frame and server)
  std::string server;
  FrameToShare frame;
  int attempts = 0;                    // failed attempts so far
  std::optional<int64_t> retry_at_ms;  // not to be tried before this UTC time
  std::string last_failure;            // why the last attempt failed; empty before any
};

// What a server answered, kept with a sent or refused entry.
struct ServerAnswer {
  int status = 0;          // the HTTP status
  std::string first_line;  // the first line of the answer, as ServerAnswerLine gives it
};

struct Refusal {
  int64_t refused_ms = 0;   // when the server refused it
  int64_t received_ms = 0;  // the frame's reception time
  ServerAnswer answer;
};

// The entries of one server by state.
struct ShareCounts {
  int64_t waiting = 0;
  int64_t sent = 0;
  int64_t refused = 0;
  int64_t given_up = 0;
  std::optional<Refusal> last_refusal;
};

struct QueueStatus {
  bool ok = true;
  std::string error;
};

struct EnqueueResult {
  bool ok = true;
  std::string error;  // nothing is added when not ok
  int added = 0;      // new entries; an entry the server already has is not added again
};

struct NextFrame {
  bool ok = true;
  std::string error;
  std::optional<QueuedFrame> frame;  // none when nothing waits for the server
};

struct ClaimResult {
  bool ok = true;
  std::string error;
  bool claimed = false;  // the entry is the sender's until the lease runs out or it is marked
  // Not claimed: how much longer another sender's claim runs; zero when the entry no longer waits.
  std::chrono::milliseconds held_for{0};
};

struct StateResult {
  bool ok = true;
  std::string error;
  std::optional<ShareState> state;  // none when the server has no entry for the frame
};

struct CountsResult {
  bool ok = true;
  std::string error;
  ShareCounts counts;
};

class ShareQueue {
 public:
  virtual ~ShareQueue() = default;

  // Adds the frame for each server that does not hold it yet (in whatever state): an entry that
  // exists keeps what it has. All or nothing.
  virtual EnqueueResult Enqueue(const FrameToShare& frame, std::span<const std::string> servers) = 0;

  // The waiting entry of the server received earliest (then enqueued first), whether or not its
  // retry time has come: a server takes its frames in the order of reception.
  virtual NextFrame NextWaiting(const std::string& server) = 0;

  // Claims the waiting entry for the sender `owner` (a number each sender draws for itself) for the
  // lease, so that two programs sharing from one archive never send the same frame at once. The lease
  // outlasts a request: a claim that runs out (its sender killed mid-request) frees the entry. Every
  // mark below ends the claim.
  virtual ClaimResult Claim(int64_t id, int64_t owner, std::chrono::milliseconds lease) = 0;

  // A server answered 2xx: the entry is sent, for good.
  virtual QueueStatus MarkSent(int64_t id, int64_t sent_ms, const ServerAnswer& answer) = 0;
  // The server refused the frame for good (a 4xx other than 408 and 429).
  virtual QueueStatus MarkRefused(int64_t id, int64_t refused_ms, const ServerAnswer& answer) = 0;
  // The attempt failed (why: the network error or the answer, kept for later runs to tell) and the
  // frame waits until retry_ms; attempts counts the failures so far.
  virtual QueueStatus MarkRetry(int64_t id, int64_t retry_ms, int attempts, const std::string& why) = 0;
  // Gives up the server's waiting entries received before cutoff_ms; given_up tells how many.
  virtual QueueStatus GiveUpReceivedBefore(const std::string& server, int64_t cutoff_ms,
                                           int64_t& given_up) = 0;

  // Puts the server's given-up entries back to waiting, as new (no attempts, no retry time): what a
  // wrong age limit gave up goes after all. put_back tells how many. All or nothing.
  virtual QueueStatus RetryGivenUp(const std::string& server, int64_t& put_back) = 0;

  // Removes every entry of the server, whatever its state: a mistyped server leaves the queue and the
  // status. dropped counts what went by state. All or nothing; nothing goes while another sender holds
  // one of the server's frames (the error says so).
  virtual QueueStatus DropServer(const std::string& server, ShareCounts& dropped) = 0;

  // The server's waiting entries in the order NextWaiting takes them; the callback returns false to
  // stop early. What a dry run would send.
  virtual QueueStatus ForEachWaiting(const std::string& server,
                                     const std::function<bool(const QueuedFrame&)>& frame) = 0;
  // The server's given-up entries in the order of reception: what RetryGivenUp would put back.
  virtual QueueStatus ForEachGivenUp(const std::string& server,
                                     const std::function<bool(const QueuedFrame&)>& frame) = 0;
  // The state of the frame's entry for the server: whether enqueueing it would add anything.
  virtual StateResult StateOf(std::span<const uint8_t> bytes, const std::string& server) = 0;

  // The server's entries by state and its latest refusal.
  virtual CountsResult Counts(const std::string& server) = 0;
  // Every server that has entries, sorted.
  virtual QueueStatus Servers(std::vector<std::string>& servers) = 0;
};

// Adds count entries of the state, numbered as ShareState is (0 waiting .. 3 given up), to counts; a
// number beyond those adds nothing.
void AddToCounts(ShareCounts& counts, int64_t state, int64_t count);

// Why DropServer refused: another sender holds one of the server's frames.
std::string HeldByAnotherSender(const std::string& server);

// The frame as it is shared, when it may be: a VORSTA beacon with a reception time (a
// satellite-clock time is none). The satellite's azimuth and elevation go along when a KISS info
// frame gave them.
std::optional<FrameToShare> FrameForSharing(const ReceivedFrame& frame);

// A reception time (UTC seconds) as the milliseconds a frame is shared with; none when there is no
// time or it lies outside the years 1970..9999, which no SiDS time stamp can say.
std::optional<int64_t> SharedReceptionMs(std::optional<int64_t> unix_time);

struct AzimuthElevation {
  double azimuth = 0;
  double elevation = 0;
};
// The satellite's direction when the station knew it: a frame before any KISS info frame has the
// position 0, 0, 0, which is no position.
std::optional<AzimuthElevation> KnownDirection(const SatellitePosition& position);

}  // namespace vorsta
