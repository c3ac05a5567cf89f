/*
 * Drives the trend chart: it asks the ArchiveController for data and draws each answer as it comes
 * back. Each read takes a fresh number into asked_ and awaited_, and a callback whose number is no
 * longer asked_ returns at once, so only the newest question is drawn. While the view is not
 * zoomed, UpdateIfDue reads the archive's span, sets the time axis around it and calls Refetch.
 * Once the user drags or zooms, OnRangeChanged marks the view as chosen and a timer calls Refetch
 * after it rests. Refetch fills rows_ and Draw turns them into graphs; tooltips and clicks read
 * rows_ and ask the archive for beacons and passes.
 */
#include "ui/trend_tab.h"

#include <QApplication>
#include <QCompleter>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "archive/utc_time.h"
#include "decode/channel_catalogue.h"
#include "ingest/number_text.h"
#include "ui/archive_controller.h"
#include "ui/local_path.h"
#include "ui/row_chart.h"
#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

inline const QColor kTrendColour(0, 0, 160);
// An alpha of 60 keeps the min/max band pale under the mean line of the same blue.
inline const QColor kEnvelopeColour(0, 0, 160, 60);
inline const QColor kPassMarkColour(200, 80, 0);
inline const QColor kPassMarkFill(255, 170, 60, 90);
// The pass mark's least width, and how far from a pass a click still means it, in pixels.
constexpr double kPassMarkPixels = 4;
constexpr double kPassClickReach = 6;
// A press and release closer than this, in pixels, is a click; farther apart, a drag.
constexpr int kClickSlopPixels = 4;
// Zooming and panning fire many range changes: the archive is read once the view has rested.
constexpr int kRefetchDelayMs = 150;
// A tooltip names a point at most this far from the mouse, in pixels.
constexpr double kToolTipReach = 20;
// The mark of a run of buckets narrower than itself, in pixels: a pass narrower than a pixel stays in
// sight.
constexpr double kLoneMarkSize = 3;

// The mean of a channel of whole numbers has decimals that its values lack.
QString MeanText(int channel, double mean, const ValueTextStyle& style) {
  // Whole-number channels show their mean with two decimals; any other channel formats the mean
  // like its values.
  if (kChannelCatalogue[static_cast<size_t>(channel)].display == DisplayClass::kWhole)
    return QString::fromStdString(FormatTwoDecimals(mean, style.decimal_separator));
  return QString::fromStdString(ChannelValueText(channel, mean, style));
}

// The ISO text's T becomes a space and a trailing Z is dropped, and tr places the time before
// "UTC" so a translation can reorder it.
QString UtcText(int64_t unix_seconds) {
  QString text = QString::fromStdString(IsoUtcText(unix_seconds));
  text.replace(QLatin1Char('T'), QLatin1Char(' '));
  if (text.endsWith(QLatin1Char('Z'))) text.chop(1);
  return TrendTab::tr("%1 UTC").arg(text);
}

// "Battery Volt (V): 260 values from <first beacon> to <last beacon>" of the rows in view.
QString CaptionOf(int channel, const TrendRows& rows) {
  // Gap rows are skipped. The count adds up each kept bucket's values, and the times are the first
  // beacon of the first kept row and the last beacon of the last kept row. With no rows or only
  // gaps, the caption says no value is in view.
  const QString title = QString::fromStdString(ChannelTitle(channel));
  int64_t values = 0;
  std::optional<size_t> first;
  std::optional<size_t> last;
  for (size_t i = 0; i < rows.Size(); ++i) {
    if (rows.IsGap(i)) continue;
    values += rows.count[i];
    if (!first) first = i;
    last = i;
  }
  if (!first) return TrendTab::tr("%1: no value in view").arg(title);
  return TrendTab::tr("%1: %2 values from %3 to %4")
      .arg(title, QString::fromStdString(FormatWhole(static_cast<double>(values))),
           UtcText(rows.first[*first]), UtcText(rows.last[*last]));
}

}  // namespace

