// What a PostgreSQL archive offers dashboards (Grafana and the like): the view vorsta.beacons, one row a
// beacon with its channels by name, and vorsta.channel_series, one channel over a time range read a
// piece at a time, for charts of many beacons.
#pragma once

#include <string>

namespace vorsta {

// Creates or replaces the view; its columns stay the same, so that what was granted on it stays.
std::string BeaconsViewSql();

// Creates or replaces the series function, and lets every role that may read the view call it.
std::string ChannelSeriesSql();

// Whether the archive of the connection has the series function: an expression for a SELECT.
inline constexpr const char* kHasChannelSeries =
    "to_regprocedure('vorsta.channel_series(text, timestamptz, timestamptz)') IS NOT NULL";

}  // namespace vorsta
