/*
 * A QCustomPlot chart whose horizontal axis holds rows, at their numbers or at UTC times. SetRows
 * rebuilds all row state: the ticker's labels, order_ (rows sorted by key), keys_ (their keys
 * ascending) and row_spacing_, then one plottable per series, and then resets the view, the
 * dense-drawing pens and the marker. RowAt searches keys_ to map a point to a row for both the
 * tooltip and the click, which waits out the double-click interval before RowClicked. Every range
 * change is clamped to KeyBounds and then adapts the pen detail to the zoom.
 */
#include "ui/row_chart.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "chart/time_axis.h"
#include "export/value_text.h"
#include "ui/row_label_ticker.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

const char kChartToolTip[] = QT_TRANSLATE_NOOP("vorsta::RowChart", "graphical value");
constexpr double kBarWidth = 0.8;  // in rows
constexpr double kMinimumOutlinedBarPixels = 4;
constexpr double kMinimumSmoothedRowPixels = 0.5;
// A press and release closer than this, in pixels, is a click; farther apart, a drag.
constexpr int kClickSlopPixels = 4;
const char kMarkerLayer[] = "marker";
inline const QColor kMarkerColour(200, 80, 0);

// The distance of two rows that stand closest on the axis (keys ascending), ignoring repeats: the width
// of a bar; 1 for a single row.
double ClosestSpacing(const std::vector<double>& keys) {
  // Keys 10, 10, 40, 55 give steps 0, 30, 15; the 0 is skipped, so the spacing is 15. With one
  // key, or all keys equal, no step counts and the result is 1.
  double spacing = std::numeric_limits<double>::infinity();
  for (size_t i = 1; i < keys.size(); ++i) {
    const double step = keys[i] - keys[i - 1];
    if (step > 0) spacing = std::min(spacing, step);
  }
  return std::isfinite(spacing) ? spacing : 1;
}

QString QtText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString ChannelValueWithUnit(int channel, double value, const ValueTextStyle& style) {
  QString text = QString::fromStdString(ChannelValueText(channel, value, style));
  const QString unit = ChannelUnit(channel);
  if (!unit.isEmpty()) text += QLatin1Char(' ') + unit;
  return text;
}

QString ChannelUnit(int channel) {
  // The channel indexes kChannelCatalogue unchecked, so it must be a valid channel number.
  const ChannelInfo& info = kChannelCatalogue[static_cast<size_t>(channel)];
  if (info.display == DisplayClass::kTime) return {};
  return QtText(info.unit);
}

RowChart::RowChart(QWidget* parent) : QCustomPlot(parent), ticker_(new RowLabelTicker(xAxis)) {
  xAxis->setTicker(ticker_);
  xAxis->setSubTicks(false);
  xAxis->grid()->setVisible(false);
  // One row around row 1 until rows are set.
  xAxis->setRange(0.5, 1.5);
  const QFont tick_font = SansSerifFont(7.5);
  xAxis->setTickLabelFont(tick_font);
  yAxis->setTickLabelFont(tick_font);
  legend->setFont(tick_font);
  legend->setBrush(QColor(255, 255, 255, 200));
  axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
  setNoAntialiasingOnDrag(true);
  // A wide pen on one long polyline of a noisy channel makes the stroker crawl; segments do not.
  setPlottingHint(QCP::phFastPolylines, true);
  setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
  axisRect()->setRangeDrag(Qt::Horizontal);
  axisRect()->setRangeZoom(Qt::Horizontal);
  setToolTip(tr(kChartToolTip));
  // Every range change, from a drag, a zoom or code, passes through KeepRowRangeInBounds.
  connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, &RowChart::KeepRowRangeInBounds);
  // Ticks are made before the layout: when the layout gave the axis another length, the labels are
  // thinned again for it.
  connect(this, &QCustomPlot::afterLayout, this, [this] {
    if (ticker_->LastAxisPixels() != axisRect()->width()) replot(rpQueuedReplot);
  });
  // A click names its row once no second click has made it a double click, which only resets the
  // view: the record on display stays.
  click_timer_.setSingleShot(true);
  click_timer_.setInterval(QApplication::doubleClickInterval());
  connect(&click_timer_, &QTimer::timeout, this, [this] { emit RowClicked(clicked_row_); });
  connect(this, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent*) {
    click_timer_.stop();
    // The release that follows the double click must not start a new single click;
    // mouseReleaseEvent clears this flag.
    release_ends_double_click_ = true;
    ResetView();
    replot(rpQueuedReplot);
  });
  const QFont title_font = SansSerifFont(8.25);
  xAxis->setLabelFont(title_font);
  yAxis->setLabelFont(title_font);

  addLayer(QString::fromLatin1(kMarkerLayer), nullptr, limAbove);
  layer(QString::fromLatin1(kMarkerLayer))->setMode(QCPLayer::lmBuffered);
  marker_ = new QCPItemStraightLine(this);
  marker_->setLayer(QString::fromLatin1(kMarkerLayer));
  marker_->setPen(QPen(kMarkerColour, 1.5, Qt::DashLine));
  marker_->setSelectable(false);
  marker_->setVisible(false);
}

