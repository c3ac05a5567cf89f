// vorsta-decode --kiss-tcp ... --share: every beacon frame of a live session with a reception time is
// queued in the archive for the SiDS servers of the user's share settings and sent as it comes by a
// sender on a thread of its own, with a connection to the archive of its own. At the end of the session
// what still waits is sent for a bounded time; what is left waits in the archive for a later session or
// 'vorsta-archive share'. Nothing is sent unless sharing is switched on and set up.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "decode/beacon_sink.h"
#include "share/share_clock.h"
#include "share/share_sender.h"

namespace vorsta {

// How long the end of a session waits for the frames still waiting to be sent.
inline constexpr std::chrono::seconds kLiveShareDrainTime{10};

// What the settings lack for sharing, as one message for the user naming everything that is missing;
// empty when they allow sharing.
std::string LiveShareProblem(const ShareSettings& settings);

class LiveSharing {
 public:
  // location: the archive that keeps the queue ("" the default one); settings_path: the user's
  // settings file with the [share] group. Nothing is opened yet.
  LiveSharing(std::string location, std::string settings_path, std::ostream& err);
  ~LiveSharing();
  LiveSharing(const LiveSharing&) = delete;
  LiveSharing& operator=(const LiveSharing&) = delete;

  // Reads the settings, opens the archive and starts sending; why it cannot (then nothing is ever
  // queued or sent), empty when it started.
  std::string Start();
  // Passes every beacon on to `inner` (may be empty) and collects its frame for sharing when it may be
  // shared. The tap runs on the thread that calls Queue().
  BeaconSink::BeaconTap Tap(BeaconSink::BeaconTap inner);
  // Queues what the tap collected and tells what the sender had to say since. Frames that could not be
  // queued wait for the next call.
  void Queue();
  // Queues the rest, lets the sender send what waits for at most `at_most` (`interrupted`, asked every
  // 100 ms, ends that early), then stops it and tells per server what this session sent, what waits and
  // what was refused. False when frames could not be queued (they are named as lost).
  bool Finish(std::chrono::milliseconds at_most, const std::function<bool()>& interrupted = {});

 private:
  class Observer;

  void TellSenderNews();

  std::string location_;
  std::string settings_path_;
  std::ostream& err_;
  ShareSettings settings_;
  std::unique_ptr<ArchiveStore> store_;
  SystemShareClock clock_;
  std::unique_ptr<Observer> observer_;
  std::unique_ptr<ShareSender> sender_;
  std::vector<FrameToShare> collected_;
  int64_t dropped_ = 0;
  int64_t dropped_told_ = 0;
  std::string queue_error_;  // the last queueing failed for this reason; empty while queueing goes well
};

}  // namespace vorsta
