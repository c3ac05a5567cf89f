// The Grafana data source and dashboard shipped with the program, against an archive on the test's own
// PostgreSQL server: the files parse, every query of the dashboard runs as a role that may only read
// what the README grants and returns rows for a week of the sample pass, and the limits drawn on the
// channel charts are those of the default limits file.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <yaml-cpp/yaml.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive_runs.h"
#include "decode/channel_catalogue.h"
#include "limits/limits_file.h"
#include "pg_server.h"

namespace vorsta {
namespace {

const std::string kGrafanaFolder = std::string(VORSTA_SOURCE_DIR) + "/src/archive/grafana/";

// The week the macros stand for: the sample pass lies in it (2015-02-25 13:20 UTC).
constexpr const char* kWeekFrom = "2015-02-22T00:00:00Z";
constexpr const char* kWeekTo = "2015-03-01T00:00:00Z";
constexpr const char* kWeekFromEpoch = "1424563200";
constexpr const char* kWeekToEpoch = "1425168000";

// Grafana's time macros as its PostgreSQL data source expands them, for the week.
std::string ExpandTimeMacros(std::string sql) {
  const auto replace_all = [&](const std::string& what, const std::string& with) {
    for (size_t at = 0; (at = sql.find(what, at)) != std::string::npos; at += with.size())
      sql.replace(at, what.size(), with);
  };
  for (size_t at = 0; (at = sql.find("$__timeFilter(", at)) != std::string::npos;) {
    const size_t open = at + std::string("$__timeFilter(").size();
    const size_t close = sql.find(')', open);
    if (close == std::string::npos) break;
    const std::string column = sql.substr(open, close - open);
    sql.replace(at, close + 1 - at, column + " BETWEEN '" + kWeekFrom + "' AND '" + kWeekTo + "'");
  }
  replace_all("$__timeFrom()", std::string("'") + kWeekFrom + "'");
  replace_all("$__timeTo()", std::string("'") + kWeekTo + "'");
  replace_all("$__unixEpochFrom()", kWeekFromEpoch);
  replace_all("$__unixEpochTo()", kWeekToEpoch);
  return sql;
}

struct ConnCloser {
  void operator()(PGconn* conn) const { PQfinish(conn); }
};
struct ResultClearer {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClearer>;

// One session on the test's database: text parameters, text results.
class Session {
 public:
  explicit Session(const std::string& location) : conn_(PQconnectdb(location.c_str())) {}
  bool Connected() const { return PQstatus(conn_.get()) == CONNECTION_OK; }
  std::string Error() const { return PQerrorMessage(conn_.get()); }

