/*
 * Derives chart rows from the valid records. History rows take one channel's value and a
 * time-of-day label per record. Group rows take the four channels of a magnetometer group and
 * label rows by record number. Label spacing is the row count over 50, rounded half to even.
 */
#include "chart/chart_data.h"

#include <charconv>

#include "ingest/civil_time.h"

namespace vorsta {

namespace {

// GroupOfChannel tests only a group's first and last channel, so each group must be a consecutive
// run; this is checked at compile time.
constexpr bool GroupsAreContiguous() {
  for (const auto& info : kMagnetometerGroups) {
    for (int i = 1; i < kGroupSeriesCount; ++i) {
      if (info.channels[static_cast<size_t>(i)] != info.channels[0] + i) return false;
    }
  }
  return true;
}
static_assert(GroupsAreContiguous(), "GroupOfChannel relies on each group being a run of four channels");

// 125 rows give 2.5, which rounds to 2; 175 give 3.5, which rounds to 4.
int FiftiethRounded(int row_count) {
  return static_cast<int>(RoundHalfEven(static_cast<double>(row_count) / 50));
}

}  // namespace

std::optional<int> HistoryLabelSpacing(int row_count) {
  // 100 rows keep the spacing; 101 give 2.02, so k is 2.
  if (row_count <= 100) return std::nullopt;
  return FiftiethRounded(row_count);
}

int RfLabelSpacing(int row_count) {
  const int k = FiftiethRounded(row_count);
  // Fewer than 25 rows round to 0, and 25 rows give 0.5, which rounds half to even to 0; both are
  // clamped to 1.
  return k < 1 ? 1 : k;
}

std::string RowTimeLabel(std::string_view time_text) {
  // "YYYY-MM-DD " is 11 characters, so offset 11 starts the hour; a text of 11 characters or fewer
  // gives an empty label.
  constexpr size_t kFirst = 11;  // character 12, 1-based
  constexpr size_t kLength = 8;
  if (time_text.size() <= kFirst) return {};
  return std::string(time_text.substr(kFirst, kLength));
}

std::vector<std::string> RowNumberLabels(size_t count) {
  std::vector<std::string> labels;
  labels.reserve(count);
  for (size_t n = 1; n <= count; ++n) {
    // Twenty-four characters hold any 64-bit decimal value, so to_chars cannot run out of room.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n);
    labels.emplace_back(buffer.data(), result.ptr);
  }
  return labels;
}

HistoryChartRows BuildHistoryChartRows(const RecordStore& store, int channel) {
  HistoryChartRows rows;
  // An out-of-range channel returns empty rows instead of indexing outside the value array.
  if (!IsChannel(channel)) return rows;
  const int count = store.RecordCount();
  rows.values.reserve(static_cast<size_t>(count));
  rows.labels.reserve(static_cast<size_t>(count));
  for (int n = 1; n <= count; ++n) {
    const TelemetryRecord& record = store.Record(n);
    rows.values.push_back(record.value[static_cast<size_t>(channel)]);
    rows.labels.push_back(RowTimeLabel(record.time_text));
  }
  return rows;
}

std::optional<MagnetometerGroup> GroupOfChannel(int channel) {
  for (const auto& info : kMagnetometerGroups) {
    if (channel >= info.channels.front() && channel <= info.channels.back()) return info.group;
  }
  return std::nullopt;
}

const MagnetometerGroupInfo& GroupInfo(MagnetometerGroup group) {
  for (const auto& info : kMagnetometerGroups) {
    if (info.group == group) return info;
  }
  // Reached only when the group matches no table entry.
  return kMagnetometerGroups.front();
}

GroupChartRows BuildGroupChartRows(const RecordStore& store, MagnetometerGroup group) {
  const MagnetometerGroupInfo& info = GroupInfo(group);
  GroupChartRows rows;
  const int count = store.RecordCount();
  for (auto& series : rows.series) series.reserve(static_cast<size_t>(count));
  for (int n = 1; n <= count; ++n) {
    const TelemetryRecord& record = store.Record(n);
    for (size_t s = 0; s < rows.series.size(); ++s) {
      // Series s reads channels[s], so the series order matches series_names.
      rows.series[s].push_back(record.value[static_cast<size_t>(info.channels[s])]);
    }
  }
  rows.labels = RowNumberLabels(static_cast<size_t>(count));
  return rows;
}

}  // namespace vorsta
