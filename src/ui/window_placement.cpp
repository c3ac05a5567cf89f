/*
 * Computes where a window opens: its designed size is cut to the available area less the frame,
 * and the framed window is centred there.
 */
#include "ui/window_placement.h"

#include <algorithm>

namespace vorsta {

QRect OpeningGeometry(QSize designed, const QMargins& frame, const QRect& available) {
  const QSize room = available.size().shrunkBy(frame);
  // expandedTo keeps at least 1x1 when the frame leaves no room at all.
  const QSize size = designed.boundedTo(room).expandedTo(QSize(1, 1));
  const QSize outer = size.grownBy(frame);
  // With a 1000-wide window, an 8 frame each side and an 800 area at 0, the size is 784 and the
  // outer width 800, so left is 0 and x is 8.
  const int left = available.left() + std::max(0, (available.width() - outer.width()) / 2);
  const int top = available.top() + std::max(0, (available.height() - outer.height()) / 2);
  return {QPoint(left + frame.left(), top + frame.top()), size};
}

}  // namespace vorsta
