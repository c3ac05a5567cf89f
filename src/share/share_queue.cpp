#include "share/share_queue.h"

#include <cmath>

#include "decode/beacon_format.h"

namespace vorsta {

namespace {

// 9999-12-31T23:59:59Z: no SiDS time stamp goes beyond it.
constexpr int64_t kLastSecond = 253402300799;

}  // namespace

std::optional<FrameToShare> FrameForSharing(const ReceivedFrame& frame) {
  if (!frame.unix_time || *frame.unix_time < 0 || *frame.unix_time > kLastSecond || !IsVorstaBeacon(frame)) {
    return std::nullopt;
  }
  FrameToShare shared;
  shared.bytes.assign(frame.bytes.begin(), frame.bytes.end());
  shared.received_ms = *frame.unix_time * 1000;
  const SatellitePosition& position = frame.position;
  const bool known = position.az != 0 || position.el != 0 || position.illum != 0;
  if (known && std::isfinite(position.az) && std::isfinite(position.el)) {
    shared.azimuth = position.az;
    shared.elevation = position.el;
  }
  return shared;
}

}  // namespace vorsta
