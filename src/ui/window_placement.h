// Where the window opens on a screen: at its designed size when that fits the screen's available
// area (the screen less task bars and docks), else at the largest size that fits; centred in that
// area, frame and title bar included, and never beyond its edges.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace vorsta {

// The window's geometry without its frame; frame: the frame's width on each side.
QRect OpeningGeometry(QSize designed, const QMargins& frame, const QRect& available);

}  // namespace vorsta
