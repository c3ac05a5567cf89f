// What a live KISS session tells the window or the command line: the state of the TNC connection,
// the bytes and beacons received, and a log that could not be written. Called on the thread that
// drives the client, between two steps of it; every method may be left as it is.
#pragma once

#include <cstdint>
#include <string>

namespace vorsta {

class LiveObserver {
 public:
  virtual ~LiveObserver() = default;
  // endpoint: "host:port" as given; address: the address actually reached.
  virtual void OnConnecting(const std::string& /*endpoint*/) {}
  virtual void OnConnected(const std::string& /*address*/) {}
  // A connection attempt failed or the connection ended; the reason is a sentence for the user.
  virtual void OnDisconnected(const std::string& /*reason*/) {}
  // The next attempt starts after this many seconds (rounded up).
  virtual void OnRetryIn(int /*seconds*/) {}
  // total: every byte received in this session, over all its connections.
  virtual void OnBytesReceived(int64_t /*total*/) {}
  // A beacon was decoded into record record_number (1-based) of the store.
  virtual void OnBeaconDecoded(int /*record_number*/) {}
  // A beacon arrived while the store was full: not stored; dropped_count counts those of the session.
  virtual void OnBeaconDropped(int /*dropped_count*/) {}
  // The log could not be written; recording has stopped, decoding goes on.
  virtual void OnRecordingFailed(const std::string& /*message*/) {}
};

}  // namespace vorsta
