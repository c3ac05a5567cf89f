/*
 * Builds the about dialog by placing an AboutPicture, labels and a framed version line at fixed
 * twip positions on a white panel of fixed size, and shows one instance of it on request.
 * ShowInfoBox keeps the dialog in a QPointer: the box deletes itself when closed, the pointer then
 * reads null, and the next request builds a fresh box centred on its owner, while a request during
 * its life only shows, raises and activates the same box.
 */
#include "app/info_box.h"

#include <QGroupBox>
#include <QLabel>

#include "app/about_picture.h"
#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

// QT_TRANSLATE_NOOP only marks the text for translation under this context; tr(kDisclaimer) in the
// constructor looks it up at run time, so the context must match the class's own.
const char kDisclaimer[] = QT_TRANSLATE_NOOP(
    "vorsta::InfoBox",
    "This program is free software: you can redistribute it and/or modify it under the terms of the GNU "
    "General Public License as published by the Free Software Foundation, either version 3 of the License, "
    "or (at your option) any later version. It is distributed in the hope that it will be useful, but "
    "WITHOUT ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A "
    "PARTICULAR PURPOSE. Decoded telemetry is shown as received and may contain errors.");

// Each label is parented to the widget given, so Qt deletes it with that widget; the returned
// pointer only serves further styling.
QLabel* Label(QWidget* parent, const char* name, const QString& text, QRect rect, const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(rect);
  label->setFont(font);
  return label;
}

}  // namespace

InfoBox::InfoBox(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("Info"));
  setWindowTitle(tr("Info"));
  // A dialog's own title bar as the window manager draws it, with a close button and no other.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixels(8310), TwipsToPixels(5070));
  setModal(false);
  QPalette palette = PanelPalette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);

  auto* picture = new AboutPicture(this);
  picture->setObjectName(QStringLiteral("Image1"));
  // A negative top places the picture partly above the dialog's edge, where its upper part is
  // clipped.
  picture->setGeometry(TwipsRect(3840, -120, 4500, 3810));

  Label(this, "Label8", tr("VORSTA Telemetry Decoder"), TwipsRect(120, 120, 3615, 375), SansSerifFont(13.5));
  QLabel* beta =
      Label(this, "Label9", tr("BETA"), TwipsRect(3000, 1080, 615, 255), SansSerifFont(8.25, true));
  QPalette red = palette;
  red.setColor(QPalette::WindowText, Qt::red);
  beta->setPalette(red);

  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setGeometry(TwipsRect(120, 1440, 3375, 615));
  QLabel* version =
      Label(frame, "Label10", tr("Version %1    (%2)").arg(QStringLiteral("1.5"), tr("25 February 2015")),
            TwipsRect(120, 240, 3135, 255), SansSerifFont(8.25));
  version->setAlignment(Qt::AlignCenter);

  QLabel* disclaimer =
      Label(this, "Label11", tr(kDisclaimer), TwipsRect(120, 3720, 8175, 1215), SansSerifFont(8.25));
  disclaimer->setWordWrap(true);
  disclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette grey = palette;
  grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
  disclaimer->setPalette(grey);
}

void ShowInfoBox(QPointer<InfoBox>& box, QWidget* owner) {
  if (box.isNull()) {
    box = new InfoBox(owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (owner != nullptr) {
      QRect place = box->frameGeometry();
      place.moveCenter(owner->frameGeometry().center());
      box->move(place.topLeft());
    }
  }
  box->show();
  box->raise();
  box->activateWindow();
}

}  // namespace vorsta
