/*
 * Handles choosing a channel row and drawing the two charts that follow from it. SelectChannel
 * records the channel, unchecks every other selector, moves the highlight colour from the
 * previously highlighted value box to the new one, then plots that channel's history and, when the
 * channel belongs to a magnetometer group, that group's chart. RefreshAfterLoad runs after a load:
 * it enables the navigator, sets its maximum from the record count, shows record 1 and selects the
 * start channel. Both charts read their rows from the session's record store and format values in
 * the window's text style.
 */
#include <algorithm>

#include "chart/chart_data.h"
#include "ui/main_window.h"
#include "ui/row_chart.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

// The one series colour of the history chart.
inline const QColor kHistoryColour(0, 90, 170);
// One colour per series of a magnetometer group chart, indexed like the group's series names and
// channels.
inline const std::array<QColor, kGroupSeriesCount> kGroupColours = {QColor(70, 130, 180), QColor(0, 206, 209),
                                                                    QColor(34, 139, 34), QColor(176, 48, 96)};

// The chart's own pen widths, in pixels: a hairline outline for bars, a clearly thicker line.
constexpr double kBarOutlineWidth = 1;
// History chart pen when "B" is unchecked; a checked "B" draws bars with the hairline outline
// instead.
constexpr double kThickLineWidth = 2.5;
// The group chart is always drawn as lines at this width.
constexpr double kGroupLineWidth = 1.5;

QString QtText(const std::string& text) { return QString::fromStdString(text); }

// The text of a hovered chart value: ChannelValueText's text, then a space and the catalogue unit.
// Channels with no unit, or shown as time, get the value text alone. If the value text were "3.2"
// and the unit "V", the result would be "3.2 V".
QString ValueWithUnit(int channel, double value, const ValueTextStyle& style) {
  std::string text = ChannelValueText(channel, value, style);
  const std::string_view unit = kChannelCatalogue[static_cast<size_t>(channel)].unit;
  if (!unit.empty() && kChannelCatalogue[static_cast<size_t>(channel)].display != DisplayClass::kTime) {
    text += ' ';
    text += unit;
  }
  return QtText(text);
}

}  // namespace

// Only this row's value box changes; the palette is rebuilt from the colour each time.
void MainWindow::ShowValueBoxColour(int channel, const QColor& colour) {
  form_.rows[static_cast<size_t>(channel)].value_box->setPalette(ValueBoxPalette(colour));
}

// An index outside the catalogue is ignored and nothing changes.
void MainWindow::SelectChannel(int channel) {
  if (!IsChannel(channel)) return;
  selected_channel_ = channel;
  form_.history_frame->setTitle(QtText(ChannelTitle(channel)));
  // The selectors are not auto-exclusive across frames and tabs, so this loop is what keeps a
  // single one checked; the chosen one is checked only after it.
  for (int i = 0; i < kChannelCount; ++i) {
    if (i != channel) form_.rows[static_cast<size_t>(i)].selector->setChecked(false);
  }
  // Only the box that was yellow needs its white back.
  if (yellow_channel_ >= 0 && yellow_channel_ != channel)
    ShowValueBoxColour(yellow_channel_, kValueBoxColour);
  // A negative yellow_channel_ means no box is highlighted. The new box is coloured even when it
  // was already yellow, and remembering it here lets the next selection restore it.
  ShowValueBoxColour(channel, kSelectedValueBoxColour);
  yellow_channel_ = channel;
  form_.rows[static_cast<size_t>(channel)].selector->setChecked(true);
  PlotChannelHistory(channel);
  // Only channels in a magnetometer group redraw the group chart; for any other channel it keeps
  // its last drawing.
  if (const auto group = GroupOfChannel(channel)) PlotGroupChart(*group);
}

void MainWindow::PlotChannelHistory(int channel) {
  if (!IsChannel(channel)) return;
  // The "B" box chooses both the chart style and the pen width.
  const bool bars = form_.history_bars->isChecked();
  RowChart& chart = *form_.history_chart;
  // The spacing is set only when HistoryLabelSpacing yields one; otherwise the chart keeps the
  // spacing it had.
  if (const auto spacing = HistoryLabelSpacing(session_.store.RecordCount())) chart.SetLabelSpacing(spacing);
  HistoryChartRows rows = BuildHistoryChartRows(session_.store, channel);
  const ValueTextStyle style = TextStyle();
  // The channel and a copy of the style are captured, so a later change of style shows only after
  // the next plot.
  chart.SetValueText([channel, style](int, double value) { return ValueWithUnit(channel, value, style); });
  std::vector<ChartSeries> series(1);
  series[0].name = QtText(std::string(kChannelCatalogue[static_cast<size_t>(channel)].name));
  series[0].colour = kHistoryColour;
  series[0].values = std::move(rows.values);
  chart.SetRows(std::move(rows.labels), std::move(series), bars ? ChartStyle::kBars : ChartStyle::kLines,
                bars ? kBarOutlineWidth : kThickLineWidth);
}

void MainWindow::PlotGroupChart(MagnetometerGroup group) {
  RowChart& chart = *form_.group_chart;
  if (const auto spacing = HistoryLabelSpacing(session_.store.RecordCount())) chart.SetLabelSpacing(spacing);
  GroupChartRows rows = BuildGroupChartRows(session_.store, group);
  const MagnetometerGroupInfo& info = GroupInfo(group);
  const ValueTextStyle style = TextStyle();
  // The series index picks the channel in info.channels, so each series is formatted with its own
  // channel's unit.
  chart.SetValueText([info, style](int series, double value) {
    return ValueWithUnit(info.channels[static_cast<size_t>(series)], value, style);
  });
  // rows.series and info.series_names are read for each of the kGroupSeriesCount series.
  std::vector<ChartSeries> series(kGroupSeriesCount);
  for (size_t s = 0; s < series.size(); ++s) {
    series[s].name = QtText(std::string(info.series_names[s]));
    series[s].colour = kGroupColours[s];
    series[s].values = std::move(rows.series[s]);
  }
  chart.SetRows(std::move(rows.labels), std::move(series), ChartStyle::kLines, kGroupLineWidth);
}

void MainWindow::RefreshAfterLoad() {
  const int count = session_.store.RecordCount();
  form_.navigator->setEnabled(true);
  // Shows the navigator's position before its maximum changes.
  SetPositionText(form_.navigator->value());
  // The navigator's range never falls below its minimum of 1; lowering the maximum under the
  // position moves the navigator, and that move shows the record it lands on.
  form_.navigator->setMaximum(std::max(count, 1));
  // Record 1 is shown explicitly: when the navigator already stands at 1, setting the maximum
  // moves nothing and shows nothing.
  ShowRecord(1);
  // Selecting the start channel also draws the history and, for a magnetometer channel, the group
  // chart.
  SelectChannel(kStartChannel);
}

}  // namespace vorsta