TrendTab::TrendTab(ArchiveController& archive, const ValueTextStyle& style, QWidget* parent)
    : QWidget(parent), archive_(archive), style_(style) {
  setObjectName(QStringLiteral("TrendTab"));
  setPalette(PanelPalette());
  setAutoFillBackground(true);
  chart_ = new QCustomPlot;
  chart_->setObjectName(QStringLiteral("TrendChart"));
  chart_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
  chart_->axisRect()->setRangeDrag(Qt::Horizontal);
  chart_->axisRect()->setRangeZoom(Qt::Horizontal);
  auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
  ticker->setDateTimeSpec(Qt::UTC);
  ticker->setDateTimeFormat(QStringLiteral("yyyy-MM-dd\nhh:mm"));
  chart_->xAxis->setTicker(ticker);
  chart_->xAxis->setLabel(tr("UTC"));
  chart_->setMouseTracking(true);

  // Graphs are drawn in the order they are added, so the mean line lies over the band. Both pens
  // of min_ and max_ are off, and max_ fills down to min_, so only the band between them shows.
  min_ = chart_->addGraph();
  max_ = chart_->addGraph();
  mean_ = chart_->addGraph();
  min_->setPen(Qt::NoPen);
  max_->setPen(Qt::NoPen);
  max_->setBrush(kEnvelopeColour);
  max_->setChannelFillGraph(min_);
  mean_->setPen(QPen(kTrendColour, 1));
  // The lone runs are squares without a connecting line. Their error bars take the distances to
  // min and max that Draw computes, so a bucket too narrow for the line still shows its range.
  lone_ = chart_->addGraph();
  lone_->setLineStyle(QCPGraph::lsNone);
  lone_->setScatterStyle(
      QCPScatterStyle(QCPScatterStyle::ssSquare, kTrendColour, kTrendColour, kLoneMarkSize));
  lone_range_ = new QCPErrorBars(chart_->xAxis, chart_->yAxis);
  lone_range_->setDataPlottable(lone_);
  lone_range_->setPen(QPen(kTrendColour, 1));
  lone_range_->setWhiskerWidth(kLoneMarkSize);

  // The open pass: a pale band from its first to its last beacon, never narrower than a few pixels.
  pass_mark_ = new QCPItemRect(chart_);
  // The background layer keeps the band behind the graphs. Its y positions are ratios of the axis
  // rect, so 0 to 1 spans the full height at any value range; x is set in PlacePassMark.
  pass_mark_->setLayer(QStringLiteral("background"));
  pass_mark_->setPen(QPen(kPassMarkColour, 1));
  pass_mark_->setBrush(kPassMarkFill);
  pass_mark_->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
  pass_mark_->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
  pass_mark_->setVisible(false);
  pass_mark_->setSelectable(false);
  // The x position is worked out again before every replot, because the least pixel width depends
  // on the zoom at that moment.
  connect(chart_, &QCustomPlot::beforeReplot, this, &TrendTab::PlacePassMark);
  // The filter sees raw press, release and double-click events, which click detection needs;
  // QCustomPlot's own signals do not tell a click from a drag.
  chart_->installEventFilter(this);

  chooser_ = new QComboBox;
  chooser_->setObjectName(QStringLiteral("TrendChannel"));
  chooser_->setEditable(true);
  // Typed text never becomes an item, so item indices stay equal to channel numbers.
  chooser_->setInsertPolicy(QComboBox::NoInsert);
  chooser_->setFont(SansSerifFont(8.25));
  chooser_->setToolTip(tr("the channel of the trend: type a part of its name"));
  // The items are added in catalogue order, so a combo index is a channel number, which
  // OnChooserActivated and SetChannel rely on.
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const std::string_view name = kChannelCatalogue[static_cast<size_t>(channel)].name;
    chooser_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  }
  // A typed fragment matches anywhere in a name, ignoring case, as the tooltip promises.
  chooser_->completer()->setFilterMode(Qt::MatchContains);
  chooser_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  chooser_->completer()->setCompletionMode(QCompleter::PopupCompletion);
  chooser_->setCurrentIndex(channel_);
  connect(chooser_, qOverload<int>(&QComboBox::activated), this, &TrendTab::OnChooserActivated);
  auto* chooser_label = new QLabel(tr("Channel:"));
  chooser_label->setFont(SansSerifFont(8.25));
  chooser_label->setBuddy(chooser_);

  message_ = new QLabel;
  message_->setObjectName(QStringLiteral("TrendMessage"));
  message_->setFont(SansSerifFont(8.25));
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(this);
  // Twips round to the nearest pixel: 120 twips gives (120 + 7) / 15 = 8 px and 60 twips gives 4
  // px.
  layout->setContentsMargins(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(60));
  layout->setSpacing(TwipsToPixels(60));
  auto* top = new QHBoxLayout;
  top->addWidget(chooser_label);
  top->addWidget(chooser_, 1);
  top->addStretch(2);
  layout->addLayout(top);
  layout->addWidget(chart_, 1);
  layout->addWidget(message_);

  click_timer_.setSingleShot(true);
  // The pending click waits one double-click interval, so a second click can still cancel it in
  // eventFilter.
  click_timer_.setInterval(QApplication::doubleClickInterval());
  connect(&click_timer_, &QTimer::timeout, this, [this] { ClickAt(clicked_at_); });
  refetch_timer_.setSingleShot(true);
  refetch_timer_.setInterval(kRefetchDelayMs);
  connect(&refetch_timer_, &QTimer::timeout, this, &TrendTab::Refetch);
  // rangeChanged also fires when the code sets the range itself; UpdateIfDue raises setting_range_
  // around that so it does not count as the user zooming.
  connect(chart_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, &TrendTab::OnRangeChanged);
  connect(chart_, &QCustomPlot::mouseMove, this, &TrendTab::OnMouseMove);
  // A double click shows the whole archive again.
  connect(chart_, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent*) {
    // Clearing zoomed_ first makes ArchiveChanged read the whole span rather than keep the current
    // view.
    zoomed_ = false;
    ArchiveChanged();
  });
  chart_->yAxis->setLabel(QString::fromStdString(ChannelTitle(channel_)));
}

