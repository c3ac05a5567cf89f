// The state of a live session with a TNC: the state of the connection, the beacons decoded (and dropped
// once the store is full), and the KISS log being recorded, for example
// "connected to 127.0.0.1:8001 - 12 beacons - log /home/dl0vrs/vorsta_live_20240610_101500.kss".
#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace vorsta {

enum class TncPhase { kConnecting, kConnected, kWaitingToRetry, kDisconnected };

struct TncStatus {
  TncPhase phase = TncPhase::kConnecting;
  std::string endpoint;  // "host:port" as chosen
  std::string address;   // the address reached, while connected
  // Why the last attempt failed or the connection ended, and whether a connection stood then.
  std::string reason;
  bool connection_lost = false;
  int retry_seconds = 0;
  int beacons = 0;
  int64_t dropped = 0;
  std::string log_path;
  std::string log_error;  // empty while the log is written
};

QString TncStatusText(const TncStatus& status);

}  // namespace vorsta
