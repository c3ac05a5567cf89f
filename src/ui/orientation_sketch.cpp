/*
 * Paints a fixed sketch of a box-shaped body with its six axis directions labelled and an antenna
 * lobe below it, laid out in 126 x 250 design units and stretched to the widget. paintEvent draws
 * the body as an oblique box, then each axis as an Arrow with an AxisLabel caption, then the lobe.
 * Both helpers use whatever pen, brush, font and scale paintEvent has set. Nothing is kept between
 * paints.
 */
#include "ui/orientation_sketch.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace vorsta {

namespace {

// The sketch is drawn for 126 x 250 pixels and scaled to the widget.
constexpr double kDesignWidth = 126;
constexpr double kDesignHeight = 250;

// The head is a filled triangle at `to`, its back corners 6 units from the tip at 0.45 rad either
// side of the shaft; a shaft pointing right gets corners near (to.x - 5.4, to.y ± 2.6).
void Arrow(QPainter& painter, QPointF from, QPointF to) {
  painter.drawLine(from, to);
  const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
  constexpr double kHead = 6;
  constexpr double kSpread = 0.45;
  QPolygonF head;
  head << to << to - QPointF(kHead * std::cos(angle - kSpread), kHead * std::sin(angle - kSpread))
       << to - QPointF(kHead * std::cos(angle + kSpread), kHead * std::sin(angle + kSpread));
  // The head is filled in the pen's colour, and the brush is reset afterwards so later shapes stay
  // unfilled unless they set a brush.
  painter.setBrush(painter.pen().color());
  painter.drawPolygon(head);
  painter.setBrush(Qt::NoBrush);
}

// Callers pass the label's middle: the text is centred in a 28 x 14 box around it.
void AxisLabel(QPainter& painter, QPointF centre, const QString& text) {
  const QRectF box(centre.x() - 14, centre.y() - 7, 28, 14);
  painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

OrientationSketch::OrientationSketch(QWidget* parent) : QWidget(parent) {}

void OrientationSketch::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Width and height scale separately, so a widget of another shape stretches the sketch; the
  // label font scales with it.
  painter.scale(width() / kDesignWidth, height() / kDesignHeight);

  // Body: a box seen from the front, its depth (the Y axis) drawn obliquely up and to the right.
  const QPointF depth(14, -10);
  // The front face spans x 40..80 and y 62..118, centre (60,90); with depth (14,-10) the top and
  // side faces reach x 94 and y 52.
  const QRectF front(40, 62, 40, 56);
  const QColor body_edge(60, 60, 60);
  QPolygonF top;
  top << front.topLeft() << front.topLeft() + depth << front.topRight() + depth << front.topRight();
  QPolygonF side;
  side << front.topRight() << front.topRight() + depth << front.bottomRight() + depth << front.bottomRight();
  painter.setPen(QPen(body_edge, 1));
  painter.setBrush(QColor(200, 205, 215));
  painter.drawPolygon(top);
  painter.setBrush(QColor(170, 176, 190));
  painter.drawPolygon(side);
  painter.setBrush(QColor(215, 220, 230));
  painter.drawRect(front);
  // Solar cells on the front panel.
  painter.setPen(QPen(QColor(70, 90, 140), 1));
  painter.setBrush(QColor(90, 115, 170));
  painter.drawRect(front.adjusted(6, 8, -6, -8));
  painter.setBrush(Qt::NoBrush);

  const QPointF centre = front.center();
  const QColor axis_colour(30, 30, 30);
  painter.setPen(QPen(axis_colour, 1.2));
  QFont label_font = font();
  label_font.setPointSizeF(7.5);
  label_font.setBold(true);
  painter.setFont(label_font);

  // +X starts at x 94, past the side face, so its shaft never crosses the box.
  Arrow(painter, QPointF(front.right() + depth.x(), centre.y()), QPointF(122, centre.y()));
  AxisLabel(painter, QPointF(112, centre.y() - 10), QStringLiteral("+X"));
  Arrow(painter, QPointF(front.left(), centre.y()), QPointF(4, centre.y()));
  AxisLabel(painter, QPointF(14, centre.y() - 10), QStringLiteral("\u2212X"));

  // (74,80) is the rear face's centre; +Y runs from (76.8,78) to (100.6,61), out of the box's
  // back.
  const QPointF back_centre = centre + depth * 1.0;
  Arrow(painter, back_centre + depth * 0.2, back_centre + depth * 1.9);
  AxisLabel(painter, back_centre + depth * 2.3 + QPointF(8, 0), QStringLiteral("+Y"));
  Arrow(painter, QPointF(front.left() + 6, front.bottom() - 4),
        QPointF(front.left() + 6, front.bottom() - 4) - depth * 1.4);
  AxisLabel(painter, QPointF(front.left() + 6, front.bottom() - 4) - depth * 1.4 + QPointF(-10, 8),
            QStringLiteral("\u2212Y"));

  // +Z starts at (67,52) on the top face's rear edge and rises to y 18.
  Arrow(painter, QPointF(centre.x() + depth.x() / 2, front.top() + depth.y()),
        QPointF(centre.x() + depth.x() / 2, 18));
  AxisLabel(painter, QPointF(centre.x() + depth.x() / 2, 9), QStringLiteral("+Z"));
  Arrow(painter, QPointF(centre.x(), front.bottom()), QPointF(centre.x(), 150));
  AxisLabel(painter, QPointF(centre.x() + 18, 146), QStringLiteral("\u2212Z"));

  // The antenna's main lobe points away from the -Z face.
  QPainterPath lobe;
  // The feed sits just below the −Z tip at y 150; the two curves mirror each other and reach y
  // 244, inside the design height, and the dashed line marks the lobe's axis.
  const QPointF feed(centre.x(), 156);
  lobe.moveTo(feed);
  lobe.cubicTo(QPointF(centre.x() - 46, 190), QPointF(centre.x() - 26, 246), QPointF(centre.x(), 244));
  lobe.cubicTo(QPointF(centre.x() + 26, 246), QPointF(centre.x() + 46, 190), feed);
  painter.setPen(QPen(QColor(176, 48, 96), 1.2));
  painter.setBrush(QColor(176, 48, 96, 40));
  painter.drawPath(lobe);
  painter.setPen(QPen(QColor(176, 48, 96), 1, Qt::DashLine));
  painter.drawLine(feed, QPointF(centre.x(), 236));
}

}  // namespace vorsta
