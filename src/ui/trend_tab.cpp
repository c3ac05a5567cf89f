#include "ui/trend_tab.h"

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
#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

inline const QColor kTrendColour(0, 0, 160);
inline const QColor kEnvelopeColour(0, 0, 160, 60);
// Zooming and panning fire many range changes: the archive is read once the view has rested.
constexpr int kRefetchDelayMs = 150;
// A tooltip names a point at most this far from the mouse, in pixels.
constexpr double kToolTipReach = 20;
// The mark of a run of buckets narrower than itself, in pixels: a pass narrower than a pixel stays in
// sight.
constexpr double kLoneMarkSize = 3;

QString UtcText(int64_t unix_seconds) {
  QString text = QString::fromStdString(IsoUtcText(unix_seconds));
  text.replace(QLatin1Char('T'), QLatin1Char(' '));
  if (text.endsWith(QLatin1Char('Z'))) text.chop(1);
  return TrendTab::tr("%1 UTC").arg(text);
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

  min_ = chart_->addGraph();
  max_ = chart_->addGraph();
  mean_ = chart_->addGraph();
  min_->setPen(Qt::NoPen);
  max_->setPen(Qt::NoPen);
  max_->setBrush(kEnvelopeColour);
  max_->setChannelFillGraph(min_);
  mean_->setPen(QPen(kTrendColour, 1));
  lone_ = chart_->addGraph();
  lone_->setLineStyle(QCPGraph::lsNone);
  lone_->setScatterStyle(
      QCPScatterStyle(QCPScatterStyle::ssSquare, kTrendColour, kTrendColour, kLoneMarkSize));
  lone_range_ = new QCPErrorBars(chart_->xAxis, chart_->yAxis);
  lone_range_->setDataPlottable(lone_);
  lone_range_->setPen(QPen(kTrendColour, 1));
  lone_range_->setWhiskerWidth(kLoneMarkSize);

  message_ = new QLabel;
  message_->setObjectName(QStringLiteral("TrendMessage"));
  message_->setFont(SansSerifFont(8.25));
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(60));
  layout->setSpacing(TwipsToPixels(60));
  layout->addWidget(chart_, 1);
  layout->addWidget(message_);

  refetch_timer_.setSingleShot(true);
  refetch_timer_.setInterval(kRefetchDelayMs);
  connect(&refetch_timer_, &QTimer::timeout, this, &TrendTab::Refetch);
  connect(chart_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, &TrendTab::OnRangeChanged);
  connect(chart_, &QCustomPlot::mouseMove, this, &TrendTab::OnMouseMove);
}

void TrendTab::SetChannel(int channel) {
  if (!IsChannel(channel)) return;
  channel_ = channel;
  whole_span_due_ = true;
  UpdateIfDue();
}

void TrendTab::ArchiveChanged() {
  whole_span_due_ = true;
  UpdateIfDue();
}

void TrendTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  UpdateIfDue();
}

void TrendTab::ShowError(const QString& error) {
  rows_ = {};
  Draw();
  message_->setText(error);
}

void TrendTab::UpdateIfDue() {
  if (!whole_span_due_ || !isVisible()) return;
  whole_span_due_ = false;
  chart_->yAxis->setLabel(QString::fromStdString(ChannelTitle(channel_)));
  stations_.clear();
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
  if (setting_range_) return;
  refetch_timer_.start();
}

