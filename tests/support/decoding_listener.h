// A read listener that decodes every beacon into the session, as a load does, and keeps the frame
// ends and the progress reports it was given.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "decode/beacon_decoder.h"
#include "decode/session.h"
#include "ingest/read_listener.h"

namespace vorsta {

class DecodingListener : public ReadListener {
 public:
  explicit DecodingListener(Session& session) : session_(session) {}
  bool OnBeacon(const IngestState& state, int frame_end) override {
    EXPECT_EQ(&state, &session_.ingest);
    frame_ends.push_back(frame_end);
    return DecodeBeacon(session_, frame_end);
  }
  void OnProgress(int64_t bytes_done, int64_t bytes_total) override {
    progress.emplace_back(bytes_done, bytes_total);
  }

  std::vector<int> frame_ends;
  std::vector<std::pair<int64_t, int64_t>> progress;

 private:
  Session& session_;
};

}  // namespace vorsta