void TrendTab::SetChannel(int channel) {
  // A number outside the catalogue is ignored and leaves the view as it is.
  if (!IsChannel(channel)) return;
  channel_ = channel;
  {
    // The blocker keeps the combo's signals quiet while the index is set from code.
    const QSignalBlocker quiet(chooser_);
    chooser_->setCurrentIndex(channel);
  }
  ArchiveChanged();
}

void TrendTab::OnChooserActivated() {
  // A typed text that names no channel leaves the channel as it was.
  const int index = chooser_->findText(chooser_->currentText(), Qt::MatchFixedString);
  if (index < 0) {
    // The text is put back to the current channel's name.
    chooser_->setCurrentIndex(channel_);
    return;
  }
  SetChannel(index);
}

void TrendTab::ArchiveChanged() {
  chart_->yAxis->setLabel(QString::fromStdString(ChannelTitle(channel_)));
  // A view the user chose is kept. It is read now if the tab is on display, else showEvent reads
  // it later through refetch_due_.
  if (zoomed_) {
    if (isVisible()) {
      Refetch();
    } else {
      refetch_due_ = true;
    }
    return;
  }
  // Otherwise the whole span is read, now if the tab is on display or else when it is shown.
  whole_span_due_ = true;
  UpdateIfDue();
}

void TrendTab::MarkPass(const std::optional<Pass>& pass) {
  marked_pass_ = pass;
  pass_mark_->setVisible(pass.has_value());
  // A queued replot merges with others in the same event loop pass; beforeReplot then places the
  // band.
  chart_->replot(QCustomPlot::rpQueuedReplot);
}

void TrendTab::PlacePassMark() {
  if (!marked_pass_) return;
  const QCPAxis& axis = *chart_->xAxis;
  double left = axis.coordToPixel(static_cast<double>(marked_pass_->start));
  // end + 1 makes the band cover the whole last second, so a pass with start equal to end is 1 s
  // wide.
  double right = axis.coordToPixel(static_cast<double>(marked_pass_->end + 1));
  // Too narrow a band grows about its middle: left 100 and right 101 become 98.5 and 102.5 for a
  // width of 4 px.
  if (right - left < kPassMarkPixels) {
    const double middle = (left + right) / 2;
    left = middle - kPassMarkPixels / 2;
    right = middle + kPassMarkPixels / 2;
  }
  // The pixel edges are turned back into time coordinates, since the band's x is in axis
  // coordinates.
  pass_mark_->topLeft->setCoords(axis.pixelToCoord(left), 0);
  pass_mark_->bottomRight->setCoords(axis.pixelToCoord(right), 1);
}

