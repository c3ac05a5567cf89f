// The 125 channel rows (selector, value box, unit label) built into their frames by the placement
// table, with empty captions until the catalogue is written into them. A row's controls are named
// with the channel index: "Option1_89", "Text1_89", "Label2_89".
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <array>

#include "decode/channel_catalogue.h"

namespace vorsta {

struct ChannelRow {
  QRadioButton* selector = nullptr;  // Option1_i, caption = channel name
  QLineEdit* value_box = nullptr;    // Text1_i
  QLabel* unit_label = nullptr;      // Label2_i
};

// One container per catalogue group, in the order of ChannelGroup.
using RowContainers = std::array<QWidget*, 8>;

std::array<ChannelRow, kChannelCount> BuildChannelRows(const RowContainers& containers);

}  // namespace vorsta
