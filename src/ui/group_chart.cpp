#include "ui/group_chart.h"

#include <array>
#include <utility>
#include <vector>

#include "chart/time_axis.h"
#include "ui/history_panel.h"
#include "ui/twips.h"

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
}

void GroupChart::Plot(MagnetometerGroup group) {
  group_ = group;
  if (const auto spacing = HistoryLabelSpacing(store_.RecordCount())) SetLabelSpacing(spacing);
  GroupChartRows rows = BuildGroupChartRows(store_, group);
  const MagnetometerGroupInfo& info = GroupInfo(group);
  std::vector<std::string> time_labels;
  time_labels.reserve(rows.labels.size());
  for (int n = 1; n <= store_.RecordCount(); ++n)
    time_labels.push_back(RowTimeLabel(store_.Record(n).time_text));
  TimeAxisRows axis = RecordTimeAxis(store_, std::move(time_labels));
  SetAxisTitles(axis.title, ChannelUnit(info.channels[0]));
  SetRowTimes(RecordTimes(store_).value_or(std::vector<double>()));
  const ValueTextStyle style = style_;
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
