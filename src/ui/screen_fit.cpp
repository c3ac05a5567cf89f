/*
 * Keeps windows inside the available area of their screen. FittedGeometry and BesideGeometry only
 * compute geometry. KeepOnScreen and PlaceBeside give a placement function to PlaceNowAndLater,
 * which applies it at once. It then reapplies it from timers after each delay, but only if the
 * window's frame margins have changed since the first placement. DialogsOnScreen filters every
 * object's events for the whole application and calls KeepOnScreen when a top-level dialog is
 * shown.
 */
#include "ui/screen_fit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace vorsta {

namespace {

// An X11 window manager draws its frame some time after the window is shown.
constexpr int kFrameDelaysMs[] = {0, 100, 500, 2000};

QMargins FrameOf(const QWidget* window) {
  // A widget with no native window yet has no frame to account for.
  return window->windowHandle() != nullptr ? window->windowHandle()->frameMargins() : QMargins();
}

QRect AvailableFor(const QWidget* window) {
  const QScreen* screen = window->screen();
  // Without a screen the rect is invalid, so FittedGeometry returns the geometry unchanged and
  // SetGeometryWithin does nothing.
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// A window larger than the screen gives up its least size rather than reach beyond the screen.
void SetGeometryWithin(QWidget* window, const QRect& target) {
  // An invalid target, or one equal to the current geometry, is not applied again.
  if (!target.isValid() || target == window->geometry()) return;
  if (window->minimumWidth() > target.width() || window->minimumHeight() > target.height())
    window->setMinimumSize(window->minimumSize().boundedTo(target.size()));
  window->setGeometry(target);
}

// Places the window by `where` now, and again whenever the frame it was placed with has changed.
void PlaceNowAndLater(QWidget* window, std::function<QRect(const QMargins& frame)> where) {
  const QMargins frame = FrameOf(window);
  SetGeometryWithin(window, where(frame));
  // The timers can fire after the window is gone; the guard turns null then.
  const QPointer<QWidget> guard(window);
  for (const int delay : kFrameDelaysMs) {
    // Each timer keeps its own copy of the frame from the first placement and compares the current
    // frame with it.
    QTimer::singleShot(delay, window, [guard, where, placed_with = frame]() mutable {
      // The window manager places hidden, maximized and full-screen windows, so they are left
      // alone.
      if (!guard || !guard->isVisible() || guard->isMaximized() || guard->isFullScreen()) return;
      const QMargins now = FrameOf(guard);
      if (now == placed_with) return;
      placed_with = now;
      SetGeometryWithin(guard, where(now));
    });
  }
}

}  // namespace

QRect FittedGeometry(const QRect& geometry, const QMargins& frame, const QRect& available) {
  // With no known area, the geometry is returned as it is.
  if (!available.isValid()) return geometry;
  // The client size may be at most the area less the frame, and never less than 1x1.
  const QSize room = available.size().shrunkBy(frame).expandedTo(QSize(1, 1));
  const QSize size = geometry.size().boundedTo(room);
  QRect outer(geometry.topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame));
  // The framed rect is clamped to the area: with the area at x 0..1919, a width of 800 and left
  // 1500, left becomes 1920 - 800 = 1120.
  outer.moveLeft(std::clamp(outer.left(), available.left(), available.right() + 1 - outer.width()));
  outer.moveTop(std::clamp(outer.top(), available.top(), available.bottom() + 1 - outer.height()));
  // The frame is stripped off again, giving the client geometry at the moved position.
  return {outer.topLeft() + QPoint(frame.left(), frame.top()), size};
}

QRect BesideGeometry(QSize size, const QMargins& frame, const QRect& owner, const QRect& available) {
  const QSize outer = size.grownBy(frame);
  // These are the pixel columns free between the owner's frame and each edge of the area.
  const int room_right = available.right() - owner.right();
  const int room_left = owner.left() - available.left();
  int left = 0;
  if (room_right >= outer.width()) {
    // The window starts in the column just right of the owner's right edge.
    left = owner.right() + 1;
  } else if (room_left >= outer.width()) {
    left = owner.left() - outer.width();
  } else {
    // No room on either side: at the edge where it covers least of the owner.
    left = room_right >= room_left ? available.right() + 1 - outer.width() : available.left();
  }
  // The top is level with the owner's frame top; FittedGeometry then clamps it vertically and
  // shrinks it if needed.
  const QRect placed(QPoint(left + frame.left(), owner.top() + frame.top()), size);
  return FittedGeometry(placed, frame, available);
}

void KeepOnScreen(QWidget* window) {
  PlaceNowAndLater(window, [window](const QMargins& frame) {
    // The window's current geometry is read on each call, so a later call fits where the window is
    // then.
    return FittedGeometry(window->geometry(), frame, AvailableFor(window));
  });
}

void PlaceBeside(QWidget* window, const QWidget* owner) {
  const QPointer<const QWidget> guard(owner);
  PlaceNowAndLater(window, [window, guard](const QMargins& frame) {
    // If the owner has been destroyed before a timer fires, the window is only kept on screen.
    if (!guard) return FittedGeometry(window->geometry(), frame, AvailableFor(window));
    return BesideGeometry(window->size(), frame, guard->frameGeometry(), AvailableFor(window));
  });
}

// A filter on the application sees the events of every object, including dialogs the program does
// not create itself.
DialogsOnScreen::DialogsOnScreen(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

DialogsOnScreen::~DialogsOnScreen() { qApp->removeEventFilter(this); }

bool DialogsOnScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    // Only top-level dialogs are placed; dialogs embedded in other widgets are skipped.
    if (dialog != nullptr && dialog->isWindow()) KeepOnScreen(dialog);
  }
  // The base result is returned, so the Show event goes on to the dialog as usual.
  return QObject::eventFilter(watched, event);
}

}  // namespace vorsta
