// The rows of the history and magnetometer group charts, taken from the valid records: one row per
// record 1..RecordCount, a value per series (NaN where a channel is missing) and a label per row.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decode/record_store.h"

namespace vorsta {

// Row-label spacing of the charts: with more than 100 rows only every k-th row is labelled,
// k = rows / 50 rounded half to even, so that about fifty labels remain.
// k for the history and group charts; none (keep the spacing as it was) for 100 rows or fewer.
std::optional<int> HistoryLabelSpacing(int row_count);

// k for the complete-pass RF chart: rows / 50 rounded half to even, at least 1.
int RfLabelSpacing(int row_count);

// The time of day hh:nn:ss of a "YYYY-MM-DD hh:nn:ss UTC" time text: characters 12..19, fewer or
// none when the text is shorter.
std::string RowTimeLabel(std::string_view time_text);

// The labels of rows that stand at their numbers: "1", "2", ... "count". A chart whose rows are counted
// names them so, never by times that do not place them.
std::vector<std::string> RowNumberLabels(size_t count);

struct HistoryChartRows {
  std::vector<double> values;
  std::vector<std::string> labels;  // time of day of each record
};

// One row per valid record; an empty table for a channel outside 0..124.
HistoryChartRows BuildHistoryChartRows(const RecordStore& store, int channel);

enum class MagnetometerGroup { kFieldStrength, kDirection, kCalibratedFieldStrength };

inline constexpr int kGroupSeriesCount = 4;

struct MagnetometerGroupInfo {
  MagnetometerGroup group;
  std::array<int, kGroupSeriesCount> channels;  // panels X-, X+, Y-, Y+
  std::array<std::string_view, kGroupSeriesCount> series_names;
};

inline constexpr std::array<MagnetometerGroupInfo, 3> kMagnetometerGroups = {{
    {MagnetometerGroup::kFieldStrength, {110, 111, 112, 113}, {"X-", "X+", "Y-", "Y+"}},
    {MagnetometerGroup::kDirection, {117, 118, 119, 120}, {"X-", "X+", "Y-", "Y+"}},
    {MagnetometerGroup::kCalibratedFieldStrength, {121, 122, 123, 124}, {"cX-", "cX+", "cY-", "cY+"}},
}};

// The group whose chart a selection of the channel draws; none for channels outside the groups.
std::optional<MagnetometerGroup> GroupOfChannel(int channel);

const MagnetometerGroupInfo& GroupInfo(MagnetometerGroup group);

struct GroupChartRows {
  std::array<std::vector<double>, kGroupSeriesCount> series;
  std::vector<std::string> labels;  // the record numbers "1", "2", ...
};

GroupChartRows BuildGroupChartRows(const RecordStore& store, MagnetometerGroup group);

}  // namespace vorsta
