// Row-label spacing of the charts: with more than 100 rows only every k-th row is labelled,
// k = rows / 50 rounded half to even, so that about fifty labels remain.
#pragma once

#include <optional>

namespace vorsta {

// k for the history and group charts; none (keep the spacing as it was) for 100 rows or fewer.
std::optional<int> HistoryLabelSpacing(int row_count);

// k for the complete-pass RF chart: rows / 50 rounded half to even, at least 1.
int RfLabelSpacing(int row_count);

}  // namespace vorsta