bool TrendTab::eventFilter(QObject* watched, QEvent* event) {
  // Qt delivers a double click as press, release, double-click, release. The first release starts
  // the click timer, the double-click event stops it, and the flag makes the second release start
  // nothing.
  if (watched != chart_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) {
    press_position_ = static_cast<QMouseEvent*>(event)->pos();
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    // A double click shows the whole archive; neither of its clicks opens a pass.
    click_timer_.stop();
    release_ends_double_click_ = true;
  } else if (event->type() == QEvent::MouseButtonRelease) {
    const auto* release = static_cast<QMouseEvent*>(event);
    if (release_ends_double_click_) {
      release_ends_double_click_ = false;
    } else if (release->button() == Qt::LeftButton &&
               (release->pos() - press_position_).manhattanLength() < kClickSlopPixels &&
               chart_->axisRect()->rect().contains(release->pos())) {
      clicked_at_ = chart_->xAxis->pixelToCoord(release->pos().x());
      click_timer_.start();
    }
  }
  // The base filter is always called and does not block the event, so QCustomPlot still receives
  // it for dragging and zooming.
  return QWidget::eventFilter(watched, event);
}

void TrendTab::ClickAt(double time) {
  // The 6 px reach is turned into seconds at the current zoom, and the passes are read only within
  // that reach either side of the time.
  const double reach =
      std::abs(chart_->xAxis->pixelToCoord(kPassClickReach) - chart_->xAxis->pixelToCoord(0));
  const TimeRange range{static_cast<int64_t>(std::floor(time - reach)),
                        static_cast<int64_t>(std::ceil(time + reach)) + 1};
  archive_.ReadPasses(range, this, [this, time](const std::vector<Pass>& passes) {
    const Pass* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const Pass& pass : passes) {
      const double distance =
          std::max({static_cast<double>(pass.start) - time, time - static_cast<double>(pass.end), 0.0});
      if (distance < best) {
        best = distance;
        nearest = &pass;
      }
    }
    if (nearest != nullptr) emit PassClicked(*nearest);
  });
}

void TrendTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The chosen view deferred by ArchiveChanged is read before the whole-span check runs.
  if (refetch_due_) {
    refetch_due_ = false;
    Refetch();
  }
  UpdateIfDue();
}

void TrendTab::ShowError(const QString& error) {
  // Emptying rows_ clears every graph; Draw then finds no value range and leaves the y axis as it
  // was.
  rows_ = {};
  Draw();
  message_->setText(error);
}

void TrendTab::UpdateIfDue() {
  // Nothing is read while the tab is hidden; the due flag stays set until showEvent calls this
  // again.
  if (!whole_span_due_ || !isVisible()) return;
  whole_span_due_ = false;
  // Cleared so that any tooltip answers still on their way for the old buckets find no entry and
  // are dropped.
  beacons_at_.clear();
  const int question = ++asked_;
  awaited_ = question;
  archive_.ReadSpan(this, [this, question](const ArchiveController::Span& span) {
    if (question != asked_) return;
    awaited_ = 0;
    if (!span.error.isEmpty()) {
      ShowError(span.error);
      return;
    }
    if (!span.first || !span.last) {
      ShowError(tr("no beacon in the archive"));
      return;
    }
    // A little room on either side, so that the first and the last beacon are not on the frame.
    const double length = std::max<double>(static_cast<double>(*span.last - *span.first), 60);
    setting_range_ = true;
    chart_->xAxis->setRange(static_cast<double>(*span.first) - length / 50,
                            static_cast<double>(*span.last) + 1 + length / 50);
    setting_range_ = false;
    Refetch();
  });
}

void TrendTab::OnRangeChanged() {
  // A range set from code is not the user's choice.
  if (setting_range_) return;
  zoomed_ = true;
  // Each change restarts the 150 ms timer, so a burst of wheel steps leads to one read once the
  // view has rested.
  refetch_timer_.start();
}

