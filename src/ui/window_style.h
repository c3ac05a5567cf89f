// Colours and fonts of the main window: the grey of the window and its panels, the value boxes'
// white and the selected box's light yellow, and the platform's sans-serif at the window's sizes.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace vorsta {

inline const QColor kPanelColour(240, 240, 240);
inline const QColor kValueBoxColour(255, 255, 255);
inline const QColor kSelectedValueBoxColour(255, 255, 192);
// The greys of the frame captions and the status line, dark enough for a contrast of 5:1 on the panel.
inline const QColor kFrameCaptionColour(96, 96, 96);
inline const QColor kStatusTextColour(96, 96, 96);

// The platform's sans-serif at the given size in points.
QFont SansSerifFont(double point_size, bool bold = false);

// Black text on the panel grey: set on every control so that a frame's caption colour and font
// stay with the caption.
QPalette PanelPalette();

// A value box's palette with the given background.
QPalette ValueBoxPalette(const QColor& background);

}  // namespace vorsta
