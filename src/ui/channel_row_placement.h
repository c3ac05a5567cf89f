// Where each of the 125 channel rows stands: the left edge of its selector and the top of its row, in
// twips relative to the frame (or the magnetometer tab) of the channel's catalogue group.
#pragma once

#include <array>

#include "decode/channel_catalogue.h"

namespace vorsta {

enum class RowShape {
  kStandard,      // selector 2055 wide, value box at +2160, unit label at +3000
  kClock,         // channel 0: narrower selector, a wide value box for the seconds and the date
  kMagnetometer,  // selector 1095 wide, value box at +1200, unit label at +2040
  kSatellite,     // channels 114..116 below the orientation sketch
};

struct RowPlacement {
  int channel;
  int left;  // twips
  int top;   // twips
  RowShape shape;
};

namespace placement {

inline constexpr int kColumn1 = 120;
inline constexpr int kColumn2 = 4080;
inline constexpr int kColumn3 = 7800;
inline constexpr int kRadioColumn3 = 7920;
inline constexpr int kMagColumn1 = 240;
inline constexpr int kMagColumn2 = 3000;
inline constexpr int kMagColumn3 = 6120;
inline constexpr int kSatColumn = 9360;

constexpr RowPlacement Row(int channel, int left, int top, RowShape shape = RowShape::kStandard) {
  return {channel, left, top, shape};
}

}  // namespace placement

// clang-format off
inline constexpr std::array<RowPlacement, kChannelCount> kChannelRowPlacement = [] {
  using namespace placement;
  constexpr int c1 = kColumn1, c2 = kColumn2, c3 = kColumn3;
  constexpr RowShape kMag = RowShape::kMagnetometer;
  return std::array<RowPlacement, kChannelCount>{{
      // "FCPU": channel 0's wide value box takes the second place of the first row.
      Row(0, c1, 360, RowShape::kClock),            Row(18, c3, 360),
      Row(1, c1, 600),   Row(11, c2, 600),  Row(19, c3, 600),
      Row(2, c1, 840),   Row(12, c2, 840),  Row(23, c3, 840),
      Row(3, c1, 1080),  Row(7, c2, 1080),  Row(21, c3, 1080),
      Row(4, c1, 1320),  Row(8, c2, 1320),  Row(6, c3, 1320),
      Row(5, c1, 1560),  Row(9, c2, 1560),  Row(10, c3, 1560),
      // "Solar"
      Row(89, c1, 360),  Row(93, c2, 360),  Row(85, c3, 360),
      Row(90, c1, 600),  Row(94, c2, 600),  Row(86, c3, 600),
      Row(87, c1, 840),  Row(96, c2, 840),  Row(91, c3, 840),
      Row(88, c1, 1080), Row(95, c2, 1080), Row(92, c3, 1080),
      Row(82, c1, 1440), Row(83, c2, 1440), Row(84, c3, 1440),
      Row(76, c1, 1680), Row(77, c2, 1680), Row(78, c3, 1680),
      Row(79, c1, 1920), Row(80, c2, 1920), Row(81, c3, 1920),
      Row(73, c1, 2160), Row(74, c2, 2160), Row(75, c3, 2160),
      // "EPS " on its own tab
      Row(26, c1, 360),  Row(27, c2, 360),  Row(28, c3, 360),
      Row(29, c1, 600),  Row(30, c2, 600),  Row(37, c3, 600),
      Row(31, c1, 840),  Row(32, c2, 840),  Row(33, c3, 840),
      Row(38, c1, 1080), Row(39, c2, 1080),
      Row(34, c1, 1320), Row(35, c2, 1320), Row(36, c3, 1320),
      Row(40, c1, 1560), Row(41, c2, 1560),
      Row(42, c1, 2040), Row(43, c2, 2040), Row(47, c3, 2040),
      Row(44, c1, 2280), Row(45, c2, 2280), Row(46, c3, 2280),
      Row(48, c1, 2520), Row(49, c2, 2520), Row(53, c3, 2520),
      Row(50, c1, 2760), Row(51, c2, 2760), Row(52, c3, 2760),
      Row(54, c1, 3000), Row(55, c2, 3000), Row(59, c3, 3000),
      Row(56, c1, 3240), Row(57, c2, 3240), Row(58, c3, 3240),
      Row(60, c1, 3480), Row(61, c2, 3480), Row(65, c3, 3480),
      Row(62, c1, 3720), Row(63, c2, 3720), Row(64, c3, 3720),
      Row(66, c1, 4200), Row(67, c2, 4200),
      // "TCB"
      Row(68, c1, 360),  Row(69, c2, 360),  Row(70, c3, 360),
      Row(71, c1, 600),  Row(72, c2, 600),
      // "REVODA"
      Row(104, c1, 360), Row(105, c2, 360), Row(106, c3, 360),
      Row(107, c1, 600), Row(108, c2, 600), Row(109, c3, 600),
      Row(101, c1, 840), Row(102, c2, 840), Row(103, c3, 840),
      // "Radio" has its third column a little further right
      Row(15, c1, 360),  Row(17, c2, 360),  Row(22, kRadioColumn3, 360),
      Row(16, c1, 600),  Row(20, c2, 600),  Row(24, kRadioColumn3, 600),
      Row(13, c1, 840),  Row(14, c2, 840),  Row(25, kRadioColumn3, 840),
      // "EPS" on tab 3: the satellite time label takes the third column
      Row(98, c1, 240),  Row(97, c2, 240),
      Row(100, c1, 480), Row(99, c2, 480),
      // "Magnetometer": three groups of four on the tab, the satellite position below the sketch
      Row(110, kMagColumn1, 600, kMag),  Row(111, kMagColumn1, 840, kMag),
      Row(112, kMagColumn1, 1080, kMag), Row(113, kMagColumn1, 1320, kMag),
      Row(121, kMagColumn2, 600, kMag),  Row(122, kMagColumn2, 840, kMag),
      Row(123, kMagColumn2, 1080, kMag), Row(124, kMagColumn2, 1320, kMag),
      Row(117, kMagColumn3, 600, kMag),  Row(118, kMagColumn3, 840, kMag),
      Row(119, kMagColumn3, 1080, kMag), Row(120, kMagColumn3, 1320, kMag),
      Row(114, kSatColumn, 4200, RowShape::kSatellite),
      Row(115, kSatColumn, 4440, RowShape::kSatellite),
      Row(116, kSatColumn, 4680, RowShape::kSatellite),
  }};
}();
// clang-format on

// The three controls of a row, in twips relative to the row's container.
struct TwipsBox {
  int left;
  int top;
  int width;
  int height;
};

struct RowGeometry {
  TwipsBox selector;
  TwipsBox value_box;
  TwipsBox unit_label;
};

// Rows are 240 twips apart; the value boxes are kept to that height so that neighbours never overlap.
inline constexpr int kRowHeight = 240;
inline constexpr int kValueBoxHeight = 225;

constexpr RowGeometry RowGeometryOf(const RowPlacement& row) {
  const int x = row.left;
  const int y = row.top;
  switch (row.shape) {
    case RowShape::kClock:
      return {{x, y, 1575, kRowHeight}, {2280, 210, 4695, 345}, {7035, y, 720, kRowHeight}};
    case RowShape::kMagnetometer:
      return {{x, y, 1095, kRowHeight}, {x + 1200, y, 735, kValueBoxHeight}, {x + 2040, y, 720, kRowHeight}};
    case RowShape::kSatellite:
      return {{x, y, 1215, kRowHeight}, {10680, y, 495, kValueBoxHeight}, {11280, y, 600, kRowHeight}};
    case RowShape::kStandard:
      break;
  }
  return {{x, y, 2055, kRowHeight}, {x + 2160, y, 735, kValueBoxHeight}, {x + 3000, y, 720, kRowHeight}};
}

namespace placement {

constexpr bool EveryChannelPlacedOnce() {
  std::array<int, kChannelCount> seen{};
  for (const RowPlacement& row : kChannelRowPlacement) {
    if (!IsChannel(row.channel)) return false;
    if (++seen[static_cast<size_t>(row.channel)] != 1) return false;
  }
  return true;
}

constexpr bool NoTwoRowsShareAPlace() {
  for (size_t i = 0; i < kChannelRowPlacement.size(); ++i) {
    for (size_t j = i + 1; j < kChannelRowPlacement.size(); ++j) {
      const RowPlacement& a = kChannelRowPlacement[i];
      const RowPlacement& b = kChannelRowPlacement[j];
      const bool same_container = kChannelCatalogue[static_cast<size_t>(a.channel)].group ==
                                  kChannelCatalogue[static_cast<size_t>(b.channel)].group;
      if (same_container && a.left == b.left && a.top == b.top) return false;
    }
  }
  return true;
}

static_assert(EveryChannelPlacedOnce(), "each of the 125 channels needs exactly one row");
static_assert(NoTwoRowsShareAPlace(), "two rows on one place would hide each other");

}  // namespace placement

}  // namespace vorsta