void TrendTab::Refetch() {
  refetch_timer_.stop();
  const QCPRange visible = chart_->xAxis->range();
  // floor and ceil widen the visible range to whole seconds.
  const TimeRange range{static_cast<int64_t>(std::floor(visible.lower)),
                        static_cast<int64_t>(std::ceil(visible.upper))};
  const int64_t seconds = range.to - range.from;
  if (seconds <= 0) return;
  const int pixels = std::max(chart_->axisRect()->width(), 1);
  // One bucket a pixel, capped by kMaxTrendBuckets, and never more buckets than seconds. For
  // example, 300 s across 600 px gives 300 buckets of one second each.
  const int buckets =
      static_cast<int>(std::clamp<int64_t>(seconds, 1, std::min<int64_t>(pixels, kMaxTrendBuckets)));
  // The channel is captured when the question is asked, so the caption names the channel the
  // answer is for.
  const int channel = channel_;
  const int question = ++asked_;
  awaited_ = question;
  archive_.ReadTrend(channel, range, buckets, this,
                     [this, question, channel](const ArchiveController::TrendAnswer& answer) {
                       // An answer to an older question is dropped; clearing awaited_ makes
                       // IsFetching report false.
                       if (question != asked_) return;
                       awaited_ = 0;
                       if (!answer.error.isEmpty()) {
                         ShowError(answer.error);
                         return;
                       }
                       std::vector<TrendBucketValues> values;
                       values.reserve(answer.buckets.size());
                       for (const TrendBucket& bucket : answer.buckets) {
                         values.push_back({bucket.from, bucket.to, bucket.count, bucket.min, bucket.max,
                                           bucket.mean, bucket.first, bucket.last});
                       }
                       // The buckets become rows, with kPassGapSeconds as the threshold that
                       // breaks the line.
                       rows_ = BuildTrendRows(values, kPassGapSeconds);
                       // The cache keys are bucket times of the old rows, so they no longer apply.
                       beacons_at_.clear();
                       message_->setText(CaptionOf(channel, rows_));
                       Draw();
                     });
}

void TrendTab::Draw() {
  const QVector<double> time(rows_.time.begin(), rows_.time.end());
  mean_->setData(time, QVector<double>(rows_.mean.begin(), rows_.mean.end()), true);
  // The band only when a pixel holds several beacons; else it is the line itself.
  const std::vector<double> none(rows_.Size(), std::numeric_limits<double>::quiet_NaN());
  const std::vector<double>& low = rows_.envelope ? rows_.min : none;
  const std::vector<double>& high = rows_.envelope ? rows_.max : none;
  min_->setData(time, QVector<double>(low.begin(), low.end()), true);
  max_->setData(time, QVector<double>(high.begin(), high.end()), true);
  QVector<double> lone_time;
  QVector<double> lone_mean;
  QVector<double> below;
  QVector<double> above;
  // A run of buckets the line draws shorter than a mark (a lone bucket: not at all) gets marks.
  const QCPAxis& axis = *chart_->xAxis;
  for (const TrendRun& run : TrendRuns(rows_)) {
    // A run whose first and last points are less than 3 px apart is marked. A lone bucket gives 0
    // px, so it is always marked.
    if (std::abs(axis.coordToPixel(rows_.time[run.last]) - axis.coordToPixel(rows_.time[run.first])) >=
        kLoneMarkSize)
      continue;
    for (size_t i = run.first; i <= run.last; ++i) {
      lone_time.append(rows_.time[i]);
      lone_mean.append(rows_.mean[i]);
      // The error bars take distances from the mean, not absolute values: for min 11.8, mean 12.0
      // and max 12.6, below is 0.2 and above is 0.6.
      below.append(rows_.mean[i] - rows_.min[i]);
      above.append(rows_.max[i] - rows_.mean[i]);
    }
  }
  lone_->setData(lone_time, lone_mean, true);
  lone_range_->setData(below, above);
  bool found = false;
  // The value range is taken from the graph that holds the lowest values, then widened by max_
  // when there is a band.
  const QCPRange values = (rows_.envelope ? min_ : mean_)->getValueRange(found);
  if (found) {
    QCPRange shown = values;
    if (rows_.envelope) shown.expand(max_->getValueRange(found));
    // The margin is 5% of the range but at least 0.5. A range from 11.8 to 12.6 is 0.8 wide, which
    // gives 0.04, so 0.5 applies and the axis runs from 11.3 to 13.1.
    const double margin = std::max(shown.size() * 0.05, 0.5);
    chart_->yAxis->setRange(shown.lower - margin, shown.upper + margin);
  }
  chart_->replot();
}

