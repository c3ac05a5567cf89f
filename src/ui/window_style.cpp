/*
 * Builds the window's fonts and palettes from the header's colours, and the arrow signs for alarm
 * states; ValueBoxPalette starts from PanelPalette, so a value box differs from the panel only in
 * its Base colour.
 */
#include "ui/window_style.h"

#include <QFontDatabase>

namespace vorsta {

QFont SansSerifFont(double point_size, bool bold) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(point_size);
  // The window was laid out for a narrow sans-serif; a semi-condensed face keeps the channel names
  // within their selectors.
  font.setStretch(QFont::SemiCondensed);
  font.setBold(bold);
  return font;
}

QPalette PanelPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, kPanelColour);
  palette.setColor(QPalette::Button, kPanelColour);
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::ButtonText, Qt::black);
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::Base, kValueBoxColour);
  return palette;
}

QPalette ValueBoxPalette(const QColor& background) {
  QPalette palette = PanelPalette();
  palette.setColor(QPalette::Base, background);
  return palette;
}

// Only yellow and red get a sign; an empty crossed kind, or a low one, points down. Red with
// kRedHigh gives two up arrows.
QString LimitStateSymbol(LimitState state, std::optional<LimitKind> crossed) {
  if (state != LimitState::kYellow && state != LimitState::kRed) return {};
  const bool high = crossed == LimitKind::kYellowHigh || crossed == LimitKind::kRedHigh;
  const QString arrow = high ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC");
  return state == LimitState::kRed ? arrow + arrow : arrow;
}

}  // namespace vorsta
