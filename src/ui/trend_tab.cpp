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

QString UtcText(int64_t unix_seconds) {
  QString text = QString::fromStdString(IsoUtcText(unix_seconds));
  text.replace(QLatin1Char('T'), QLatin1Char(' '));
  if (text.endsWith(QLatin1Char('Z'))) text.chop(1);
  return text + QStringLiteral(" UTC");
}

}  // namespace

TrendTab::TrendTab(ArchiveSource archive, const ValueTextStyle& style, QWidget* parent)
    : QWidget(parent), archive_(std::move(archive)), style_(style) {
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
  chart_->xAxis->setLabel(QStringLiteral("UTC"));
  chart_->setMouseTracking(true);

  min_ = chart_->addGraph();
  max_ = chart_->addGraph();
  mean_ = chart_->addGraph();
  min_->setPen(Qt::NoPen);
  max_->setPen(Qt::NoPen);
  max_->setBrush(kEnvelopeColour);
  max_->setChannelFillGraph(min_);
  mean_->setPen(QPen(kTrendColour, 1));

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

void TrendTab::UpdateIfDue() {
  if (!whole_span_due_ || !isVisible()) return;
  whole_span_due_ = false;
  chart_->yAxis->setLabel(QString::fromStdString(ChannelTitle(channel_)));
  QString error;
  ArchiveStore* store = archive_(error);
  const std::optional<int64_t> first =
      store ? store->BeaconTimeFrom(std::numeric_limits<int64_t>::min()) : std::nullopt;
  const std::optional<int64_t> last =
      store ? store->BeaconTimeBefore(std::numeric_limits<int64_t>::max()) : std::nullopt;
  if (!first || !last) {
    rows_ = {};
    Draw();
    message_->setText(store == nullptr ? error : QStringLiteral("no beacon in the archive"));
    return;
  }
  // A little room on either side, so that the first and the last beacon are not on the frame.
  const double span = std::max<double>(static_cast<double>(*last - *first), 60);
  setting_range_ = true;
  chart_->xAxis->setRange(static_cast<double>(*first) - span / 50,
                          static_cast<double>(*last) + 1 + span / 50);
  setting_range_ = false;
  Refetch();
}

void TrendTab::OnRangeChanged() {
  if (setting_range_) return;
  refetch_timer_.start();
}

void TrendTab::Refetch() {
  refetch_timer_.stop();
  QString error;
  ArchiveStore* store = archive_(error);
  if (store == nullptr) {
    rows_ = {};
    Draw();
    message_->setText(error);
    return;
  }
  const QCPRange visible = chart_->xAxis->range();
  const TimeRange range{static_cast<int64_t>(std::floor(visible.lower)),
                        static_cast<int64_t>(std::ceil(visible.upper))};
  const int64_t seconds = range.to - range.from;
  if (seconds <= 0) return;
  const int pixels = std::max(chart_->axisRect()->width(), 1);
  const int buckets =
      static_cast<int>(std::clamp<int64_t>(seconds, 1, std::min<int64_t>(pixels, kMaxTrendBuckets)));
  const TrendResult trend = vorsta::Trend(*store, channel_, range, buckets);
  if (!trend.ok) {
    rows_ = {};
    Draw();
    message_->setText(FromLocal(store->Location()) + QStringLiteral(": ") + FromLocal(trend.error));
    return;
  }
  std::vector<TrendBucketValues> values;
  values.reserve(trend.buckets.size());
  for (const TrendBucket& bucket : trend.buckets)
    values.push_back({bucket.from, bucket.to, bucket.count, bucket.min, bucket.max, bucket.mean});
  rows_ = BuildTrendRows(values, kPassGapSeconds);
  int64_t beacons = 0;
  for (const int64_t count : rows_.count) beacons += count;
  message_->setText(
      QString::fromStdString(ChannelTitle(channel_)) +
      QStringLiteral(": %1 values from %2 to %3").arg(beacons).arg(UtcText(range.from), UtcText(range.to)));
  Draw();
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
    text += QStringLiteral(" (mean of %1, %2 to %3)")
                .arg(rows_.count[i])
                .arg(QString::fromStdString(FormatGeneralNumber(rows_.min[i], separator)),
                     QString::fromStdString(FormatGeneralNumber(rows_.max[i], separator)));
  }
  QString error;
  if (ArchiveStore* store = archive_(error)) {
    std::vector<std::string> stations;
    if (store->Stations({rows_.from[i], rows_.to[i]}, stations).ok && !stations.empty()) {
      QStringList names;
      for (const std::string& station : stations) names.append(FromLocal(station));
      text += QStringLiteral("\nstations: ") + names.join(QStringLiteral(", "));
    }
  }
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
  QToolTip::showText(event->globalPosition().toPoint(), ToolTipAt(rows_.time[*row]), chart_);
}

}  // namespace vorsta
