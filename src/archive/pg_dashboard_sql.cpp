#include "archive/pg_dashboard_sql.h"

#include <string_view>

#include "archive/period_columns.h"
#include "decode/channel_catalogue.h"

namespace vorsta {

namespace {

std::string QuotedIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string QuotedLiteral(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return quoted + '\'';
}

}  // namespace

// Each channel is a scalar subquery of the beacon's place and its piece's row of the channel: the
// server plans only the channels a query names (a join a channel made every query plan 125 joins),
// and a query that names none (beacons per day, stations, passes) reads no piece at all.
std::string BeaconsViewSql() {
  std::string sql =
      "CREATE OR REPLACE VIEW vorsta.beacons AS\n"
      "SELECT b.id AS beacon,\n"
      "  to_timestamp(b.time) AS utc,\n"
      "  CASE b.time_source WHEN 0 THEN 'reception' WHEN 1 THEN 'satellite clock' ELSE 'none' END"
      " AS time_from,\n"
      "  (SELECT to_timestamp(p.start) FROM (SELECT start, \"end\" FROM vorsta.pass WHERE start <= b.time"
      " ORDER BY start DESC LIMIT 1) p WHERE p.\"end\" >= b.time AND b.time_source <> 2) AS pass,\n"
      "  (SELECT string_agg(DISTINCT st.name, ',' ORDER BY st.name) FROM vorsta.reception r"
      " JOIN vorsta.station st ON st.id = r.station WHERE r.beacon = b.id AND st.name <> '') AS stations";
  for (int c = 0; c < kChannelCount; ++c) {
    sql +=
        ",\n  (SELECT v.value[place.slot] FROM vorsta.beacon_place place JOIN vorsta.piece_values v"
        " ON v.piece = place.piece AND v.channel = " +
        std::to_string(c) + " WHERE place.beacon = b.id) AS " +
        QuotedIdentifier(kChannelCatalogue[static_cast<size_t>(c)].name);
  }
  sql +=
      "\nFROM vorsta.beacon b;\n"
      "COMMENT ON VIEW vorsta.beacons IS 'VORSTA beacons: one row a beacon, UTC time, pass, stations and "
      "the 125 channels by name';\n";
  return sql;
}

// The channel's values of the pieces that meet the range, unpacked once a piece: a week is a handful
// of pieces, where the view unpacks a piece's row again for every beacon. It runs with its owner's
// rights (as the view does), with a search path of its own so that no caller's schema can stand in
// for the server's functions; only the view's readers may call it. The ends are included, as
// Grafana's time filter includes them.
std::string ChannelSeriesSql() {
  std::string names;
  for (int c = 0; c < kChannelCount; ++c) {
    if (c > 0) names += ", ";
    names += QuotedLiteral(kChannelCatalogue[static_cast<size_t>(c)].name);
  }
  const std::string period = std::to_string(kPeriodSeconds);
  const std::string signature = "vorsta.channel_series(text, timestamptz, timestamptz)";
  return "CREATE OR REPLACE FUNCTION vorsta.channel_series(channel text, \"from\" timestamptz, \"to\" "
         "timestamptz)\n"
         "RETURNS TABLE(beacon bigint, utc timestamptz, value float8)\n"
         "LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $series$\n"
         "DECLARE\n"
         "  wanted integer := array_position(ARRAY[" +
         names +
         "]::text[], channel) - 1;\n"
         "  low bigint := floor(greatest(extract(epoch FROM \"from\"), -1e12))::bigint;\n"
         "  high bigint := ceil(least(extract(epoch FROM \"to\"), 1e12))::bigint;\n"
         "BEGIN\n"
         "  IF wanted IS NULL THEN\n"
         "    RAISE EXCEPTION 'no channel named %', channel USING ERRCODE = 'undefined_column';\n"
         "  END IF;\n"
         "  IF \"from\" IS NULL OR \"to\" IS NULL THEN RETURN; END IF;\n"
         "  RETURN QUERY SELECT u.id, to_timestamp(u.t), u.x FROM vorsta.piece p\n"
         "    JOIN vorsta.piece_values v ON v.piece = p.id AND v.channel = wanted\n"
         "    CROSS JOIN LATERAL unnest(p.beacon_ids, p.beacon_times, v.value) AS u(id, t, x)\n"
         "    WHERE p.period BETWEEN floor(low / " +
         period + ".0)::bigint AND floor(high / " + period +
         ".0)::bigint\n"
         "      AND p.last_time >= low AND p.first_time <= high AND to_timestamp(u.t) BETWEEN \"from\" AND "
         "\"to\"\n"
         "    ORDER BY u.t, u.id;\n"
         "END $series$;\n"
         "REVOKE ALL ON FUNCTION " +
         signature +
         " FROM PUBLIC;\n"
         "DO $grant$ DECLARE reader record; BEGIN\n"
         "  FOR reader IN SELECT DISTINCT a.grantee FROM pg_class c, aclexplode(c.relacl) a\n"
         "      WHERE c.oid = 'vorsta.beacons'::regclass AND a.privilege_type = 'SELECT'"
         " AND a.grantee <> c.relowner LOOP\n"
         "    EXECUTE 'GRANT EXECUTE ON FUNCTION " +
         signature +
         " TO ' ||\n"
         "      CASE WHEN reader.grantee = 0 THEN 'PUBLIC' ELSE reader.grantee::regrole::text END;\n"
         "  END LOOP;\n"
         "END $grant$;\n"
         "COMMENT ON FUNCTION " +
         signature +
         " IS 'VORSTA: the values of one channel (by name) from a time to a time, both included, one row "
         "a beacon in time order';\n";
}

}  // namespace vorsta