void RowChart::SetAxisTitles(const QString& rows, const QString& values) {
  xAxis->setLabel(rows);
  yAxis->setLabel(values);
}

void RowChart::SetMarkedRow(int row) {
  marked_row_ = row;
  PlaceMarker();
  // A hidden chart only moves the item; its next full replot draws it.
  if (isVisible()) layer(QString::fromLatin1(kMarkerLayer))->replot();
}

void RowChart::PlaceMarker() {
  // A marked row beyond the rows, such as 60 with 57 labels, hides the marker; the next SetRows
  // calls PlaceMarker again and can bring it back.
  const bool shown = marked_row_ >= 1 && marked_row_ <= RowCount();
  marker_->setVisible(shown);
  if (!shown) return;
  marker_->point1->setCoords(KeyOfRow(marked_row_), 0);
  marker_->point2->setCoords(KeyOfRow(marked_row_), 1);
}

double RowChart::KeyOfRow(int row) const {
  // Row numbers outside 1..times_.size() stand at their number even on a time axis.
  if (times_.empty() || row < 1 || row > static_cast<int>(times_.size())) return row;
  return times_[static_cast<size_t>(row - 1)];
}

int RowChart::RowAt(const QPoint& position) const {
  if (!axisRect()->rect().contains(position)) return 0;
  const double key = xAxis->pixelToCoord(position.x());
  if (times_.empty()) {
    // On a numbered axis the key rounds to the nearest row: 3.4 gives row 3, 3.6 gives row 4.
    const int row = static_cast<int>(std::lround(key));
    return row >= 1 && row <= RowCount() ? row : 0;
  }
  if (keys_.empty()) return 0;
  // The row nearest in time, if it stands within half a usual spacing (or a few pixels) of the point.
  auto nearest = std::lower_bound(keys_.begin(), keys_.end(), key);
  // Keys 100 and 160 with a point at 120: lower_bound lands on 160, but 120 is nearer to 100, so
  // the step back picks 100.
  if (nearest == keys_.end() || (nearest != keys_.begin() && key - *(nearest - 1) < *nearest - key)) {
    --nearest;
    // The first of the rows at that key.
    nearest = std::lower_bound(keys_.begin(), nearest, *nearest);
  }
  // The reach never falls below kClickSlopPixels in axis units, which matters when rows stand less
  // than twice that many pixels apart on screen.
  const double reach =
      std::max(row_spacing_ / 2, std::abs(xAxis->pixelToCoord(kClickSlopPixels) - xAxis->pixelToCoord(0)));
  if (std::abs(*nearest - key) > reach) return 0;
  // order_ turns the position in keys_ back into a row number.
  return order_[static_cast<size_t>(nearest - keys_.begin())];
}

void RowChart::mousePressEvent(QMouseEvent* event) {
  // Kept to tell a click from a drag at release.
  press_position_ = event->pos();
  QCustomPlot::mousePressEvent(event);
}

void RowChart::mouseReleaseEvent(QMouseEvent* event) {
  // A release 2 px right and 1 px down of the press (distance 3) is a click; 3 right and 1 down
  // (distance 4) is a drag.
  const bool click = event->button() == Qt::LeftButton &&
                     (event->pos() - press_position_).manhattanLength() < kClickSlopPixels;
  QCustomPlot::mouseReleaseEvent(event);
  if (release_ends_double_click_) {
    release_ends_double_click_ = false;
    return;
  }
  if (!click) return;
  if (const int row = RowAt(event->pos())) {
    clicked_row_ = row;
    // RowClicked waits the double-click interval; a double click within it stops the timer.
    click_timer_.start();
  }
}

void RowChart::SetLabelSpacing(std::optional<int> every_kth_row) { ticker_->SetSpacing(every_kth_row); }

std::optional<int> RowChart::LabelSpacing() const { return ticker_->Spacing(); }

