// The 125 channel rows (selector, value box, unit label) built into their frames by the placement
// table, with empty captions until the catalogue is written into them.
#pragma once

#include <array>

#include "ui/form_controls.h"

namespace vorsta {

// One container per catalogue group, in the order of ChannelGroup.
using RowContainers = std::array<QWidget*, 8>;

std::array<ChannelRow, kChannelCount> BuildChannelRows(const RowContainers& containers);

}  // namespace vorsta
