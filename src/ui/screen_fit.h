// The program's dialogs on the screen they open on: within its available area (the screen less task bars
// and docks), frame and title bar included, at any scaling, made smaller where they are larger than it;
// a dialog that stays open beside the window (the pass browser) beside it rather than over it.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace vorsta {

// The geometry (without frame; frame: what the window manager draws on each side) of a window at
// `geometry` moved and, where needed, made smaller so that it lies within `available`, frame included.
QRect FittedGeometry(const QRect& geometry, const QMargins& frame, const QRect& available);

// Where a window of `size` opens beside `owner` (its frame geometry): right of it when `available` has
// room there, else left of it, else at the edge of the side with more room; its top level with the
// owner's, and all of it within `available`. The result is the geometry without the frame.
QRect BesideGeometry(QSize size, const QMargins& frame, const QRect& owner, const QRect& available);

// Keeps the window within the available area of its screen now, and again each time the window manager
// draws another frame in the moments after it is shown.
void KeepOnScreen(QWidget* window);
// Places the window beside `owner` in the same way.
void PlaceBeside(QWidget* window, const QWidget* owner);

// Keeps every dialog of the application (the program's own, message boxes, file dialogs) on its screen
// when it is shown; for as long as it lives.
class DialogsOnScreen : public QObject {
  Q_OBJECT

 public:
  explicit DialogsOnScreen(QObject* parent = nullptr);
  ~DialogsOnScreen() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vorsta
