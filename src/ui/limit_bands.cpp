/*
 * Draws channel limits behind a QCustomPlot chart as translucent bands and dashed lines, on a
 * layer of their own below the grid layer. ShowLimitBands first removes every item on that layer,
 * so each call replaces the earlier bands. It then adds a red band beyond each red limit, a yellow
 * band from each yellow limit to the red one (or to the plot edge), and a dashed line at each
 * limit given.
 */
#include "ui/limit_bands.h"

#include <optional>

namespace vorsta {

namespace {

const QColor kYellowBand(255, 200, 0, 70);
const QColor kRedBand(230, 40, 40, 60);
const QColor kYellowLine(200, 150, 0);
const QColor kRedLine(200, 30, 30);

QCPLayer* BandLayer(QCustomPlot& plot) {
  const QString name = QString::fromLatin1(kLimitBandsLayer);
  if (QCPLayer* layer = plot.layer(name)) return layer;
  // The layer is created once, below the grid, so the bands lie under the grid lines and the data.
  plot.addLayer(name, plot.layer(QStringLiteral("grid")), QCustomPlot::limBelow);
  return plot.layer(name);
}

// An edge of a band: a value of the channel, or the top (0) or bottom (1) of the plot area, which
// a band beyond a one-sided limit reaches whatever the values in view.
struct Edge {
  std::optional<double> value;
  double open_end;
};

void SetEdge(QCPItemPosition* position, double x_ratio, const Edge& edge) {
  position->setTypeX(QCPItemPosition::ptAxisRectRatio);
  // x always runs over the full width as a ratio from 0 to 1; y is a channel value, or the plot's
  // top or bottom edge when a limit is missing.
  position->setTypeY(edge.value ? QCPItemPosition::ptPlotCoords : QCPItemPosition::ptAxisRectRatio);
  position->setCoords(x_ratio, edge.value.value_or(edge.open_end));
}

void AddBand(QCustomPlot& plot, QCPLayer* layer, const Edge& top, const Edge& bottom, const QColor& colour) {
  auto* band = new QCPItemRect(&plot);
  band->setLayer(layer);
  band->setSelectable(false);
  band->setPen(Qt::NoPen);
  band->setBrush(colour);
  SetEdge(band->topLeft, 0, top);
  SetEdge(band->bottomRight, 1, bottom);
}

void AddLine(QCustomPlot& plot, QCPLayer* layer, double value, const QColor& colour) {
  auto* line = new QCPItemStraightLine(&plot);
  line->setLayer(layer);
  line->setSelectable(false);
  line->setPen(QPen(colour, 1, Qt::DashLine));
  line->point1->setTypeX(QCPItemPosition::ptAxisRectRatio);
  line->point2->setTypeX(QCPItemPosition::ptAxisRectRatio);
  line->point1->setCoords(0, value);
  line->point2->setCoords(1, value);
}

}  // namespace

void ShowLimitBands(QCustomPlot& plot, const ChannelLimits* limits) {
  QCPLayer* layer = BandLayer(plot);
  // Items are removed from the end backwards, so a removal does not shift the indexes still to be
  // visited.
  for (int i = plot.itemCount() - 1; i >= 0; --i) {
    if (plot.item(i)->layer() == layer) plot.removeItem(i);
  }
  if (limits != nullptr) {
    constexpr double kTop = 0;
    constexpr double kBottom = 1;
    // For example, red_high 9 and yellow_high 8 give a red band from the top down to 9 and a
    // yellow band from 9 to 8. Without red_high, the yellow band reaches from the top down to 8.
    const Edge above_red_high{limits->red_high, kTop};
    const Edge below_red_low{limits->red_low, kBottom};
    if (limits->red_high) AddBand(plot, layer, {std::nullopt, kTop}, above_red_high, kRedBand);
    if (limits->yellow_high) AddBand(plot, layer, above_red_high, {limits->yellow_high, kTop}, kYellowBand);
    if (limits->yellow_low) AddBand(plot, layer, {limits->yellow_low, kBottom}, below_red_low, kYellowBand);
    if (limits->red_low) AddBand(plot, layer, below_red_low, {std::nullopt, kBottom}, kRedBand);
    for (const auto& [limit, colour] : {std::pair{limits->red_high, kRedLine},
                                        {limits->yellow_high, kYellowLine},
                                        {limits->yellow_low, kYellowLine},
                                        {limits->red_low, kRedLine}}) {
      if (limit) AddLine(plot, layer, *limit, colour);
    }
  }
  // A queued replot lets several changes within one event cycle be drawn once.
  plot.replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace vorsta
