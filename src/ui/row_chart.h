// A chart over rows (one per record) for the history, magnetometer group and RF charts: bars or lines,
// one or more named and coloured series, NaN values drawn as gaps, every k-th row labelled or the
// labels thinned automatically, axis titles, one row marked. Rows that carry UTC times stand at their
// times instead (in any order: rows of one time overlap), on round-time ticks, the line drawn in time
// order and broken across a reception gap of more than a minute. The mouse
// wheel zooms and a drag pans along the rows, a double click shows all rows again, a click names its row, and
// the tooltip names the row and its values.
#pragma once

#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <qcustomplot.h>

#include "export/value_text.h"

namespace vorsta {

class RowLabelTicker;

enum class ChartStyle { kBars, kLines };

struct ChartSeries {
  QString name;
  QColor colour;
  std::vector<double> values;  // one per row; NaN is a gap
};

// The text of a series' value in the tooltip.
using ChartValueText = std::function<QString(int series, double value)>;

// A channel's value text in the window's style, with its unit: "2.09 deg C".
QString ChannelValueWithUnit(int channel, double value, const ValueTextStyle& style);
// The channel's unit as the catalogue writes it; empty for the clock and channels without one.
QString ChannelUnit(int channel);

class RowChart : public QCustomPlot {
  Q_OBJECT

 public:
  explicit RowChart(QWidget* parent = nullptr);

  // nullopt: automatic spacing. Kept until set again.
  void SetLabelSpacing(std::optional<int> every_kth_row);
  std::optional<int> LabelSpacing() const;

  // The UTC seconds of each row, in any order, for the next SetRows: the rows stand at their times. Empty
  // (or not one per row): the rows stand at their numbers 1..N.
  void SetRowTimes(std::vector<double> seconds) { times_ = std::move(seconds); }
  bool HasTimeAxis() const { return !times_.empty(); }
  // Where a row stands on the horizontal axis: its time, or its number.
  double KeyOfRow(int row) const;

  // Replaces all rows and series; pen_width in pixels (the bars' outline or the lines).
  void SetRows(std::vector<std::string> labels, std::vector<ChartSeries> series, ChartStyle style,
               double pen_width);
  // A visible legend stands in a row above the plot area, never over the data.
  void SetLegendVisible(bool visible);
  void SetAxisTitles(const QString& rows, const QString& values);
  // A vertical line through this row, drawn on a layer of its own so that moving it repaints only
  // that layer; 0 (or a row outside the chart): no mark.
  void SetMarkedRow(int row);
  int MarkedRow() const { return marked_row_; }
  void SetValueText(ChartValueText value_text) { value_text_ = std::move(value_text); }

  int RowCount() const;
  const std::vector<std::string>& RowLabels() const;
  QStringList SeriesNames() const;
  const std::vector<ChartSeries>& Series() const { return series_; }
  ChartStyle Style() const { return style_; }
  double PenWidth() const { return pen_width_; }
  // The rows that carry a tick and a label in the current view.
  std::vector<int> LabelledRows() const;

  // All rows in view, values scaled to fit.
  void ResetView();
  // The tooltip text at a point of the widget: the row and its values, or the chart's own tip.
  QString ToolTipAt(const QPoint& position) const;
  // The row under a point of the widget (of rows at one time, the first); 0 outside the plot area or the
  // rows.
  int RowAt(const QPoint& position) const;

 signals:
  // A click (not a drag, nor part of a double click) on the plot area at this row.
  void RowClicked(int row);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void KeepRowRangeInBounds(const QCPRange& range);
  // The keys of all rows, with half a usual row spacing on either side.
  QCPRange KeyBounds() const;
  void UpdateDenseDrawing();
  void PlaceMarker();

  QSharedPointer<RowLabelTicker> ticker_;
  std::vector<ChartSeries> series_;
  ChartStyle style_ = ChartStyle::kLines;
  double pen_width_ = 1;
  ChartValueText value_text_;
  bool replot_when_shown_ = false;
  QCPItemStraightLine* marker_ = nullptr;
  int marked_row_ = 0;
  QPoint press_position_;
  QTimer click_timer_;  // a click waits to be seen not to be a double click
  int clicked_row_ = 0;
  bool release_ends_double_click_ = false;
  std::vector<double> times_;  // one per row, or empty
  std::vector<int> order_;     // the rows as they stand along the axis, the earlier row first at one key
  std::vector<double> keys_;   // the key of each row of order_, ascending
  double row_spacing_ = 1;     // the least distance of two rows on the axis: a bar's room
};

}  // namespace vorsta
