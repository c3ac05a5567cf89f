/*
 * Looks channels up by name with ASCII case folding, and ranks near names for mistyped text by
 * substring and edit distance. Compile-time checks require unique, non-empty names and require
 * channel 0 to be the time channel.
 */
#include "decode/channel_catalogue.h"

#include <algorithm>

namespace vorsta {

namespace {

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Compares each pair once (j > i), and an empty name fails too. Because this is constexpr, it runs
// inside the static_assert below, so a clash stops the build.
constexpr bool NamesAreUnique() {
  for (size_t i = 0; i < kChannelCatalogue.size(); ++i) {
    if (kChannelCatalogue[i].name.empty()) return false;
    for (size_t j = i + 1; j < kChannelCatalogue.size(); ++j) {
      if (EqualIgnoringCase(kChannelCatalogue[i].name, kChannelCatalogue[j].name)) return false;
    }
  }
  return true;
}
static_assert(NamesAreUnique(), "every channel needs a name of its own, case ignored");

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

// Letters to insert, delete or change to turn one text into the other.
size_t EditDistance(std::string_view a, std::string_view b) {
  // Keeps one row of the edit table, reused on each pass; diagonal holds the previous row's value
  // at j-1. For example, "temp" against "tmp" gives 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}
static_assert(kChannelCatalogue[0].display == DisplayClass::kTime, "channel 0 is the satellite clock");

}  // namespace

int ChannelByNameIgnoringCase(std::string_view name) {
  for (size_t i = 0; i < kChannelCatalogue.size(); ++i) {
    if (EqualIgnoringCase(kChannelCatalogue[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<int> NearestChannels(std::string_view text, size_t count) {
  const std::string typed = Lower(text);
  // Every name holds an empty text, so an empty text returns nothing rather than every channel.
  if (typed.empty()) return {};
  // A name a third of the typed letters away, at least two, is still the one meant.
  const size_t near = std::max<size_t>(2, typed.size() / 3);
  struct Candidate {
    bool holds = false;
    size_t distance = 0;
    int channel = 0;
  };
  std::vector<Candidate> candidates;
  for (size_t i = 0; i < kChannelCatalogue.size(); ++i) {
    const std::string name = Lower(kChannelCatalogue[i].name);
    const bool holds = name.find(typed) != std::string::npos;
    const size_t distance = EditDistance(typed, name);
    if (holds || distance <= near) candidates.push_back({holds, distance, static_cast<int>(i)});
  }
  // stable_sort keeps catalogue order among equal ranks: names that hold the text come first, then
  // names by ascending distance.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.holds != b.holds) return a.holds;
    return a.distance < b.distance;
  });
  std::vector<int> nearest;
  for (size_t i = 0; i < candidates.size() && i < count; ++i) nearest.push_back(candidates[i].channel);
  return nearest;
}

// Returns an empty string outside 0..124. For example, 8 gives "totMem (kB)", and 1 gives
// "NumResets" because its unit is empty.
std::string ChannelTitle(int channel) {
  if (!IsChannel(channel)) return {};
  const ChannelInfo& info = kChannelCatalogue[static_cast<size_t>(channel)];
  std::string title(info.name);
  if (!info.unit.empty()) {
    title += " (";
    title += info.unit;
    title += ")";
  }
  return title;
}

}  // namespace vorsta
