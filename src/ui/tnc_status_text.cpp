#include "ui/tnc_status_text.h"

#include "decode/record_store.h"
#include "export/value_text.h"

namespace vorsta {

std::string TncStatusText(const TncStatus& status) {
  std::string text;
  switch (status.phase) {
    case TncPhase::kConnecting:
      text = "connecting to " + status.endpoint;
      break;
    case TncPhase::kConnected:
      text = "connected to " + (status.address.empty() ? status.endpoint : status.address);
      break;
    case TncPhase::kWaitingToRetry:
      text = (status.connection_lost ? "connection lost: " : "no connection: ") + status.reason +
             "; retry in " + FormatWhole(status.retry_seconds) + " s";
      break;
    case TncPhase::kDisconnected:
      text = "disconnected from " + status.endpoint;
      break;
  }
  text += " - " + FormatWhole(status.beacons) + (status.beacons == 1 ? " beacon" : " beacons");
  if (status.dropped > 0) {
    text += ", " + std::to_string(status.dropped) + " dropped (the window holds at most " +
            FormatWhole(RecordStore::kCapacity) + " records)";
  }
  if (status.log_error.empty()) {
    text += " - log " + status.log_path;
  } else {
    text += " - " + status.log_error + "; recording stopped";
  }
  return text;
}

}  // namespace vorsta
