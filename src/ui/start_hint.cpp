/*
 * Builds the start hint panel: a widget painted with the panel palette that holds one centred,
 * word-wrapped rich-text label with the opening instructions, which the header's Text() reads
 * back.
 */
#include "ui/start_hint.h"

#include <QVBoxLayout>

#include "ui/window_style.h"

namespace vorsta {

StartHint::StartHint(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StartHint"));
  // Auto-fill lets the panel palette paint the widget's own background instead of showing the
  // parent through it.
  setAutoFillBackground(true);
  setPalette(PanelPalette());
  text_ =
      new QLabel(tr("<p><b>No beacons loaded yet.</b></p>"
                    "<p>Open a KISS log with <b>File → Open Kiss File</b> (Ctrl+O) or a server log with "
                    "<b>File → Open Serverlog</b> (Ctrl+Shift+O): either kind is known by what it holds.</p>"
                    "<p>Or drop logs and continuum files here, or open a pass of the archive with "
                    "<b>Archive → Passes...</b></p>"));
  text_->setObjectName(QStringLiteral("StartHintText"));
  text_->setTextFormat(Qt::RichText);
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
}

}  // namespace vorsta
