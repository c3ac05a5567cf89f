/*
 * Stores the whole text and paints it cut to the present contents width; the size hints ask for
 * the whole text's width, or one ellipsis at least, while the ignored horizontal policy lets a
 * layout give it any width.
 */
#include "ui/elided_label.h"

#include <QFontMetrics>
#include <QPainter>

namespace vorsta {

ElidedLabel::ElidedLabel(QWidget* parent) : QFrame(parent) {
  // Ignored: the width is whatever the layout gives, whatever the hints say.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text) {
  // The same text again neither repaints nor asks the layout for a new size.
  if (text == text_) return;
  text_ = text;
  setToolTip(text);
  // The size hint depends on the text, so the layout is told it may have changed.
  updateGeometry();
  update();
}

QString ElidedLabel::ShownText() const {
  // The contents rect leaves out the frame's margins, so the cut text never runs over the frame.
  return fontMetrics().elidedText(text_, Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  const QMargins margins = contentsMargins();
  return {metrics.horizontalAdvance(text_) + margins.left() + margins.right(),
          metrics.height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
  const QMargins margins = contentsMargins();
  return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
          sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
  // The frame is drawn first, the text over it.
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, ShownText());
}

}  // namespace vorsta
