// What a live KISS session tells the window or the command line: the state of the TNC connection and
// a log that could not be written, beside the progress and counts every reading reports (bytes
// received as OnProgress(total, 0), beacons kept or dropped). Called on the thread that drives the
// client, between two steps of it; every method may be left as it is.
#pragma once

#include <string>

#include "ingest/read_summary.h"

namespace vorsta {

class LiveObserver : public ReadObserver {
 public:
  // endpoint: "host:port" as given; address: the address actually reached.
  virtual void OnConnecting(const std::string& /*endpoint*/) {}
  virtual void OnConnected(const std::string& /*address*/) {}
  // A connection attempt failed or the connection ended; the reason is a sentence for the user.
  virtual void OnDisconnected(const std::string& /*reason*/) {}
  // The next attempt starts after this many seconds (rounded up).
  virtual void OnRetryIn(int /*seconds*/) {}
  // The log could not be written; recording has stopped, decoding goes on.
  virtual void OnRecordingFailed(const std::string& /*message*/) {}
};

}  // namespace vorsta