QString TrendTab::ToolTipAt(double time) {
  const std::optional<size_t> row = NearestTrendRow(rows_, time);
  if (!row) return {};
  const size_t i = *row;
  const int64_t first = rows_.first[i];
  const int64_t last = rows_.last[i];
  // The beacon nearest the pointer: the bucket's first or last one when the pointer is outside them,
  // else the one the archive names.
  const auto pointer = static_cast<int64_t>(std::floor(time));
  // The time asked about is the pointer's second, clamped into the bucket, so each bucket and
  // second is asked about once.
  const int64_t at = std::clamp(pointer, first, last);
  const BeaconsKey key{first, last, at};
  const auto known = beacons_at_.find(key);
  // Until the archive answers, the bucket's edge nearer the pointer is used; a tie gives the first
  // edge. With first 100, last 160 and the pointer at 120, 20 <= 40 picks 100.
  int64_t nearest = pointer - first <= last - pointer ? first : last;
  if (known != beacons_at_.end() && known->second.nearest) nearest = *known->second.nearest;

  const int channel = channel_;
  QString text = UtcText(nearest) + QLatin1Char('\n');
  text += rows_.count[i] == 1 ? tr("1 beacon") : tr("%1 beacons").arg(rows_.count[i]);
  // A single beacon shows its value with its unit. Several show min, mean and max, with the unit
  // written once, after max.
  if (rows_.count[i] == 1) {
    text += QLatin1Char('\n') + ChannelValueWithUnit(channel, rows_.mean[i], style_);
  } else {
    text +=
        QLatin1Char('\n') + tr("min %1 / mean %2 / max %3")
                                .arg(QString::fromStdString(ChannelValueText(channel, rows_.min[i], style_)),
                                     MeanText(channel, rows_.mean[i], style_),
                                     ChannelValueWithUnit(channel, rows_.max[i], style_));
  }
  // Once an answer is cached, the stations are added if there are any, and nothing more is asked.
  if (known != beacons_at_.end()) {
    QStringList shown;
    for (const std::string& station : known->second.stations) shown.append(FromLocal(station));
    if (!shown.isEmpty()) text += tr("\nstations: ") + shown.join(QStringLiteral(", "));
    return text;
  }
  // Asked once; the tooltip shows the answer when it comes and the pointer is still there.
  beacons_at_[key] = {};
  archive_.ReadBeaconsAt({first, last + 1}, at, this, [this, key](const ArchiveController::BeaconsAt& found) {
    const auto asked = beacons_at_.find(key);
    if (asked == beacons_at_.end()) return;  // the view was read again meanwhile
    asked->second = found;
    // The answer is kept even when no tooltip is showing, so the next hover uses it.
    if (!QToolTip::isVisible()) return;
    const double now_at = chart_->xAxis->pixelToCoord(chart_->mapFromGlobal(tip_position_).x());
    const std::optional<size_t> under = NearestTrendRow(rows_, now_at);
    // The tooltip is redrawn only if the pointer is still over the same bucket; the new ToolTipAt
    // call then finds the answer in the cache.
    if (under && rows_.first[*under] == std::get<0>(key) && rows_.last[*under] == std::get<1>(key))
      QToolTip::showText(tip_position_, ToolTipAt(now_at), chart_);
  });
  return text;
}

void TrendTab::OnMouseMove(QMouseEvent* event) {
  const double time = chart_->xAxis->pixelToCoord(event->position().x());
  const std::optional<size_t> row = NearestTrendRow(rows_, time);
  // The tooltip hides when there are no rows, or when the nearest point lies more than 20 px
  // across from the pointer.
  if (!row ||
      std::abs(chart_->xAxis->coordToPixel(rows_.time[*row]) - event->position().x()) > kToolTipReach) {
    QToolTip::hideText();
    return;
  }
  // The global position is kept so that a late archive answer can show its tooltip in the same
  // place.
  tip_position_ = event->globalPosition().toPoint();
  QToolTip::showText(tip_position_, ToolTipAt(time), chart_);
}

}  // namespace vorsta
