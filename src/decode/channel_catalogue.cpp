#include "decode/channel_catalogue.h"

namespace vorsta {

namespace {

constexpr bool NamesAreUnique() {
  for (size_t i = 0; i < kChannelCatalogue.size(); ++i) {
    if (kChannelCatalogue[i].name.empty()) return false;
    for (size_t j = i + 1; j < kChannelCatalogue.size(); ++j) {
      if (kChannelCatalogue[i].name == kChannelCatalogue[j].name) return false;
    }
  }
  return true;
}
static_assert(NamesAreUnique(), "every channel needs a name of its own");
static_assert(kChannelCatalogue[0].display == DisplayClass::kTime, "channel 0 is the satellite clock");

}  // namespace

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
