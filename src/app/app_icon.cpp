/*
 * Builds the program's icon by painting one picture into a transparent square pixmap at each
 * listed size and collecting them in a QIcon, so the desktop picks a drawn size instead of scaling
 * one image.
 */
#include "app/app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace vorsta {

namespace {

// Drawn on a 64 x 64 grid, like vorsta.svg.
QPixmap IconPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // A 16-pixel icon scales by 0.25, so the 60-unit tile covers 15 pixels.
  painter.scale(size / 64.0, size / 64.0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(20, 45, 90));
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
  painter.setBrush(QColor(70, 130, 220));
  painter.drawRect(QRectF(6, 22, 16, 12));
  painter.drawRect(QRectF(42, 22, 16, 12));
  painter.setBrush(QColor(225, 230, 240));
  painter.drawRect(QRectF(24, 18, 16, 20));
  painter.setPen(QPen(QColor(225, 230, 240), 2));
  painter.drawLine(QPointF(22, 28), QPointF(24, 28));
  painter.drawLine(QPointF(40, 28), QPointF(42, 28));
  painter.drawLine(QPointF(32, 38), QPointF(32, 44));
  painter.setPen(QPen(QColor(255, 190, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  // Arc angles are in sixteenths of a degree: each arc starts at 225 degrees and sweeps 90, the
  // quarter below its centre.
  painter.drawArc(QRectF(24, 38, 16, 16), 225 * 16, 90 * 16);
  painter.drawArc(QRectF(18, 32, 28, 28), 225 * 16, 90 * 16);
  return pixmap;
}

}  // namespace

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(IconPixmap(size));
  return icon;
}

}  // namespace vorsta