  // The rows, or none with the server's message in error.
  std::optional<std::vector<std::vector<std::string>>> Query(const std::string& sql,
                                                             const std::vector<std::string>& params,
                                                             std::string& error) {
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    const Result result(PQexecParams(conn_.get(), sql.c_str(), static_cast<int>(values.size()), nullptr,
                                     values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      error = PQresultErrorMessage(result.get());
      return std::nullopt;
    }
    std::vector<std::vector<std::string>> rows(static_cast<size_t>(PQntuples(result.get())));
    for (size_t r = 0; r < rows.size(); ++r) {
      for (int c = 0; c < PQnfields(result.get()); ++c)
        rows[r].emplace_back(PQgetvalue(result.get(), static_cast<int>(r), c));
    }
    return rows;
  }
  std::vector<std::vector<std::string>> Rows(const std::string& sql,
                                             const std::vector<std::string>& params = {}) {
    std::string error;
    auto rows = Query(sql, params, error);
    EXPECT_TRUE(rows) << sql << "\n" << error;
    return rows ? *rows : std::vector<std::vector<std::string>>{};
  }

 private:
  std::unique_ptr<PGconn, ConnCloser> conn_;
};

// The threshold steps a channel's limits give: the colour below every limit, then each limit with the
// colour from it upwards.
std::vector<std::pair<std::string, std::optional<double>>> ExpectedSteps(const ChannelLimits& limits) {
  std::vector<std::pair<std::string, std::optional<double>>> steps;
  steps.emplace_back(limits.red_low ? "red" : limits.yellow_low ? "yellow" : "green", std::nullopt);
  if (limits.red_low) steps.emplace_back(limits.yellow_low ? "yellow" : "green", limits.red_low);
  if (limits.yellow_low) steps.emplace_back("green", limits.yellow_low);
  if (limits.yellow_high) steps.emplace_back("yellow", limits.yellow_high);
  if (limits.red_high) steps.emplace_back("red", limits.red_high);
  return steps;
}

TEST(GrafanaDashboard, ProvisioningFilesNameTheDashboardsDataSourceAndNoPassword) {
  const YAML::Node sources = YAML::LoadFile(kGrafanaFolder + "datasource.yaml");
  ASSERT_EQ(sources["datasources"].size(), 1u);
  const YAML::Node source = sources["datasources"][0];
  EXPECT_EQ(source["uid"].as<std::string>(), "vorsta-archive");
  EXPECT_EQ(source["type"].as<std::string>(), "postgres");
  EXPECT_EQ(source["jsonData"]["database"].as<std::string>(), "vorsta");
  EXPECT_EQ(source["secureJsonData"]["password"].as<std::string>(), "$VORSTA_DASHBOARD_PASSWORD")
      << "the password comes from grafana-server's environment";

  const YAML::Node providers = YAML::LoadFile(kGrafanaFolder + "dashboards.yaml.in");
  ASSERT_EQ(providers["providers"].size(), 1u);
  EXPECT_EQ(providers["providers"][0]["type"].as<std::string>(), "file");
  EXPECT_EQ(providers["providers"][0]["options"]["path"].as<std::string>(), "@VORSTA_GRAFANA_DASHBOARDS@");
}

class GrafanaDashboardOnArchive : public testing::Test {
 protected:
  void SetUp() override {
    VORSTA_NEED_POSTGRES();
    location_ = TestPostgres()->NewDatabase();
    ASSERT_FALSE(location_.empty());
    for (const auto& [station, log] :
         {std::pair{"QZ9XQ", "pass.kss"}, std::pair{"QZ4LMN", "pass_71146.log"}}) {
      const RunResult run =
          Finish(folder_,
                 Start(folder_, VORSTA_ARCHIVE_EXE,
                       {"--archive", location_, "import", "--station", station, Sample(log)}, 1),
                 1);
      ASSERT_EQ(run.exit_status, 0) << run.err;
    }
    session_ = std::make_unique<Session>(location_);
    ASSERT_TRUE(session_->Connected()) << session_->Error();
    dashboard_ = ReadWholeFile(kGrafanaFolder + "vorsta-archive.json");
    ASSERT_FALSE(dashboard_.empty());
    std::string error;
    ASSERT_TRUE(session_->Query("SELECT $1::jsonb", {dashboard_}, error))
        << "the dashboard is no JSON: " << error;
  }

