// Image1 on the "Magnetometer" tab: the spacecraft's box-shaped body with its axes +X, -X, +Y, -Y,
// +Z, -Z and the antenna lobe below -Z, so the panel names of the magnetometer rows can be placed.
#pragma once

#include <QWidget>

namespace vorsta {

class OrientationSketch : public QWidget {
  Q_OBJECT

 public:
  explicit OrientationSketch(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorsta
