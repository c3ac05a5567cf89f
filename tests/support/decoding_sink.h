// A frame sink that decodes every beacon into its own record store, as a load does, and keeps the
// frame end (last frame index, FrameBuffer numbering) of each beacon and the frames it was handed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decode/beacon_sink.h"
#include "decode/record_store.h"

namespace vorsta {

class DecodingSink : public FrameSink {
 public:
  FrameVerdict OnFrame(const ReceivedFrame& frame) override {
    frames.emplace_back(frame.bytes.begin(), frame.bytes.end());
    time_texts.emplace_back(frame.time_text);
    const FrameVerdict verdict = sink_.OnFrame(frame);
    if (verdict != FrameVerdict::kNotBeacon) frame_ends.push_back(static_cast<int>(frame.bytes.size()) + 1);
    return verdict;
  }
  bool Takes(const ReceivedFrame& frame) const override { return sink_.Takes(frame); }

  RecordStore store;
  std::vector<int> frame_ends;
  std::vector<std::vector<uint8_t>> frames;  // every frame handed over, beacon or not
  std::vector<std::string> time_texts;       // the time text of each of them

 private:
  BeaconSink sink_{store};
};

// Progress reports as a reader gives them.
class ProgressLog : public ReadObserver {
 public:
  void OnProgress(int64_t bytes_done, int64_t bytes_total) override {
    progress.emplace_back(bytes_done, bytes_total);
  }
  std::vector<std::pair<int64_t, int64_t>> progress;
};

}  // namespace vorsta