void RowChart::SetRows(std::vector<std::string> labels, std::vector<ChartSeries> series, ChartStyle style,
                       double pen_width) {
  ticker_->SetLabels(std::move(labels));
  // Times whose count differs from the new labels are dropped, and the rows fall back to their
  // numbers.
  if (times_.size() != ticker_->Labels().size()) times_.clear();
  ticker_->SetTimeAxis(!times_.empty());
  order_.resize(ticker_->Labels().size());
  std::iota(order_.begin(), order_.end(), 1);
  // The stable sort keeps rows of one key in row order, so the earlier row comes first, which
  // RowAt relies on to name the first of overlapping rows.
  std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) { return KeyOfRow(a) < KeyOfRow(b); });
  keys_.clear();
  keys_.reserve(order_.size());
  for (const int row : order_) keys_.push_back(KeyOfRow(row));
  row_spacing_ = ClosestSpacing(keys_);
  series_ = std::move(series);
  style_ = style;
  pen_width_ = pen_width;
  clearPlottables();
  for (const ChartSeries& one : series_) {
    const int rows = static_cast<int>(one.values.size());
    if (style == ChartStyle::kBars) {
      auto* bars = new QCPBars(xAxis, yAxis);
      bars->setName(one.name);
      // Bars are 80% of the closest spacing: a spacing of 15 s gives bars 12 s wide.
      bars->setWidth(kBarWidth * row_spacing_);
      bars->setBrush(one.colour);
      // Thousands of bars narrower than a pixel: smoothing their edges costs much and shows nothing.
      bars->setAntialiased(false);
      bars->setAntialiasedFill(false);
      QVector<QCPBarsData> points;
      points.reserve(rows);
      for (const int row : order_) {
        // A series shorter than the labels leaves its later rows undrawn.
        if (row > rows) continue;
        const double value = one.values[static_cast<size_t>(row - 1)];
        // NaN rows get no bar at all.
        if (!std::isnan(value)) points.append(QCPBarsData(KeyOfRow(row), value));
      }
      bars->data()->set(points, true);
    } else {
      auto* graph = addGraph(xAxis, yAxis);
      graph->setName(one.name);
      graph->setPen(QPen(one.colour, pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QVector<QCPGraphData> points;
      points.reserve(rows);
      for (const int row : order_) {
        if (row > rows) continue;
        const double key = KeyOfRow(row);
        // No line across a reception gap: a NaN point between its two rows breaks it.
        if (!points.isEmpty() && !times_.empty() && key - points.back().key > kLineBreakSeconds)
          points.append(
              QCPGraphData((key + points.back().key) / 2, std::numeric_limits<double>::quiet_NaN()));
        // NaN values pass through as points, so the line breaks at them too.
        points.append(QCPGraphData(key, one.values[static_cast<size_t>(row - 1)]));
      }
      graph->data()->set(points, true);
    }
  }
  // ResetView sets the range that UpdateDenseDrawing reads to choose the pen detail, and
  // PlaceMarker needs the new rows and keys.
  ResetView();
  UpdateDenseDrawing();
  PlaceMarker();
  // A chart on a hidden tab is drawn when its tab is shown.
  if (isVisible()) {
    replot(rpQueuedReplot);
  } else {
    replot_when_shown_ = true;
  }
}

void RowChart::UpdateDenseDrawing() {
  // A 600 px axis over 1200 rows gives 0.5 px per row: smoothed but not outlined. The max with 1
  // keeps a view narrower than one row from counting as huge rows.
  const double pixels_per_row = axisRect()->width() / std::max(xAxis->range().size() / row_spacing_, 1.0);
  // Bars narrower than a few pixels show no outline, and lines with many rows to a pixel show
  // neither smoothing nor width: for thousands of records all three only cost drawing time.
  const bool outlined = pixels_per_row >= kMinimumOutlinedBarPixels;
  const bool smoothed = pixels_per_row >= kMinimumSmoothedRowPixels;
  // Plottables were added in series order, so index i draws series i.
  for (size_t i = 0; i < series_.size() && static_cast<int>(i) < plottableCount(); ++i) {
    QCPAbstractPlottable* drawn = plottable(static_cast<int>(i));
    if (style_ == ChartStyle::kBars) {
      drawn->setPen(outlined ? QPen(series_[i].colour.darker(130), pen_width_) : QPen(Qt::NoPen));
    } else {
      drawn->setAntialiased(smoothed);
      QPen pen = drawn->pen();
      // Unsmoothed lines drop to 1 px; the set width returns once the view is zoomed in far
      // enough.
      pen.setWidthF(smoothed ? pen_width_ : 1);
      drawn->setPen(pen);
    }
  }
}

void RowChart::showEvent(QShowEvent* event) {
  QCustomPlot::showEvent(event);
  if (replot_when_shown_) {
    replot_when_shown_ = false;
    replot(rpQueuedReplot);
  }
}

void RowChart::SetLegendVisible(bool visible) {
  legend->setVisible(visible);
  // The legend leaves the inset layout only once; later calls only switch its visibility, and
  // hiding it leaves it where it stands.
  if (!visible || legend->layout() == plotLayout()) return;
  axisRect()->insetLayout()->take(legend);
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0, legend);
  legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
  legend->setMargins(QMargins(4, 1, 4, 1));
  // The tiny stretch factor keeps the legend row at its least height, leaving the rest to the
  // plot.
  plotLayout()->setRowStretchFactor(0, 0.001);
}

