/*
 * Looks up and applies a channel's limits: CrossedLimit picks which of the four optional
 * thresholds a value passes, LimitSet and LimitSets find the limits of a channel or a set by name,
 * and the name and tooltip functions turn states, kinds and limits into text.
 */
#include "limits/channel_limits.h"

#include "ingest/number_text.h"

namespace vorsta {

std::optional<double> ChannelLimits::Limit(LimitKind kind) const {
  switch (kind) {
    case LimitKind::kRedLow:
      return red_low;
    case LimitKind::kYellowLow:
      return yellow_low;
    case LimitKind::kYellowHigh:
      return yellow_high;
    case LimitKind::kRedHigh:
      return red_high;
  }
  // Reached only for a value outside the enumeration.
  return std::nullopt;
}

LimitBounds BoundsOf(const ChannelLimits& limits) {
  LimitBounds bounds;
  // An unset limit leaves that bound at LimitBounds' default.
  if (limits.red_low) bounds.red_low = *limits.red_low;
  if (limits.yellow_low) bounds.yellow_low = *limits.yellow_low;
  if (limits.yellow_high) bounds.yellow_high = *limits.yellow_high;
  if (limits.red_high) bounds.red_high = *limits.red_high;
  return bounds;
}

std::optional<LimitKind> CrossedLimit(const ChannelLimits& limits, double value, LimitState state) {
  // A NaN value crosses no limit.
  if (std::isnan(value)) return std::nullopt;
  // Strict comparisons: a value equal to a limit does not cross it.
  const bool low_red = limits.red_low && value < *limits.red_low;
  const bool low_yellow = limits.yellow_low && value < *limits.yellow_low;
  const bool high_red = limits.red_high && value > *limits.red_high;
  const bool high_yellow = limits.yellow_high && value > *limits.yellow_high;
  // In the yellow state a yellow crossing is reported before a red one; in every other state red
  // wins. Example: yellow_low 7, red_low 6, value 5 gives kYellowLow when the state is yellow,
  // kRedLow otherwise.
  if (state == LimitState::kYellow) {
    if (low_yellow) return LimitKind::kYellowLow;
    if (high_yellow) return LimitKind::kYellowHigh;
  }
  if (low_red) return LimitKind::kRedLow;
  if (high_red) return LimitKind::kRedHigh;
  if (low_yellow) return LimitKind::kYellowLow;
  if (high_yellow) return LimitKind::kYellowHigh;
  return std::nullopt;
}

const ChannelLimits* LimitSet::Limits(int channel) const {
  if (!IsChannel(channel)) return nullptr;
  const std::optional<ChannelLimits>& limits = channels[static_cast<size_t>(channel)];
  // An entry with no limit given counts as none, so callers get null for both cases.
  return limits && limits->HasAnyLimit() ? &*limits : nullptr;
}

const LimitSet* LimitSets::Find(std::string_view name) const {
  for (const LimitSet& set : sets) {
    // When names repeat, the first set with the name is returned.
    if (set.name == name) return &set;
  }
  return nullptr;
}

std::string_view StateName(LimitState state) {
  switch (state) {
    case LimitState::kNoLimit:
      return "no limit";
    case LimitState::kNominal:
      return "nominal";
    case LimitState::kYellow:
      return "yellow";
    case LimitState::kRed:
      return "red";
    case LimitState::kMissing:
      return "missing value";
  }
  return {};
}

std::string_view LimitKindName(LimitKind kind) {
  switch (kind) {
    case LimitKind::kRedLow:
      return "red_low";
    case LimitKind::kYellowLow:
      return "yellow_low";
    case LimitKind::kYellowHigh:
      return "yellow_high";
    case LimitKind::kRedHigh:
      return "red_high";
  }
  return {};
}

namespace {

// "below 7 V or above 8.35 V", "above 60 deg C"; empty when neither limit is given.
std::string BandText(const std::optional<double>& low, const std::optional<double>& high,
                     std::string_view unit, char decimal_separator) {
  const auto with_unit = [&](double limit) {
    std::string text = FormatGeneralNumber(limit, decimal_separator);
    if (!unit.empty()) text.append(" ").append(unit);
    return text;
  };
  std::string text;
  if (low) text = "below " + with_unit(*low);
  if (low && high) text += " or ";
  if (high) text += "above " + with_unit(*high);
  return text;
}

}  // namespace

std::string LimitsTooltipText(const LimitSet& set, int channel, char decimal_separator) {
  const ChannelLimits* limits = set.Limits(channel);
  if (limits == nullptr) return "no limits in set \"" + set.name + "\"";
  // Limits gave non-null, so the channel is in the catalogue and the index stays in range.
  const std::string_view unit = kChannelCatalogue[static_cast<size_t>(channel)].unit;
  const std::string yellow = BandText(limits->yellow_low, limits->yellow_high, unit, decimal_separator);
  const std::string red = BandText(limits->red_low, limits->red_high, unit, decimal_separator);
  std::string text = "limits \"" + set.name + "\": ";
  if (!yellow.empty()) text += "yellow " + yellow;
  if (!yellow.empty() && !red.empty()) text += ", ";
  if (!red.empty()) text += "red " + red;
  // A persistence of 1 or less is not mentioned.
  if (limits->persistence > 1) {
    text += "\nafter " + std::to_string(limits->persistence) + " beacons in a row";
  }
  if (!limits->note.empty()) text += "\n" + limits->note;
  return text;
}

}  // namespace vorsta
