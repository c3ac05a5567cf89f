#include "ui/channel_rows.h"

#include "export/value_text.h"
#include "ui/channel_row_placement.h"
#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

QRect PixelRect(const TwipsBox& box) { return TwipsRect(box.left, box.top, box.width, box.height); }

QString RowObjectName(const char* control, int channel) {
  return QString::fromLatin1(control) + QLatin1Char('_') + QString::fromStdString(FormatWhole(channel));
}

}  // namespace

std::array<ChannelRow, kChannelCount> BuildChannelRows(const RowContainers& containers) {
  std::array<ChannelRow, kChannelCount> rows{};
  const QFont font = SansSerifFont(8.25);
  const QPalette panel = PanelPalette();
  const QPalette value_box = ValueBoxPalette(kValueBoxColour);
  for (const RowPlacement& place : kChannelRowPlacement) {
    const auto group = static_cast<size_t>(kChannelCatalogue[static_cast<size_t>(place.channel)].group);
    QWidget* container = containers[group];
    const RowGeometry geometry = RowGeometryOf(place);
    ChannelRow& row = rows[static_cast<size_t>(place.channel)];

    row.selector = new QRadioButton(container);
    row.selector->setObjectName(RowObjectName("Option1", place.channel));
    // Selectors stand in several frames and tabs: the window keeps exactly one of them checked.
    row.selector->setAutoExclusive(false);
    row.selector->setGeometry(PixelRect(geometry.selector));

    row.value_box = new QLineEdit(container);
    row.value_box->setObjectName(RowObjectName("Text1", place.channel));
    row.value_box->setReadOnly(true);
    // The Tab key goes from selector to selector: a read-only box is reached by a click, to copy it.
    row.value_box->setFocusPolicy(Qt::ClickFocus);
    row.value_box->setFrame(false);
    row.value_box->setGeometry(PixelRect(geometry.value_box));
    row.value_box->setTextMargins(2, 0, 0, 0);
    row.value_box->setPalette(value_box);
    // A frameless box fills itself: nothing below it needs painting when its value changes.
    row.value_box->setAttribute(Qt::WA_OpaquePaintEvent);

    row.unit_label = new QLabel(container);
    row.unit_label->setObjectName(RowObjectName("Label2", place.channel));
    row.unit_label->setGeometry(PixelRect(geometry.unit_label));

    for (QWidget* control : {static_cast<QWidget*>(row.selector), static_cast<QWidget*>(row.unit_label)}) {
      control->setFont(font);
      control->setPalette(panel);
    }
    row.value_box->setFont(font);
  }
  return rows;
}

}  // namespace vorsta
