// Colours and fonts of the main window: the grey of the window and its panels, the value boxes'
// white, the selected box's light yellow, the colours and signs of alarm states, and the platform's
// sans-serif at the window's sizes.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <optional>

#include "limits/channel_limits.h"

namespace vorsta {

inline const QColor kPanelColour(240, 240, 240);
inline const QColor kValueBoxColour(255, 255, 255);
inline const QColor kSelectedValueBoxColour(255, 255, 192);
// A value in a yellow or red alarm state: an amber apart from the selection's light yellow, a light red.
inline const QColor kYellowStateColour(255, 196, 40);
inline const QColor kRedStateColour(255, 140, 140);
// The greys of the frame captions and the status line, dark enough for a contrast of 5:1 on the panel.
inline const QColor kFrameCaptionColour(96, 96, 96);
inline const QColor kStatusTextColour(96, 96, 96);
// What turns the window's checks off (a limits file refused) and what went wrong, in a dark red.
inline const QColor kRefusalColour(176, 0, 0);

// The platform's sans-serif at the given size in points.
QFont SansSerifFont(double point_size, bool bold = false);

// Black text on the panel grey: set on every control so that a frame's caption colour and font
// stay with the caption.
QPalette PanelPalette();

// A value box's palette with the given background.
QPalette ValueBoxPalette(const QColor& background);

// The sign of an alarm state beside its colour, so that colour is never the only cue: one arrow for
// yellow, two for red, pointing up for a high limit and down for a low one; empty for other states.
QString LimitStateSymbol(LimitState state, std::optional<LimitKind> crossed);

}  // namespace vorsta