  TempFolder folder_;
  std::string location_;
  std::unique_ptr<Session> session_;
  std::string dashboard_;
};

// Every query of the dashboard (each panel's, the channel variable's) runs as a role that may read only
// the view and the pass table, and gives rows; the variable offers every channel.
TEST_F(GrafanaDashboardOnArchive, EveryQueryRunsAsAReaderAndGivesRows) {
  const auto sources = session_->Rows(
      "SELECT DISTINCT d->>'uid' FROM jsonb_path_query($1::jsonb, 'lax $.**.datasource') AS d", {dashboard_});
  EXPECT_EQ(sources, (std::vector<std::vector<std::string>>{{"vorsta-archive"}}));

  // The README's grants for the dashboard's role.
  session_->Rows(
      "DO $$ BEGIN CREATE ROLE vorsta_dashboard; EXCEPTION WHEN duplicate_object THEN NULL; END $$");
  session_->Rows("GRANT USAGE ON SCHEMA vorsta TO vorsta_dashboard");
  session_->Rows("GRANT SELECT ON vorsta.beacons, vorsta.pass TO vorsta_dashboard");
  session_->Rows(
      "GRANT EXECUTE ON FUNCTION vorsta.channel_series(text, timestamptz, timestamptz) TO vorsta_dashboard");

  const auto variables = session_->Rows(
      "SELECT v->>'name', v->>'query' FROM jsonb_array_elements($1::jsonb->'templating'->'list') AS v",
      {dashboard_});
  ASSERT_EQ(variables.size(), 1u);
  EXPECT_EQ(variables[0][0], "channel");
  const auto panels = session_->Rows(
      "SELECT p->>'title', t->>'rawSql' FROM jsonb_array_elements($1::jsonb->'panels') AS p, "
      "jsonb_array_elements(p->'targets') AS t",
      {dashboard_});
  ASSERT_EQ(panels.size(), 4u);

  session_->Rows("SET ROLE vorsta_dashboard");
  const auto offered = session_->Rows(variables[0][1]);
  ASSERT_EQ(offered.size(), static_cast<size_t>(kChannelCount));
  for (size_t c = 0; c < offered.size(); ++c) EXPECT_EQ(offered[c][0], kChannelCatalogue[c].name) << c;

  // The channel panel for each channel the dashboard names (its limits); the others are the view's own
  // columns, as the variable found them.
  const auto named = session_->Rows(
      "SELECT DISTINCT o->'matcher'->>'options' FROM jsonb_array_elements($1::jsonb->'panels') AS p, "
      "jsonb_array_elements(p->'fieldConfig'->'overrides') AS o",
      {dashboard_});
  EXPECT_FALSE(named.empty());
  // The channel variable as Grafana writes it: raw (inside the panel's quotes), or as an SQL string.
  const auto with_channel = [](std::string sql, const std::string& channel) {
    std::string literal = "'";
    for (const char c : channel) literal += c == '\'' ? std::string("''") : std::string(1, c);
    literal += "'";
    for (const auto& [variable, value] : {std::pair<std::string, std::string>{"${channel:raw}", channel},
                                          {"${channel:sqlstring}", literal}}) {
      for (size_t at = 0; (at = sql.find(variable, at)) != std::string::npos; at += value.size())
        sql.replace(at, variable.size(), value);
    }
    return sql;
  };
  for (const auto& panel : panels) {
    const std::string sql = ExpandTimeMacros(panel[1]);
    EXPECT_EQ(sql.find("$__"), std::string::npos) << panel[0] << ": a macro the test does not know\n" << sql;
    std::vector<std::string> runs;
    if (sql.find("${channel") == std::string::npos) {
      runs.push_back(sql);
    } else {
      for (const auto& channel : named) runs.push_back(with_channel(sql, channel[0]));
    }
    for (const std::string& run : runs) {
      EXPECT_FALSE(session_->Rows(run).empty()) << panel[0] << ": no rows\n" << run;
    }
  }
  // The panels that count: both stations heard all 60 beacons of the pass.
  const auto per_station = session_->Rows(ExpandTimeMacros(panels[2][1]));
  EXPECT_EQ(per_station, (std::vector<std::vector<std::string>>{{"QZ4LMN", "60"}, {"QZ9XQ", "60"}}));
  session_->Rows("SET TIME ZONE 'UTC'");
  const auto passes = session_->Rows(ExpandTimeMacros(panels[3][1]));
  EXPECT_EQ(passes, (std::vector<std::vector<std::string>>{
                        {"2015-02-25 13:20:05+00", "2015-02-25 13:29:55+00", "60", "QZ4LMN,QZ9XQ", "2"}}));
}

// The limits drawn on the channel charts: for each channel with limits in the active set of the
// default limits file, its yellow and red limits as threshold steps, and for no other channel.
TEST_F(GrafanaDashboardOnArchive, TheChannelChartsDrawTheDefaultLimits) {
  const LimitsRead read = ReadLimitsFile(VORSTA_DEFAULT_LIMITS_FILE);
  ASSERT_TRUE(read.limits) << read.error;
  const LimitSet& active = read.limits->Active();

  const auto steps = session_->Rows(
      "SELECT o->'matcher'->>'options', s->>'color', s->>'value' "
      "FROM jsonb_array_elements($1::jsonb->'panels') AS p, "
      "jsonb_array_elements(p->'fieldConfig'->'overrides') AS o, jsonb_array_elements(o->'properties') AS r, "
      "jsonb_array_elements(r->'value'->'steps') WITH ORDINALITY AS x(s, n) "
      "WHERE o->'matcher'->>'id' = 'byName' AND r->>'id' = 'thresholds' ORDER BY 1, n",
      {dashboard_});
  std::map<std::string, std::vector<std::pair<std::string, std::optional<double>>>> drawn;
  for (const auto& row : steps) {
    drawn[row[0]].emplace_back(
        row[1], row[2].empty() ? std::nullopt : std::optional<double>(std::strtod(row[2].c_str(), nullptr)));
  }
  const size_t channels_drawn = drawn.size();
  size_t limited = 0;
  for (int c = 0; c < kChannelCount; ++c) {
    const ChannelLimits* limits = active.Limits(c);
    if (limits == nullptr) continue;
    ++limited;
    const std::string name(kChannelCatalogue[static_cast<size_t>(c)].name);
    EXPECT_EQ(drawn[name], ExpectedSteps(*limits)) << name;
  }
  EXPECT_GT(limited, 0u);
  EXPECT_EQ(channels_drawn, limited) << "a channel drawn with limits the default file does not give it";
}

}  // namespace
}  // namespace vorsta
