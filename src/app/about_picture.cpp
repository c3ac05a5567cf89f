#include "app/about_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace vorsta {

namespace {

// Drawn for 300 x 254 pixels and scaled to the widget.
constexpr double kDesignWidth = 300;
constexpr double kDesignHeight = 254;

void SolarPanel(QPainter& painter, const QRectF& panel) {
  painter.setPen(QPen(QColor(40, 50, 80), 1));
  painter.setBrush(QColor(50, 80, 150));
  painter.drawRect(panel);
  painter.setPen(QPen(QColor(120, 150, 210), 0.8));
  for (int i = 1; i < 4; ++i) {
    const double x = panel.left() + panel.width() * i / 4;
    painter.drawLine(QPointF(x, panel.top()), QPointF(x, panel.bottom()));
  }
  painter.drawLine(QPointF(panel.left(), panel.center().y()), QPointF(panel.right(), panel.center().y()));
}

}  // namespace

AboutPicture::AboutPicture(QWidget* parent) : QWidget(parent) {}

void AboutPicture::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(width() / kDesignWidth, height() / kDesignHeight);

  // The earth's limb with a thin blue atmosphere.
  QRadialGradient sea(QPointF(150, 520), 360);
  sea.setColorAt(0.0, QColor(30, 90, 170));
  sea.setColorAt(0.85, QColor(70, 140, 210));
  sea.setColorAt(1.0, QColor(170, 210, 240));
  painter.setPen(Qt::NoPen);
  painter.setBrush(sea);
  painter.drawEllipse(QPointF(150, 520), 350, 340);

  // The beacon: arcs spreading from the antenna towards the ground.
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < 4; ++i) {
    painter.setPen(QPen(QColor(176, 48, 96, 200 - i * 40), 2));
    const double r = 18.0 + i * 14;
    painter.drawArc(QRectF(150 - r, 126 - r, 2 * r, 2 * r), 210 * 16, 120 * 16);
  }

  // The satellite: a small cube with two deployed panels and its antenna.
  SolarPanel(painter, QRectF(58, 66, 66, 30));
  SolarPanel(painter, QRectF(176, 66, 66, 30));
  painter.setPen(QPen(QColor(90, 90, 90), 2));
  painter.drawLine(QPointF(124, 81), QPointF(132, 81));
  painter.drawLine(QPointF(168, 81), QPointF(176, 81));
  painter.setPen(QPen(QColor(60, 60, 60), 1));
  painter.setBrush(QColor(205, 210, 220));
  painter.drawRect(QRectF(132, 60, 36, 42));
  painter.setBrush(QColor(90, 115, 170));
  painter.drawRect(QRectF(138, 66, 24, 30));
  painter.setPen(QPen(QColor(60, 60, 60), 1.5));
  painter.drawLine(QPointF(150, 102), QPointF(150, 122));
}

}  // namespace vorsta
