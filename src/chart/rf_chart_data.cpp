#include "chart/rf_chart_data.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "chart/chart_data.h"
#include "chart/time_axis.h"
#include "ingest/civil_time.h"

namespace vorsta {

namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Characters first..first+count-1 (1-based) of a text, fewer where the text is shorter.
std::string_view Middle(std::string_view text, size_t first, size_t count) {
  if (text.size() < first) return {};
  return text.substr(first - 1, count);
}

// The reception time "YYYY-MM-DD hh:nn:ss" takes the first 19 characters of a time text and of a
// continuum row keyed by it.
constexpr size_t kTimeStampLength = 19;

void FillCompletePass(const ContinuumStore& store, double offset, RfChartData& data) {
  const size_t count = store.RowCount();
  data.values.reserve(count);
  data.labels.reserve(count);
  for (size_t row = 0; row < count; ++row) {
    data.values.push_back(offset + store.Level(row));
    data.labels.emplace_back(Middle(store.RowText(row), 12, 5));
  }
  const size_t spacing_rows = std::min<size_t>(count, static_cast<size_t>(std::numeric_limits<int>::max()));
  data.label_spacing = RfLabelSpacing(static_cast<int>(spacing_rows));
  data.times.reserve(count);
  for (size_t row = 0; row < count; ++row) {
    const std::optional<int64_t> seconds = ParseUtcDateTime(Middle(store.RowText(row), 1, kTimeStampLength));
    if (!seconds) {
      data.times.clear();
      return;
    }
    data.times.push_back(static_cast<double>(*seconds));
  }
}

void FillBeaconTimes(const ContinuumStore& store, const RecordStore& records, double offset,
                     RfChartData& data) {
  const auto count = static_cast<size_t>(records.RecordCount());
  data.values.reserve(count);
  data.labels.reserve(count);
  for (int n = 1; n <= records.RecordCount(); ++n) {
    const std::string_view time_text = records.Record(n).time_text;
    // An empty time text (a beacon from a KISS log) matches no row.
    const std::optional<size_t> row = store.FindTimeStamp(time_text.substr(0, kTimeStampLength));
    data.values.push_back(row ? offset + store.Level(*row) : kNoValue);
    data.labels.emplace_back(Middle(time_text, 12, 8));
  }
  data.label_spacing.reset();
  data.times = RecordTimes(records).value_or(std::vector<double>());
}

}  // namespace

RfChartData BuildRfChartData(const ContinuumStore& store, const RecordStore& records, RfChartMode mode,
                             int offset) {
  const double lift = std::clamp(offset, kRfOffsetMin, kRfOffsetMax);
  RfChartData data;
  if (mode == RfChartMode::kCompletePass) {
    FillCompletePass(store, lift, data);
  } else {
    FillBeaconTimes(store, records, lift, data);
  }
  // Rows that do not stand at their times are counted, and labelled so.
  if (data.times.empty()) data.labels = RowNumberLabels(data.values.size());
  return data;
}

}  // namespace vorsta
