// The rows of the RF chart, so the window only draws them: every continuum row (complete pass) or
// the level at each beacon's reception time, lifted by an offset of 0..100 (clamped into that range).
// A beacon time without a continuum row gets NaN: the chart leaves a gap there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "decode/record_store.h"
#include "ingest/continuum_store.h"

namespace vorsta {

enum class RfChartMode { kCompletePass, kBeaconTimes };

inline constexpr const char* kRfSeriesName = "RF";
inline constexpr int kRfOffsetMin = 0;
inline constexpr int kRfOffsetMax = 100;

struct RfChartData {
  std::vector<double> values;  // offset + level; NaN: no level at this beacon time
  // hh:nn (complete pass) or hh:nn:ss (beacon times) one per row; the row numbers when `times` is empty.
  std::vector<std::string> labels;
  std::optional<int> label_spacing;  // a label and tick on every k-th row; none: automatic spacing
  // The UTC seconds of each row, in the rows' order, when every row has a time: the chart then stands
  // the rows at their times. Empty otherwise: the chart counts the rows.
  std::vector<double> times;
};

// Complete pass: one row per store row. Beacon times: one row per valid record, valued by the first
// store row whose first 19 characters equal the first 19 of the record's time text.
RfChartData BuildRfChartData(const ContinuumStore& store, const RecordStore& records, RfChartMode mode,
                             int offset);

}  // namespace vorsta