int RowChart::RowCount() const { return static_cast<int>(ticker_->Labels().size()); }

const std::vector<std::string>& RowChart::RowLabels() const { return ticker_->Labels(); }

QStringList RowChart::SeriesNames() const {
  QStringList names;
  for (const ChartSeries& one : series_) names.append(one.name);
  return names;
}

std::vector<int> RowChart::LabelledRows() const { return ticker_->TickRows(xAxis->range()); }

QCPRange RowChart::KeyBounds() const {
  // 57 numbered rows give 0.5..57.5; no rows still give 0.5..1.5.
  if (times_.empty()) return {0.5, std::max(RowCount(), 1) + 0.5};
  // Keys 100..400 with a spacing of 15 give 92.5..407.5.
  return {keys_.front() - row_spacing_ / 2, keys_.back() + row_spacing_ / 2};
}

void RowChart::ResetView() {
  xAxis->setRange(KeyBounds());
  bool found = false;
  QCPRange values;
  for (int i = 0; i < plottableCount(); ++i) {
    bool has_range = false;
    const QCPRange range = plottable(i)->getValueRange(has_range);
    if (!has_range) continue;
    // The union of the value ranges of all plottables that have one.
    values =
        found ? QCPRange(std::min(values.lower, range.lower), std::max(values.upper, range.upper)) : range;
    found = true;
  }
  if (!found) values = QCPRange(0, 1);
  // Values 10..30 get 1 on each side, 9..31; a flat series at 200 gets 10 on each side, a flat
  // series at 0 gets 0.5, and no values give -0.05..1.05.
  const double margin =
      values.size() > 0 ? values.size() * 0.05 : std::max(std::abs(values.lower) * 0.05, 0.5);
  yAxis->setRange(values.lower - margin, values.upper + margin);
}

void RowChart::KeepRowRangeInBounds(const QCPRange& range) {
  const QCPRange bounds = KeyBounds();
  const double lowest = bounds.lower;
  const double highest = bounds.upper;
  // A span wider than the bounds shrinks to them, and a range past an end shifts back inside: with
  // bounds 0.5..57.5, 50..60 becomes 47.5..57.5.
  const double span = std::min(range.size(), highest - lowest);
  double lower = std::max(range.lower, lowest);
  if (lower + span > highest) lower = highest - span;
  if (lower != range.lower || span != range.size()) {
    // Setting the corrected range emits rangeChanged again, and that second call, now in bounds,
    // updates the drawing.
    xAxis->setRange(lower, lower + span);
    return;
  }
  UpdateDenseDrawing();
}

QString RowChart::ToolTipAt(const QPoint& position) const {
  const int row = RowAt(position);
  // Away from any row the chart's own tip is shown.
  if (row == 0) return tr(kChartToolTip);
  const QString number = QString::fromStdString(FormatWhole(row));
  QString text = QLatin1Char('#') + number;
  const QString label = QString::fromStdString(RowLabels()[static_cast<size_t>(row - 1)]);
  // A label that only repeats the number text is not shown twice, so label "12" at row 12 gives
  // just "#12".
  if (!label.isEmpty() && label != number) text += QStringLiteral("  ") + label;
  for (size_t s = 0; s < series_.size(); ++s) {
    const double value = series_[s].values[static_cast<size_t>(row - 1)];
    QString value_text = QStringLiteral("-");
    if (!std::isnan(value)) {
      // Without a value_text_ function the number is written with "." as its separator.
      value_text = value_text_ ? value_text_(static_cast<int>(s), value)
                               : QString::fromStdString(FormatGeneralNumber(value, '.'));
    }
    text += QLatin1Char('\n');
    if (!series_[s].name.isEmpty()) text += series_[s].name + QStringLiteral(": ");
    text += value_text;
  }
  return text;
}

bool RowChart::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // Showing the text here lets the tip follow the row under the pointer instead of one fixed
    // text; returning true keeps the base class from showing its own.
    QToolTip::showText(help->globalPos(), ToolTipAt(help->pos()), this);
    return true;
  }
  return QCustomPlot::event(event);
}

}  // namespace vorsta
