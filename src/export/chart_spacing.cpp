/*
 * Turns a row count into chart label spacing: rows / 50, rounded by RoundHalfEven.
 */
#include "export/chart_spacing.h"

#include "ingest/civil_time.h"

namespace vorsta {

namespace {

int FiftiethRounded(int row_count) {
  return static_cast<int>(RoundHalfEven(static_cast<double>(row_count) / 50));
}

}  // namespace

std::optional<int> HistoryLabelSpacing(int row_count) {
  if (row_count <= 100) return std::nullopt;
  return FiftiethRounded(row_count);
}

int RfLabelSpacing(int row_count) {
  const int k = FiftiethRounded(row_count);
  // 25 rows or fewer round to 0 (25 / 50 = 0.5 goes to the even 0), so the result is raised to 1.
  return k < 1 ? 1 : k;
}

}  // namespace vorsta
