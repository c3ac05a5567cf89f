// A channel's yellow and red limits drawn on a chart as bands across its whole width, behind the
// values: red beyond a red limit, yellow between a yellow limit and the red one (or beyond the yellow
// limit where the channel has no red one on that side), and a dashed line at each limit.
#pragma once

#include <qcustomplot.h>

#include "limits/channel_limits.h"

namespace vorsta {

// The layer of the bands, below the grid.
inline constexpr const char* kLimitBandsLayer = "limitBands";

// Replaces the bands of the chart with those of the limits; nullptr (a channel without limits) leaves
// none. The chart is redrawn when next it can be.
void ShowLimitBands(QCustomPlot& plot, const ChannelLimits* limits);

}  // namespace vorsta
