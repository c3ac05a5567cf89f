/*
 * Helpers shared by the queues and the sender. They add counts numbered by state, word the error
 * of a held server, and turn a received frame into what is shared. A frame is shared only with a
 * reception time in range, and with a direction only when one was received.
 */
#include "share/share_queue.h"

#include <cmath>
#include <iterator>

#include "decode/beacon_format.h"
#include "share/share_settings.h"

namespace vorsta {

namespace {

// 9999-12-31T23:59:59Z: no SiDS time stamp goes beyond it.
constexpr int64_t kLastSecond = 253402300799;

}  // namespace

// Each slot is a pointer to the member for one state, so 2 adds to refused. A negative or too
// large number is ignored.
void AddToCounts(ShareCounts& counts, int64_t state, int64_t count) {
  // In the order of ShareState.
  constexpr int64_t ShareCounts::*kOfState[] = {&ShareCounts::waiting, &ShareCounts::sent,
                                                &ShareCounts::refused, &ShareCounts::given_up};
  if (state >= 0 && state < static_cast<int64_t>(std::size(kOfState))) counts.*kOfState[state] += count;
}

std::string HeldByAnotherSender(const std::string& server) {
  return "another program is sending a frame to " + ShownServerUrl(server) +
         " now; nothing is dropped, try again once it has its answer";
}

// kLastSecond bounds the input, so multiplying by 1000 stays far inside int64_t.
std::optional<int64_t> SharedReceptionMs(std::optional<int64_t> unix_time) {
  if (!unix_time || *unix_time < 0 || *unix_time > kLastSecond) return std::nullopt;
  return *unix_time * 1000;
}

// The direction counts only when it came from a received position and both angles are finite; NaN
// and infinities are refused.
std::optional<AzimuthElevation> KnownDirection(const SatellitePosition& position) {
  if (position.source != PositionSource::kReceived || !std::isfinite(position.az) ||
      !std::isfinite(position.el))
    return std::nullopt;
  return AzimuthElevation{position.az, position.el};
}

std::optional<FrameToShare> FrameForSharing(const ReceivedFrame& frame) {
  const std::optional<int64_t> received_ms = SharedReceptionMs(frame.unix_time);
  if (!received_ms || !IsVorstaBeacon(frame)) return std::nullopt;
  FrameToShare shared;
  shared.bytes.assign(frame.bytes.begin(), frame.bytes.end());
  shared.received_ms = *received_ms;
  if (const auto direction = KnownDirection(frame.position)) {
    shared.azimuth = direction->azimuth;
    shared.elevation = direction->elevation;
  }
  return shared;
}

}  // namespace vorsta
