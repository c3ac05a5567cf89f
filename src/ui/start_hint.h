// What a new user sees where the history chart will be until the first records are shown: how to
// begin (open a log, Ctrl+O, drop one onto the window, or open a pass of the archive).
#pragma once

#include <QLabel>
#include <QWidget>

namespace vorsta {

class StartHint : public QWidget {
  Q_OBJECT

 public:
  explicit StartHint(QWidget* parent = nullptr);

  QString Text() const { return text_->text(); }

 private:
  QLabel* text_ = nullptr;
};

}  // namespace vorsta
