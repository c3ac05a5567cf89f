// A line of text that never asks for more width than it is given: what does not fit is cut at the right
// with "…", and the whole text is its tooltip. For the window's state lines, whose counts and paths
// grow without bound.
#pragma once

#include <QFrame>
#include <QString>

namespace vorsta {

class ElidedLabel : public QFrame {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  void setText(const QString& text);
  // The whole text, however much of it is shown.
  const QString& text() const { return text_; }
  // What is drawn at the present width.
  QString ShownText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace vorsta
