/*
 * Builds the axis shared by the record charts and the history frame that charts one channel over
 * every record. Both this panel and the group chart use RecordTimeAxis. HistoryPanel places its
 * chart above a Bars box, redraws when the box is toggled or the limits change, and passes chart
 * clicks on as RecordClicked. Plot remembers the channel, so Redraw repeats it over the store's
 * current records with the current box state and limits.
 */
#include "ui/history_panel.h"

#include <QGridLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "chart/chart_data.h"
#include "chart/time_axis.h"
#include "ingest/civil_time.h"
#include "ui/limit_bands.h"
#include "ui/row_chart.h"
#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

inline const QColor kHistoryColour(0, 90, 170);

// The chart's own pen widths, in pixels: a hairline outline for bars, a clearly thicker line.
constexpr double kBarOutlineWidth = 1;
constexpr double kThickLineWidth = 2.5;
// The height at which a chart of a pass is read at a glance, and the least it keeps on a small screen
// (where the channel panel keeps its rows first), in logical pixels.
constexpr int kReadableChartHeight = 150;
constexpr int kLeastChartHeight = 80;

// "YYYY-MM-DD" of a "YYYY-MM-DD hh:nn:ss UTC" time text.
constexpr size_t kDateLength = 10;
constexpr size_t kDateTimeLength = 19;

}  // namespace

TimeAxisRows RecordTimeAxis(const RecordStore& store) {
  TimeAxisRows axis;
  // When RecordTimes gives no times, the records are placed and labelled by their numbers instead.
  std::optional<std::vector<double>> times = RecordTimes(store);
  if (!times) {
    axis.labels = RowNumberLabels(static_cast<size_t>(store.RecordCount()));
    axis.title = HistoryPanel::tr("record");
    return axis;
  }
  axis.times = std::move(*times);
  // The times may come in any order, so the dates compared come from the smallest and largest
  // time, not from the first and last record.
  const auto [earliest, latest] = std::minmax_element(axis.times.begin(), axis.times.end());
  const auto date_of = [](double seconds) {
    return UtcFrameTimeText(static_cast<int64_t>(seconds)).substr(0, kDateLength);
  };
  const std::string first_date = date_of(*earliest);
  const bool one_day = first_date == date_of(*latest);
  axis.labels.reserve(axis.times.size());
  // Records are numbered from 1, giving one label per record in store order, matching the times.
  // On one day a label comes from RowTimeLabel. Across days it is the first 19 characters,
  // "YYYY-MM-DD hh:nn:ss" without " UTC", and std::min allows for shorter texts.
  for (int n = 1; n <= store.RecordCount(); ++n) {
    const std::string& text = store.Record(n).time_text;
    axis.labels.push_back(one_day ? RowTimeLabel(text)
                                  : text.substr(0, std::min(text.size(), kDateTimeLength)));
  }
  axis.title = one_day ? HistoryPanel::tr("UTC %1").arg(QString::fromStdString(first_date))
                       : HistoryPanel::tr("UTC date and time");
  return axis;
}

HistoryPanel::HistoryPanel(const RecordStore& store, const ValueTextStyle& style, QWidget* parent)
    : QGroupBox(parent), store_(store), style_(style) {
  setObjectName(QStringLiteral("Frame1"));
  setFont(SansSerifFont(9.75, true));
  setPalette(PanelPalette());

  chart_ = new RowChart(this);
  chart_->setObjectName(QStringLiteral("MSChart1"));
  chart_->setFont(SansSerifFont(8.25));
  chart_->SetLegendVisible(false);
  // With this minimum, the frame can shrink on a small screen while the chart keeps 80 pixels.
  chart_->setMinimumHeight(kLeastChartHeight);
  // "Bars" stands beside the chart, below its plot area, where it covers no label.
  bars_ = new QCheckBox(tr("Bars"), this);
  bars_->setObjectName(QStringLiteral("Check1"));
  bars_->setChecked(true);
  bars_->setFont(SansSerifFont(8.25));
  bars_->setPalette(PanelPalette());
  bars_->setToolTip(
      tr("Bars from zero (checked) or a line: a line shows small changes, such as Battery Volt's "
         "8.05-8.07 V, that bars of nearly equal height hide"));

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(TwipsToPixels(120), TwipsToPixels(240), TwipsToPixels(120), TwipsToPixels(60));
  layout->setSpacing(0);
  layout->addWidget(chart_, 0, 0);
  layout->addWidget(bars_, 1, 0, Qt::AlignRight);
  // The chart takes all the spare height; the box row keeps only its own height.
  layout->setRowStretch(0, 1);

  // Toggling the box replots the current channel in the other style.
  connect(bars_, &QCheckBox::toggled, this, &HistoryPanel::Redraw);
  connect(chart_, &RowChart::RowClicked, this, &HistoryPanel::RecordClicked);
}

void HistoryPanel::Plot(int channel) {
  // An invalid channel does nothing, and that includes the starting -1. So Redraw or SetLimits
  // before the first Plot is harmless.
  if (!IsChannel(channel)) return;
  channel_ = channel;
  setTitle(QString::fromStdString(ChannelTitle(channel)));
  const bool bars = bars_->isChecked();
  if (const auto spacing = HistoryLabelSpacing(store_.RecordCount())) chart_->SetLabelSpacing(spacing);
  HistoryChartRows rows = BuildHistoryChartRows(store_, channel);
  TimeAxisRows axis = RecordTimeAxis(store_);
  chart_->SetAxisTitles(axis.title, ChannelUnit(channel));
  chart_->SetRowTimes(std::move(axis.times));
  // The style is copied for the same reason as in the group chart: the texts keep this Plot's
  // style until the next Plot.
  const ValueTextStyle style = style_;
  chart_->SetValueText(
      [channel, style](int, double value) { return ChannelValueWithUnit(channel, value, style); });
  std::vector<ChartSeries> series(1);
  const std::string_view name = kChannelCatalogue[static_cast<size_t>(channel)].name;
  series[0].name = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  series[0].colour = kHistoryColour;
  series[0].values = std::move(rows.values);
  // Bars get a hairline outline of 1 pixel and lines a 2.5-pixel pen.
  chart_->SetRows(std::move(axis.labels), std::move(series), bars ? ChartStyle::kBars : ChartStyle::kLines,
                  bars ? kBarOutlineWidth : kThickLineWidth);
  // ShowLimitBands first clears the old bands, so with no limit set, or none for this channel, any
  // earlier bands disappear.
  ShowLimitBands(*chart_, limits_ != nullptr ? limits_->Limits(channel) : nullptr);
}

void HistoryPanel::MarkRecord(int n) { chart_->SetMarkedRow(n); }

int HistoryPanel::ReadableHeight() const {
  // The minimum hint already holds the chart's 80-pixel minimum, so adding 150 - 80 = 70 gives the
  // height with a 150-pixel chart. For example, a minimum of 130 gives 200.
  return minimumSizeHint().height() + kReadableChartHeight - kLeastChartHeight;
}

}  // namespace vorsta
