// Channel limits: per channel any of the four limits red_low < yellow_low < yellow_high < red_high
// (one-sided allowed), the persistence (violations in a row before the state changes) and a note;
// named sets of them, one active. The alarm state of a channel value and the texts that name them.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decode/channel_catalogue.h"

namespace vorsta {

// The state of one channel of one beacon. Ordered so that a greater state is a worse one among
// nominal, yellow and red.
enum class LimitState : uint8_t {
  kNoLimit,  // the active set has no limit for the channel
  kNominal,
  kYellow,
  kRed,
  kMissing,  // the channel could not be decoded from the beacon
};

// Which limit a value crossed, named as in the limits file.
enum class LimitKind : uint8_t { kRedLow, kYellowLow, kYellowHigh, kRedHigh };

// The largest persistence a file may give: a load holds 10000 beacons.
inline constexpr int kMaxPersistence = 10000;

struct ChannelLimits {
  std::optional<double> red_low;
  std::optional<double> yellow_low;
  std::optional<double> yellow_high;
  std::optional<double> red_high;
  int persistence = 1;
  std::string note;

  std::optional<double> Limit(LimitKind kind) const;
  bool HasAnyLimit() const { return red_low || yellow_low || yellow_high || red_high; }
};

// The four limits as plain numbers, an absent one at infinity, for the comparisons made per beacon.
struct LimitBounds {
  double red_low = -std::numeric_limits<double>::infinity();
  double yellow_low = -std::numeric_limits<double>::infinity();
  double yellow_high = std::numeric_limits<double>::infinity();
  double red_high = std::numeric_limits<double>::infinity();
};
LimitBounds BoundsOf(const ChannelLimits& limits);

// The level of one value against the limits alone, before persistence: nominal, yellow or red; a
// value exactly on a limit is within it. Missing for NaN.
inline LimitState ValueLevel(const LimitBounds& bounds, double value) {
  if (std::isnan(value)) return LimitState::kMissing;
  if (value < bounds.red_low || value > bounds.red_high) return LimitState::kRed;
  if (value < bounds.yellow_low || value > bounds.yellow_high) return LimitState::kYellow;
  return LimitState::kNominal;
}

// The limit behind a yellow or red state of this value: the limit of the state's colour on the
// value's side, else the red one there (a yellow state reached by a run that ended in red, with no
// yellow limit on that side). None when the value crosses no limit.
std::optional<LimitKind> CrossedLimit(const ChannelLimits& limits, double value, LimitState state);

struct LimitSet {
  std::string name;
  // Indexed by channel; none where the set gives the channel no entry.
  std::array<std::optional<ChannelLimits>, kChannelCount> channels;

  // The limits of a channel with at least one limit; nullptr otherwise (or for a bad index).
  const ChannelLimits* Limits(int channel) const;
};

// Every set of a limits file and which one is active.
struct LimitSets {
  std::vector<LimitSet> sets;
  size_t active = 0;

  const LimitSet& Active() const { return sets[active]; }
  // The set of that name, or nullptr.
  const LimitSet* Find(std::string_view name) const;
};

// "no limit", "nominal", "yellow", "red", "missing value".
std::string_view StateName(LimitState state);
// "red_low", "yellow_low", "yellow_high", "red_high".
std::string_view LimitKindName(LimitKind kind);

// The tooltip of a channel's limits in a set, for example
//   limits "nominal": yellow below 7 V or above 8.35 V, red below 6.4 V or above 8.5 V
//   after 2 beacons in a row
//   battery
// Numbers with the given decimal separator; "no limits in set "nominal"" when there are none.
std::string LimitsTooltipText(const LimitSet& set, int channel, char decimal_separator);

}  // namespace vorsta
