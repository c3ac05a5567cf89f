/*
 * Checks the channel catalogue table by index: names, units, display classes and groups. Also
 * checks the titles built from name and unit, and the lookups by exact name, by name ignoring
 * case, and by nearest match to a mistyped name.
 */
#include "decode/channel_catalogue.h"

#include <gtest/gtest.h>

namespace vorsta {
namespace {

TEST(ChannelCatalogue, NamesUnitsAndClassesOfTheTelemetryList) {
  EXPECT_EQ(kChannelCatalogue[0].name, "RTC Unix Time");
  EXPECT_EQ(kChannelCatalogue[89].name, "Y- internal Temp");
  EXPECT_EQ(kChannelCatalogue[113].name, "Mag F Y+");
  EXPECT_EQ(kChannelCatalogue[124].name, "Mag Fc Y+");
  for (const int ch : {44, 50, 56, 62}) EXPECT_EQ(kChannelCatalogue[static_cast<size_t>(ch)].unit, "A") << ch;
  EXPECT_EQ(kChannelCatalogue[28].unit, "degC");
  // Units are compared literally, so "degC" on 28 and "deg C" on 14 must stay as written.
  EXPECT_EQ(kChannelCatalogue[14].unit, "deg C");
  for (const int ch : {1, 2, 3, 4, 5, 6, 7, 10, 13, 109}) {
    EXPECT_EQ(kChannelCatalogue[static_cast<size_t>(ch)].unit, "") << ch;
  }
  // Channel 109's unit is empty and also flagged as not written.
  EXPECT_FALSE(kChannelCatalogue[109].unit_written);
  EXPECT_EQ(kChannelCatalogue[114].display, DisplayClass::kWhole);
  EXPECT_EQ(kChannelCatalogue[97].display, DisplayClass::kTwoDecimals);
  EXPECT_EQ(kChannelCatalogue[97].group, ChannelGroup::kEpsStates);
}

TEST(ChannelCatalogue, TitleShowsTheUnitOnlyWhenThereIsOne) {
  EXPECT_EQ(ChannelTitle(89), "Y- internal Temp (deg C)");
  EXPECT_EQ(ChannelTitle(0), "RTC Unix Time (sec)");
  EXPECT_EQ(ChannelTitle(1), "NumResets");
  EXPECT_EQ(ChannelTitle(13), "Lithium Op Count");
  // 125 is one past the last catalogued channel, 124, and gives an empty title.
  EXPECT_EQ(ChannelTitle(125), "");
  EXPECT_EQ(ChannelByName("Battery Volt"), 26);
  EXPECT_EQ(ChannelByName("battery volt"), -1);
}

TEST(ChannelCatalogue, TypedNamesMatchWithoutCaseAndSuggestTheNearest) {
  EXPECT_EQ(ChannelByNameIgnoringCase("battery volt"), 26);
  EXPECT_EQ(ChannelByNameIgnoringCase("MAG FC Y+"), 124);
  // Case is ignored but spacing is not: a doubled blank finds nothing.
  EXPECT_EQ(ChannelByNameIgnoringCase("Battery  Volt"), -1);
  const struct {
    const char* typed;
    std::vector<int> nearest;
  } cases[] = {
      {"Batery Volt", {26}},      {"battery", {26, 27, 28, 29, 30}},
      {"REVODA temperature", {}}, {"Warp Speed", {}},
      {"Sat Elev", {115}},
  };
  // NearestChannels returns at most the count it is given, and an empty list when no name is near
  // enough.
  for (const auto& c : cases) EXPECT_EQ(NearestChannels(c.typed, 5), c.nearest) << c.typed;
}

}  // namespace
}  // namespace vorsta
