// Continuum files from any station: arbitrary bytes merged as two files one after the other, then
// drawn in both RF chart modes. The store must keep one row per key with a finite level, its index
// must find every row, merging the same bytes again must add no row, and the text fed in two blocks
// cut anywhere merges as the whole text does.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chart/rf_chart_data.h"
#include "decode/record_store.h"
#include "ingest/continuum_store.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorsta;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t split = size == 0 ? 0 : data[0] % (size + 1);

  ContinuumStore store;
  const ContinuumMergeSummary first = MergeContinuumText(text.substr(0, split), store);
  const ContinuumMergeSummary second = MergeContinuumText(text.substr(split), store);
  Check(first.rows_added + first.rows_raised + first.LinesSkipped() <= first.lines_read);
  Check(second.rows_added + second.rows_raised + second.LinesSkipped() <= second.lines_read);
  Check(static_cast<int64_t>(store.RowCount()) == first.rows_added + second.rows_added);

  for (size_t row = 0; row < store.RowCount(); ++row) {
    const std::string key = store.Key(row);
    Check(key.find_first_of(",;\r\n") == std::string_view::npos);
    Check(store.LevelText(row).find_first_of(",;\r\n") == std::string_view::npos);
    Check(store.RowText(row).size() == key.size() + 1 + store.LevelText(row).size());
    Check(store.FindKey(key) == row);
    Check(std::isfinite(store.Level(row)));
  }

  ContinuumStore whole;
  const ContinuumMergeSummary whole_summary = MergeContinuumText(text, whole);
  ContinuumStore blocks;
  ContinuumMerger merger(blocks);
  merger.Feed(text.substr(0, split));
  merger.Feed(text.substr(split));
  merger.Finish();
  Check(merger.Summary().rows_added == whole_summary.rows_added);
  Check(merger.Summary().LinesSkipped() == whole_summary.LinesSkipped());
  Check(merger.Summary().error == whole_summary.error);
  Check(blocks.RowCount() == whole.RowCount());
  for (size_t row = 0; row < whole.RowCount(); ++row) Check(blocks.RowText(row) == whole.RowText(row));

  Check(MergeContinuumText(text.substr(0, split), store).rows_added == 0);
  Check(MergeContinuumText(text.substr(split), store).rows_added == 0);

  // Allocating 10000 records per input would cost more than the merge itself.
  static RecordStore records;
  records.Reset();
  for (size_t row = 0; row < store.RowCount() && row < 50; ++row) {
    records.Append()->time_text = std::string(store.Key(row)) + " UTC";
  }
  records.Append();
  const RfChartData pass =
      BuildRfChartData(store, records, RfChartMode::kCompletePass, static_cast<int>(split % 101));
  Check(pass.values.size() == store.RowCount() && pass.labels.size() == store.RowCount());
  Check(pass.label_spacing.has_value() && *pass.label_spacing >= 1);
  const RfChartData beacons = BuildRfChartData(store, records, RfChartMode::kBeaconTimes, 0);
  Check(beacons.values.size() == static_cast<size_t>(records.RecordCount()));
  return 0;
}