void TrendTab::Refetch() {
  refetch_timer_.stop();
  const QCPRange visible = chart_->xAxis->range();
  const TimeRange range{static_cast<int64_t>(std::floor(visible.lower)),
                        static_cast<int64_t>(std::ceil(visible.upper))};
  const int64_t seconds = range.to - range.from;
  if (seconds <= 0) return;
  const int pixels = std::max(chart_->axisRect()->width(), 1);
  const int buckets =
      static_cast<int>(std::clamp<int64_t>(seconds, 1, std::min<int64_t>(pixels, kMaxTrendBuckets)));
  const int channel = channel_;
  const int question = ++asked_;
  awaited_ = question;
  archive_.ReadTrend(
      channel, range, buckets, this,
      [this, question, channel, range](const ArchiveController::TrendAnswer& answer) {
        if (question != asked_) return;
        awaited_ = 0;
        if (!answer.error.isEmpty()) {
          ShowError(answer.error);
          return;
        }
        std::vector<TrendBucketValues> values;
        values.reserve(answer.buckets.size());
        for (const TrendBucket& bucket : answer.buckets) {
          values.push_back({bucket.from, bucket.to, bucket.count, bucket.min, bucket.max, bucket.mean});
        }
        rows_ = BuildTrendRows(values, kPassGapSeconds);
        stations_.clear();
        int64_t beacons = 0;
        for (const int64_t count : rows_.count) beacons += count;
        message_->setText(
            QString::fromStdString(ChannelTitle(channel)) +
            tr(": %1 values from %2 to %3").arg(beacons).arg(UtcText(range.from), UtcText(range.to)));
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
    if (std::abs(axis.coordToPixel(rows_.time[run.last]) - axis.coordToPixel(rows_.time[run.first])) >=
        kLoneMarkSize)
      continue;
    for (size_t i = run.first; i <= run.last; ++i) {
      lone_time.append(rows_.time[i]);
      lone_mean.append(rows_.mean[i]);
      below.append(rows_.mean[i] - rows_.min[i]);
      above.append(rows_.max[i] - rows_.mean[i]);
    }
  }
  lone_->setData(lone_time, lone_mean, true);
  lone_range_->setData(below, above);
  bool found = false;
  const QCPRange values = (rows_.envelope ? min_ : mean_)->getValueRange(found);
  if (found) {
    QCPRange shown = values;
    if (rows_.envelope) shown.expand(max_->getValueRange(found));
    const double margin = std::max(shown.size() * 0.05, 0.5);
    chart_->yAxis->setRange(shown.lower - margin, shown.upper + margin);
  }
  chart_->replot();
}

QString TrendTab::ToolTipAt(double time) {
  const std::optional<size_t> row = NearestTrendRow(rows_, time);
  if (!row) return {};
  const size_t i = *row;
  const char separator = style_.decimal_separator;
  QString text = UtcText(static_cast<int64_t>(rows_.time[i])) + QStringLiteral("\n") +
                 QString::fromStdString(FormatGeneralNumber(rows_.mean[i], separator));
  if (rows_.count[i] > 1) {
    text += tr(" (mean of %1, %2 to %3)")
                .arg(rows_.count[i])
                .arg(QString::fromStdString(FormatGeneralNumber(rows_.min[i], separator)),
                     QString::fromStdString(FormatGeneralNumber(rows_.max[i], separator)));
  }
  const std::pair<int64_t, int64_t> bucket{rows_.from[i], rows_.to[i]};
  const auto known = stations_.find(bucket);
  if (known != stations_.end()) return text + known->second;
  // Asked once; the tooltip shows them when the archive has answered and the pointer is still there.
  stations_[bucket] = QString();
  archive_.ReadStations(
      {bucket.first, bucket.second}, this, [this, bucket](const std::vector<std::string>& names) {
        QStringList shown;
        for (const std::string& station : names) shown.append(FromLocal(station));
        stations_[bucket] =
            shown.isEmpty() ? QString() : tr("\nstations: ") + shown.join(QStringLiteral(", "));
        if (shown.isEmpty() || !QToolTip::isVisible()) return;
        const double pointer = chart_->xAxis->pixelToCoord(chart_->mapFromGlobal(tip_position_).x());
        const std::optional<size_t> under = NearestTrendRow(rows_, pointer);
        if (under && rows_.from[*under] == bucket.first && rows_.to[*under] == bucket.second)
          QToolTip::showText(tip_position_, ToolTipAt(rows_.time[*under]), chart_);
      });
  return text;
}

void TrendTab::OnMouseMove(QMouseEvent* event) {
  const double time = chart_->xAxis->pixelToCoord(event->position().x());
  const std::optional<size_t> row = NearestTrendRow(rows_, time);
  if (!row ||
      std::abs(chart_->xAxis->coordToPixel(rows_.time[*row]) - event->position().x()) > kToolTipReach) {
    QToolTip::hideText();
    return;
  }
  tip_position_ = event->globalPosition().toPoint();
  QToolTip::showText(tip_position_, ToolTipAt(rows_.time[*row]), chart_);
}

}  // namespace vorsta
