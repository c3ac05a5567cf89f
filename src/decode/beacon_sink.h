// The sink of a load or a live session: every VORSTA beacon among the frames it is handed becomes
// the next record of the store; the observer (may be null) hears of each record kept or dropped.
#pragma once

#include <functional>
#include <utility>

#include "decode/record_store.h"
#include "ingest/read_summary.h"
#include "ingest/received_frame.h"

namespace vorsta {

class BeaconSink : public FrameSink {
 public:
  explicit BeaconSink(RecordStore& store, ReadObserver* observer = nullptr)
      : store_(store), observer_(observer) {}

  FrameVerdict OnFrame(const ReceivedFrame& frame) override;
  bool Takes(const ReceivedFrame& frame) const override;

  // Hears of every beacon decoded, kept in the store or dropped because the store is full: the
  // archive, which has no such limit, keeps them all.
  using BeaconTap = std::function<void(const ReceivedFrame&, const TelemetryRecord&)>;
  void SetTap(BeaconTap tap) { tap_ = std::move(tap); }

 private:
  RecordStore& store_;
  ReadObserver* observer_;
  BeaconTap tap_;
  TelemetryRecord scratch_;  // a beacon the full store cannot take, for the tap
};

}  // namespace vorsta
