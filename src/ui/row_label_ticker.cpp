/*
 * Makes the ticks and tick labels of a QCustomPlot axis whose whole keys 1..N are rows, each with
 * a text label. generate first records the axis length in pixels. On a time axis it asks the
 * time-axis helpers for round-time ticks. Otherwise it takes the rows from TickRows, which gets a
 * step from StepFor and labels each row with its entry in labels_. StepFor weighs the rows in view
 * and the axis pixels against the widest label, so SetLabels must come before ticks are made.
 */
#include "ui/row_label_ticker.h"

#include <algorithm>
#include <cmath>

#include "chart/time_axis.h"

namespace vorsta {

namespace {

// Automatic spacing picks the smallest of these steps whose labels keep a gap between them.
constexpr int kAutomaticSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
// Added to the widest label's width to give the pixel span two neighbouring labels need.
constexpr int kLabelGapPixels = 10;

}  // namespace

RowLabelTicker::RowLabelTicker(QCPAxis* axis) : axis_(axis) {}

void RowLabelTicker::SetLabels(std::vector<std::string> labels) {
  labels_ = std::move(labels);
  longest_label_ = 0;
  // The longest label is counted in bytes of the string, and LabelExtent turns that count into a
  // width.
  for (const std::string& label : labels_) longest_label_ = std::max(longest_label_, label.size());
}

int RowLabelTicker::LabelExtent() const {
  const QFontMetrics metrics(axis_->tickLabelFont());
  // A width of that many '0' digits in the tick label font stands for the widest label; the floor
  // of one gives empty labels a width too.
  const int characters = static_cast<int>(std::max<size_t>(longest_label_, 1));
  return metrics.horizontalAdvance(QString(characters, QLatin1Char('0')));
}

int RowLabelTicker::AxisPixels() const {
  const int axis_pixels = axis_->axisRect()->width();
  // Before the first layout the axis rect can report no width, so the whole plot's width stands in
  // for it.
  return axis_pixels > 0 ? axis_pixels : axis_->parentPlot()->width();
}

int RowLabelTicker::StepFor(const QCPRange& range) const {
  const int row_count = static_cast<int>(labels_.size());
  // The visible key span is clamped to 1..row_count; with no labels the minimum is 0, so the floor
  // of 1 applies.
  const double rows_in_view = std::max(1.0, std::min(range.size(), static_cast<double>(row_count)));
  const double pixels_per_row = AxisPixels() / std::max(range.size(), 1.0);
  const int needed = LabelExtent() + kLabelGapPixels;
  if (spacing_) {
    int step = std::max(1, *spacing_);
    // When only part of the rows is in view, k shrinks in proportion: k 10 with 25 of 100 rows in
    // view gives lround(2.5) = 3.
    if (rows_in_view < row_count)
      step = std::max(1, static_cast<int>(std::lround(*spacing_ * rows_in_view / row_count)));
    // Every k-th row, or a multiple of k where the labels of every k-th row would touch.
    const int least = static_cast<int>(std::ceil(needed / pixels_per_row));
    // A step that is too small is rounded up to a multiple of itself, so the rows stay on the
    // every-k-th grid: step 3 with least 7 gives (7 + 2) / 3 * 3 = 9.
    return step >= least ? step : (least + step - 1) / step * step;
  }
  for (int step : kAutomaticSteps) {
    // The first step whose pixel span fits wins: with needed 40 and 12 pixels per row, step 1
    // gives 12, step 2 gives 24 and step 5 gives 60, so the step is 5.
    if (step * pixels_per_row >= needed) return step;
  }
  // When even the largest step is too narrow, it is used anyway and the labels may overlap.
  return kAutomaticSteps[std::size(kAutomaticSteps) - 1];
}

std::vector<int> RowLabelTicker::TickRows(const QCPRange& range) const {
  std::vector<int> rows;
  const int row_count = static_cast<int>(labels_.size());
  // Only whole rows inside both the key range and 1..row_count get ticks.
  const int first = std::max(1, static_cast<int>(std::ceil(range.lower)));
  const int last = std::min(row_count, static_cast<int>(std::floor(range.upper)));
  // This covers a range that holds no whole row, and an empty label list.
  if (first > last) return rows;
  const int step = StepFor(range);
  // The grid stays anchored at row 1, so a drag never makes the labels jump between rows.
  const int start = 1 + (first - 1 + step - 1) / step * step;
  for (int row = start; row <= last; row += step) rows.push_back(row);
  return rows;
}

void RowLabelTicker::generate(const QCPRange& range, const QLocale& /*locale*/, QChar /*format_char*/,
                              int /*precision*/, QVector<double>& ticks, QVector<double>* sub_ticks,
                              QVector<QString>* tick_labels) {
  // The length is recorded on every call, so LastAxisPixels matches the ticks that were last made.
  last_axis_pixels_ = AxisPixels();
  ticks.clear();
  // Sub-ticks are always left empty.
  if (sub_ticks != nullptr) sub_ticks->clear();
  if (tick_labels != nullptr) tick_labels->clear();
  if (time_axis_) {
    // The widest label, a date under the first tick of a day.
    const int label_pixels =
        QFontMetrics(axis_->tickLabelFont()).horizontalAdvance(QStringLiteral("0000-00-00"));
    // The step comes from the span in view, the axis length and the width of the widest date
    // label.
    const int64_t step = TimeTickStep(range.size(), last_axis_pixels_, label_pixels);
    for (const TimeTick& tick : TimeTicks(range.lower, range.upper, step)) {
      ticks.append(tick.at);
      if (tick_labels != nullptr) tick_labels->append(QString::fromStdString(tick.label));
    }
    return;
  }
  for (int row : TickRows(range)) {
    ticks.append(row);
    if (tick_labels != nullptr) {
      // row lies between 1 and row_count, so row - 1 is a valid index.
      tick_labels->append(QString::fromStdString(labels_[static_cast<size_t>(row - 1)]));
    }
  }
}

}  // namespace vorsta
