/*
 * Draws the four series of a magnetometer group over all records of the store, on the same axis
 * that RecordTimeAxis gives the history chart: record times when there are any, record numbers
 * otherwise. The constructor places the chart and covers it with a rich-text hint. Plot hides the
 * hint, remembers the group and rebuilds the labels, times, value text and series from scratch, so
 * Redraw can repeat the drawing over whatever records the store holds by then.
 */
#include "ui/group_chart.h"

#include <array>
#include <utility>
#include <vector>

#include "ui/history_panel.h"
#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

inline const std::array<QColor, kGroupSeriesCount> kGroupColours = {QColor(70, 130, 180), QColor(0, 206, 209),
                                                                    QColor(34, 139, 34), QColor(176, 48, 96)};
constexpr double kGroupLineWidth = 1.5;

}  // namespace

GroupChart::GroupChart(const RecordStore& store, const ValueTextStyle& style, QWidget* parent)
    : RowChart(parent), store_(store), style_(style) {
  setObjectName(QStringLiteral("MSChart2"));
  setGeometry(TwipsRect(120, 1680, 9015, 3375));
  SetLegendVisible(true);
  hint_ = new QLabel(tr("<p><b>No group drawn yet.</b></p>"
                        "<p>Click a channel of a group above (field strength, calibrated field strength or "
                        "field direction) to draw its four panels X-, X+, Y-, Y+ here over all records.</p>"),
                     this);
  hint_->setObjectName(QStringLiteral("GroupChartHint"));
  hint_->setTextFormat(Qt::RichText);
  hint_->setWordWrap(true);
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setAutoFillBackground(true);
  hint_->setPalette(PanelPalette());
  // The hint fills the whole chart; resizeEvent keeps it that size.
  hint_->setGeometry(rect());
}

void GroupChart::resizeEvent(QResizeEvent* event) {
  RowChart::resizeEvent(event);
  hint_->setGeometry(rect());
}

void GroupChart::Plot(MagnetometerGroup group) {
  group_ = group;
  hint_->hide();
  // The label spacing changes only when HistoryLabelSpacing gives a value; otherwise the chart
  // keeps its earlier spacing.
  if (const auto spacing = HistoryLabelSpacing(store_.RecordCount())) SetLabelSpacing(spacing);
  GroupChartRows rows = BuildGroupChartRows(store_, group);
  const MagnetometerGroupInfo& info = GroupInfo(group);
  TimeAxisRows axis = RecordTimeAxis(store_);
  // The value axis is titled with the unit of the group's first channel.
  SetAxisTitles(axis.title, ChannelUnit(info.channels[0]));
  SetRowTimes(std::move(axis.times));
  // The style is copied into the value-text function, so the chart's texts follow the style as it
  // was at this Plot; a later style change shows after the next Plot or Redraw.
  const ValueTextStyle style = style_;
  // series is an index into the vector built below, 0 to kGroupSeriesCount - 1, and it picks the
  // group channel at the same position.
  SetValueText([info, style](int series, double value) {
    return ChannelValueWithUnit(info.channels[static_cast<size_t>(series)], value, style);
  });
  std::vector<ChartSeries> series(kGroupSeriesCount);
  for (size_t s = 0; s < series.size(); ++s) {
    series[s].name =
        QString::fromUtf8(info.series_names[s].data(), static_cast<qsizetype>(info.series_names[s].size()));
    series[s].colour = kGroupColours[s];
    series[s].values = std::move(rows.series[s]);
  }
  SetRows(std::move(axis.labels), std::move(series), ChartStyle::kLines, kGroupLineWidth);
}

void GroupChart::Redraw() {
  if (group_) Plot(*group_);
}

}  // namespace vorsta
