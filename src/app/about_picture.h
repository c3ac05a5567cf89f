// The about box's picture: the satellite above the earth's limb, sending its beacon.
#pragma once

#include <QWidget>

namespace vorsta {

class AboutPicture : public QWidget {
  Q_OBJECT

 public:
  explicit AboutPicture(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorsta
