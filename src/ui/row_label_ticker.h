// Ticks of a chart's row axis: rows 1..N at whole keys, each with its text label. Either every k-th
// row carries a tick and a label (k kept across zooming, scaled to the rows in view), or the
// labels are thinned automatically so that they never overlap. Rows placed at their UTC times get
// ticks on round times instead, spaced so that their labels never overlap.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <qcustomplot.h>

namespace vorsta {

class RowLabelTicker : public QCPAxisTicker {
 public:
  explicit RowLabelTicker(QCPAxis* axis);

  void SetLabels(std::vector<std::string> labels);
  const std::vector<std::string>& Labels() const { return labels_; }

  // Ticks on round times rather than on rows; false: on rows.
  void SetTimeAxis(bool time_axis) { time_axis_ = time_axis; }
  bool IsTimeAxis() const { return time_axis_; }

  // nullopt: automatic spacing.
  void SetSpacing(std::optional<int> every_kth_row) { spacing_ = every_kth_row; }
  std::optional<int> Spacing() const { return spacing_; }

  // The rows that get a tick and a label when the given key range is in view.
  std::vector<int> TickRows(const QCPRange& range) const;

  // The axis length the last ticks were made for: a chart laid out anew since then needs them again.
  int LastAxisPixels() const { return last_axis_pixels_; }

  void generate(const QCPRange& range, const QLocale& locale, QChar format_char, int precision,
                QVector<double>& ticks, QVector<double>* sub_ticks, QVector<QString>* tick_labels) override;

 private:
  int StepFor(const QCPRange& range) const;
  int AxisPixels() const;
  int LabelExtent() const;

  QCPAxis* axis_;
  std::vector<std::string> labels_;
  size_t longest_label_ = 0;
  std::optional<int> spacing_;
  int last_axis_pixels_ = -1;
  bool time_axis_ = false;
};

}  // namespace vorsta
