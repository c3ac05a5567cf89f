/*
 * Checks both directions of the UTC text conversion. ParseUtcTime must turn each accepted ISO form
 * into Unix seconds and refuse every other text. IsoUtcText must write the Z form that
 * ParseUtcTime reads back. DefaultArchiveLocation must take the data folder first, then the home
 * folder, then the current folder.
 */
#include "archive/utc_time.h"

#include <gtest/gtest.h>

#include "archive/archive.h"

namespace vorsta {
namespace {

// Expected seconds from `date -u -d ... +%s`.
TEST(UtcTime, IsoTextsAreRead) {
  const struct {
    const char* text;
    int64_t seconds;
  } cases[] = {
      {"2015-02-25", 1424822400},          {"2015-02-25T13:20:05", 1424870405},
      {"2015-02-25 13:20:05", 1424870405}, {"2015-02-25T13:20:05Z", 1424870405},
      {"2015-02-25T13:20", 1424870400},    {"1970-01-01T00:00:00Z", 0},
      {"1969-12-31T23:59:59Z", -1},        {"2024-02-29", 1709164800},
      {"0001-01-01", -62135596800},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseUtcTime(c.text), c.seconds) << c.text;
    // The round trip through IsoUtcText is checked only for non-negative seconds. The negative and
    // year-one cases are checked in the reading direction alone.
    if (c.seconds >= 0) {
      EXPECT_EQ(ParseUtcTime(IsoUtcText(c.seconds)), c.seconds) << c.text;
    }
  }
  EXPECT_EQ(IsoUtcText(1424870405), "2015-02-25T13:20:05Z");
}

TEST(UtcTime, OtherTextsAreRefused) {
  for (const char* text :
       {"", "2015", "2015-2-25", "2015-02-30", "2023-02-29", "2015-13-01", "2015-02-25T24:00",
        "2015-02-25T13:60", "2015-02-25T13:20:61", "2015-02-25T13:20:05+01:00", "2015-02-25X13:20",
        "2015-02-25T13:20:5", "0000-01-01", "+015-02-25"}) {
    EXPECT_FALSE(ParseUtcTime(text)) << text;
  }
}

TEST(ArchiveLocation, FollowsTheXdgDataFolder) {
  EXPECT_EQ(DefaultArchiveLocation("/data", "/home/op"), "/data/vorsta/archive.sqlite");
  // An empty data folder counts as unset, just as a null one does.
  EXPECT_EQ(DefaultArchiveLocation("", "/home/op"), "/home/op/.local/share/vorsta/archive.sqlite");
  EXPECT_EQ(DefaultArchiveLocation(nullptr, "/home/op"), "/home/op/.local/share/vorsta/archive.sqlite");
  // With neither folder given, the path falls back to one relative to the current folder.
  EXPECT_EQ(DefaultArchiveLocation(nullptr, nullptr), "./vorsta/archive.sqlite");
}

}  // namespace
}  // namespace vorsta
