/*
 * Turns each VORSTA beacon into the next store record, then tells the tap and the observer. When
 * Append yields no slot, the beacon still reaches the tap through scratch_ and counts as dropped.
 */
#include "decode/beacon_sink.h"

#include "decode/beacon_format.h"

namespace vorsta {

bool BeaconSink::Takes(const ReceivedFrame& frame) const { return IsVorstaBeacon(frame); }

FrameVerdict BeaconSink::OnFrame(const ReceivedFrame& frame) {
  if (!IsVorstaBeacon(frame)) return FrameVerdict::kNotBeacon;
  TelemetryRecord* record = store_.Append();
  if (record == nullptr) {
    if (tap_) {
      // The beacon is decoded only when a tap exists.
      DecodeVorstaBeacon(frame, scratch_);
      tap_(frame, scratch_);
    }
    if (observer_ != nullptr) observer_->OnBeaconDropped(store_.DroppedCount());
    return FrameVerdict::kDropped;
  }
  DecodeVorstaBeacon(frame, *record);
  if (tap_) tap_(frame, *record);
  if (observer_ != nullptr) observer_->OnBeaconKept(store_.RecordCount());
  return FrameVerdict::kKept;
}

}  // namespace vorsta
