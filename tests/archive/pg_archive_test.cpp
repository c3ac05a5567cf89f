// The archive on a PostgreSQL server the tests start themselves: locations and passwords, what is not
// ours refused untouched, stations importing at once, a writer waiting for another, an importer killed and a
// server stopped mid-file, copies both ways, and the dashboard's view against the export.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "archive/archive.h"
#include "archive/pg_location.h"
#include "archive_runs.h"
#include "export/channel_csv.h"
#include "ingest/civil_time.h"
#include "pg_server.h"
#include "support/scoped_variable.h"
#include "test_beacons.h"

namespace vorsta {
namespace {

RunResult Program(const TempFolder& folder, const std::vector<std::string>& args) {
  return Finish(folder, Start(folder, VORSTA_ARCHIVE_EXE, args, 0), 0);
}

RunResult OnArchive(const TempFolder& folder, const std::string& location, std::vector<std::string> args) {
  args.insert(args.begin(), {"--archive", location});
  return Program(folder, args);
}

// "N beacons, M receptions, consistent" from check.
std::string Checked(const TempFolder& folder, const std::string& location) {
  const RunResult check = OnArchive(folder, location, {"check"});
  EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
  const size_t colon = check.out.rfind(": ");
  return colon == std::string::npos ? check.out : check.out.substr(colon + 2);
}

std::string Exported(const TempFolder& folder, const std::string& location, const std::string& name) {
  const RunResult run =
      OnArchive(folder, location,
                {"export", "--from", "1970-01-01", "--to", "2100-01-01", "--decimal", ".", "--csv", name});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  return ReadWholeFile(folder.File(name));
}

TEST(PostgresLocation, IsToldFromAFileAndShownWithoutPassword) {
  const struct {
    const char* location;
    bool postgres;
    const char* shown;  // nullptr: not a database
  } cases[] = {
      {"postgresql://ops:s3cret@db.example:5433/vorsta?sslmode=require", true,
       "postgresql://ops@db.example:5433/vorsta"},
      {"postgres://ops@db.example/vorsta", true, "postgresql://ops@db.example/vorsta"},
      {"service=vorsta", true, "service=vorsta"},
      {"host=db.example password=s3cret dbname=vorsta", true, "dbname=vorsta host=db.example"},
      {"postgresql://db.example/vorsta?pass%77ord=s3cret", true, "postgresql://db.example/vorsta"},
      {"PASSWORD=s3cret host=db.example", true, "host=db.example"},
      {"archive.sqlite", false, nullptr},
      {"/home/qz9xq/archive=old.sqlite", false, nullptr},
      {"postgresql.sqlite", false, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPostgresLocation(c.location), c.postgres) << c.location;
    if (c.shown != nullptr) {
      EXPECT_EQ(PostgresLocationText(c.location), c.shown);
    }
  }
}

// Locations that look like a server's but that libpq cannot read (a URI with one slash, a keyword
// string cut short, a password with a broken percent code, a keyword in upper case) are refused as such,
// never taken for a file; neither they nor a server that cannot be reached, whatever the spelling of
// the password, give a message that shows the password.
TEST(PostgresLocation, AMistypedLocationIsRefusedWithoutItsPassword) {
  TempFolder folder;
  const char* locations[] = {
      "postgresql:/station:S3cretPW@db.example/vorsta",
      "host=db.example password=S3cretPW dbname",
      "postgresql://station:S3c%ZZretPW@127.0.0.1:1/vorsta",
      "host=127.0.0.1 port=1 password='S3cretPW' dbname=vorsta connect_timeout=2",
      // Keywords libpq knows in lower case only, and a value split by an unquoted blank.
      "PASSWORD=S3cretPW host=127.0.0.1 port=1",
      "postgresql://127.0.0.1:1/vorsta?PassWord=S3cretPW",
      "host=127.0.0.1 port=1 password=S3c retPW dbname=vorsta",
      // libpq reads these: a percent-encoded keyword, a quoted value with a blank.
      "postgresql://127.0.0.1:1/vorsta?pass%77ord=S3cretPW&connect_timeout=2",
      "host=127.0.0.1 port=1 password = 'S3c retPW' dbname=vorsta connect_timeout=2",
      "postgresql://station@127.0.0.1:1/vorsta?sslpassword=S3cretPW&connect_timeout=2",
  };
  for (const char* location : locations) {
    EXPECT_TRUE(IsPostgresLocation(location)) << location;
    const RunResult run = OnArchive(folder, location, {"import", Sample("pass.kss")});
    EXPECT_EQ(run.exit_status, 1) << location;
    EXPECT_FALSE(run.err.empty()) << location;
    EXPECT_EQ(run.err.find("S3c"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("S3c"), std::string::npos) << run.out;
  }
  // Nothing but the program's own output files: no archive made under any of those names.
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().filename().string().rfind("out0", 0) == 0 ||
                  entry.path().filename().string().rfind("err0", 0) == 0,
              true)
        << entry.path();
    ++entries;
  }
  EXPECT_EQ(entries, 2u);
}

TEST(PostgresArchive, APasswordNeverShowsAndTheStationsPasswordFileIsUsed) {
  VORSTA_NEED_POSTGRES();
  TempFolder folder;
  const std::string location = TestPostgres()->NewDatabase();
  ASSERT_TRUE(OpenArchive(location).store);
  EXPECT_EQ(OnArchive(folder, location, {"check"}).exit_status, 0) << "the password comes from PGPASSFILE";

  std::string wrong = location;
  wrong.insert(wrong.find('@'), ":not-the-password");
  const RunResult refused = OnArchive(folder, wrong, {"check"});
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_NE(refused.err.find("cannot connect to '" + location + "'"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.err.find("not-the-password"), std::string::npos) << refused.err;
}

// A wrong or missing password, a role, database or service that does not exist, no permission to
// connect: refusals that last until the user mends them, each said with what to mend (naming the
// password file where it counts), never taken for a server that does not answer, which is.
TEST(PostgresArchive, ARefusalThatLastsIsToldApartFromAnOutage) {
  VORSTA_NEED_POSTGRES();
  LocalPostgres& server = *TestPostgres();
  TempFolder folder;
  const std::string location = server.NewDatabase();
  ASSERT_TRUE(OpenArchive(location).store);
  // postgresql://vorsta@127.0.0.1:PORT/archiveN
  const size_t at = location.find('@');
  const size_t slash = location.rfind('/');
  const std::string host_port = location.substr(at + 1, slash - at - 1);
  const std::string database = location.substr(slash + 1);
  const std::string password_file = std::getenv("PGPASSFILE");
  ASSERT_EQ(server.Run(location,
                       "DO $$ BEGIN CREATE ROLE kept_out LOGIN PASSWORD 'kept-out-pw'; "
                       "EXCEPTION WHEN duplicate_object THEN NULL; END $$; "
                       "REVOKE CONNECT ON DATABASE " +
                           database + " FROM PUBLIC"),
            "");
  folder.Write("empty", "");
  std::filesystem::permissions(folder.File("empty"), std::filesystem::perms::owner_read);
  const struct {
    const char* what;
    std::string location;
    const char* variable;  // set to the empty file for the case, or null
    std::string said;
  } cases[] = {
      {"a wrong password", "postgresql://vorsta:wrong-pw@" + host_port + "/" + database, nullptr,
       "the server refuses this user or its password: mend the line " + host_port + ":" + database +
           ":vorsta:PASSWORD of " + password_file},
      {"no line of the password file", location, "PGPASSFILE",
       "libpq found no password: no line of " + folder.File("empty") + " matched " + host_port + ":" +
           database + ":vorsta (HOST:PORT:DB:USER)"},
      {"an unknown role", "postgresql://nobody@" + host_port + "/" + database, nullptr,
       "no line of " + password_file + " matched " + host_port + ":" + database + ":nobody"},
      {"an unknown database", "postgresql://vorsta@" + host_port + "/no_such_db", nullptr,
       "there is no database no_such_db on the server"},
      {"no permission to connect", "postgresql://kept_out:kept-out-pw@" + host_port + "/" + database, nullptr,
       "the user kept_out may not connect to the database " + database},
      {"a service not defined", "service=no_such_service", "PGSERVICEFILE",
       "define the service 'no_such_service' in ~/.pg_service.conf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<ScopedVariable> variable;
    if (c.variable != nullptr) variable.emplace(c.variable, folder.File("empty"));
    const ArchiveOpenResult opened = OpenArchive(c.location, {});
    ASSERT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.refusal, OpenRefusal::kLasting) << opened.error;
    EXPECT_NE(opened.error.find(c.said), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find("trying again does not help"), std::string::npos) << opened.error;
    EXPECT_EQ(opened.error.find("-pw"), std::string::npos) << opened.error;
    // Every command says it, as it says every failure to open.
    const RunResult passes = OnArchive(folder, c.location, {"passes"});
    EXPECT_EQ(passes.exit_status, 1);
    EXPECT_NE(passes.err.find(c.said), std::string::npos) << passes.err;
  }
  const RunResult decode =
      Finish(folder,
             Start(folder, VORSTA_DECODE_EXE,
                   {Sample("pass.kss"), "--archive", cases[0].location, "--station", "QZ9XQ"}, 1),
             1);
  EXPECT_NE(decode.err.find(cases[0].said), std::string::npos) << decode.err;

  ASSERT_TRUE(server.Stop());
  const ArchiveOpenResult outage = OpenArchive(location, {});
  ASSERT_TRUE(server.Start());
  EXPECT_EQ(outage.store, nullptr);
  EXPECT_EQ(outage.refusal, OpenRefusal::kOther) << outage.error;
  EXPECT_EQ(outage.error.find("trying again"), std::string::npos) << outage.error;
}

// What is not ours is refused with its location and left as it was.
TEST(PostgresArchive, WhatIsNotItsOwnIsRefusedUntouched) {
  VORSTA_NEED_POSTGRES();
  LocalPostgres& server = *TestPostgres();
  const struct {
    const char* setup;
    const char* message;
  } cases[] = {
      {"CREATE TABLE public.beacon(x integer); INSERT INTO public.beacon VALUES (1)", "holds other tables"},
      {"CREATE SCHEMA vorsta; CREATE TABLE vorsta.readings(x integer)", "not a VORSTA archive"},
      {"CREATE SCHEMA vorsta; CREATE TABLE vorsta.meta(key text, value text); "
       "INSERT INTO vorsta.meta VALUES ('format', 'something else')",
       "not a VORSTA archive"},
      {nullptr, "newer version"},
  };
  const std::string tables =
      "SELECT string_agg(n.nspname || '.' || c.relname || ':' || c.reltuples, ',' ORDER BY 1) FROM pg_class "
      "c "
      "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname IN ('public', 'vorsta')";
  for (const auto& c : cases) {
    const std::string location = server.NewDatabase();
    if (c.setup != nullptr) {
      ASSERT_EQ(server.Run(location, c.setup), "");
    } else {
      ASSERT_TRUE(OpenArchive(location).store);
      ASSERT_EQ(server.Run(location, "UPDATE vorsta.meta SET value = '" +
                                         std::to_string(kArchiveVersion + 1) + "' WHERE key = 'version'"),
                "");
    }
    std::vector<std::vector<std::string>> before;
    std::vector<std::vector<std::string>> after;
    ASSERT_EQ(server.Run(location, tables, &before), "");
    const ArchiveOpenResult opened = OpenArchive(location);
    EXPECT_FALSE(opened.store) << c.message;
    EXPECT_NE(opened.error.find("'" + location + "'"), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find(c.message), std::string::npos) << opened.error;
    ASSERT_EQ(server.Run(location, tables, &after), "");
    EXPECT_EQ(before, after) << c.message;
  }
}

// A database without an archive is not given one by a command that only reads, nor by a copy's source.
TEST(PostgresArchive, CommandsThatOnlyReadCreateNothing) {
  VORSTA_NEED_POSTGRES();
  TempFolder folder;
  const std::string location = TestPostgres()->NewDatabase();
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"passes"},
           {"check"},
           {"export", "--from", "2015-01-01", "--to", "2016-01-01", "--csv", "x.csv"},
           {"trend", "26", "--from", "2015-01-01", "--to", "2016-01-01"}}) {
    const RunResult run = OnArchive(folder, location, args);
    EXPECT_EQ(run.exit_status, 1) << args[0];
    EXPECT_NE(run.err.find("there is no archive in '" + location + "'"), std::string::npos) << run.err;
  }
  ArchiveOpenOptions read;
  read.access = ArchiveAccess::kRead;
  EXPECT_EQ(OpenArchive(location, read).refusal, OpenRefusal::kNoArchiveYet);
  const RunResult copy = Program(folder, {"copy", location, folder.File("b.sqlite")});
  EXPECT_EQ(copy.exit_status, 1);
  EXPECT_FALSE(std::filesystem::exists(folder.File("b.sqlite")));
  std::vector<std::vector<std::string>> schemas;
  ASSERT_EQ(
      TestPostgres()->Run(location, "SELECT count(*) FROM pg_namespace WHERE nspname = 'vorsta'", &schemas),
      "");
  EXPECT_EQ(schemas, (std::vector<std::vector<std::string>>{{"0"}}));
}

// A role that may read the archive's description but none of its tables: every reading command says
// so and exits 1, none shows an empty archive.
TEST(PostgresArchive, EveryQueryReportsItsErrors) {
  VORSTA_NEED_POSTGRES();
  TempFolder folder;
  const std::string location = TestPostgres()->NewDatabase();
  ASSERT_EQ(OnArchive(folder, location, {"import", Sample("pass.kss")}).exit_status, 0);
  ASSERT_EQ(TestPostgres()->Run(
                location,
                "DROP ROLE IF EXISTS reader; CREATE ROLE reader; GRANT USAGE ON SCHEMA vorsta TO reader; "
                "GRANT SELECT ON vorsta.meta TO reader"),
            "");
  const std::string as_reader = location + "?options=-c%20role%3Dreader";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"passes"},
           {"check"},
           {"export", "--from", "2015-01-01", "--to", "2016-01-01", "--csv", "x.csv"},
           {"trend", "26", "--from", "2015-01-01", "--to", "2016-01-01"}}) {
    const RunResult run = OnArchive(folder, as_reader, args);
    EXPECT_EQ(run.exit_status, 1) << args[0] << ": " << run.out;
    EXPECT_NE(run.err.find("permission denied"), std::string::npos) << run.err;
  }
}

// A table or index of the archive dropped by hand is named by the check, before a command fails on it.
TEST(PostgresArchive, TheCheckNamesAMissingTable) {
  VORSTA_NEED_POSTGRES();
  TempFolder folder;
  for (const char* drop : {"DROP TABLE vorsta.share", "DROP INDEX vorsta.beacon_by_time"}) {
    const std::string location = TestPostgres()->NewDatabase();
    ASSERT_EQ(OnArchive(folder, location, {"import", Sample("pass.kss")}).exit_status, 0);
    ASSERT_EQ(TestPostgres()->Run(location, drop), "");
    const RunResult check = OnArchive(folder, location, {"check"});
    EXPECT_EQ(check.exit_status, 1) << drop << ": " << check.out << check.err;
    const std::string name = std::string(drop).substr(std::string(drop).find("vorsta.") + 7);
    EXPECT_NE(check.out.find(name + " is missing"), std::string::npos) << check.out << check.err;
  }
}

// Stations import overlapping logs at once: every beacon once, every reception kept.
TEST(PostgresArchive, FourImportersAtOnceKeepTheUnion) {
  VORSTA_NEED_POSTGRES();
  TempFolder folder;
  const std::string location = TestPostgres()->NewDatabase();
  std::vector<pid_t> importers;
  for (int i = 0; i < 4; ++i) {
    // Station i hears beacons 700 i .. 700 i + 1999: each overlaps its neighbours.
    const std::string log = WriteKissLog(folder, "station" + std::to_string(i) + ".kss", 700 * i, 2000);
    importers.push_back(
        Start(folder, VORSTA_ARCHIVE_EXE,
              {"--archive", location, "import", "--station", "QZ" + std::to_string(i) + "AB", log}, i + 1));
  }
  for (int i = 0; i < 4; ++i) {
    const RunResult run = Finish(folder, importers[static_cast<size_t>(i)], i + 1);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("2000 receptions added"), std::string::npos) << run.out;
  }
  EXPECT_EQ(Checked(folder, location), "4100 beacons, 8000 receptions, consistent\n");
  const RunResult passes = OnArchive(folder, location, {"passes"});
  EXPECT_NE(passes.out.find("4100     QZ0AB,QZ1AB,QZ2AB,QZ3AB"), std::string::npos) << passes.out;
}

// A writer that finds another writing says every 10 s that it waits, and with --wait gives up after that
// long, keeping nothing; without it, it goes on once the other has finished. The first importer holds
// the archive while it reads a log from a FIFO that the test has not written yet.
TEST(PostgresArchive, AWriterWaitsForAnotherAndGivesUpAfterWait) {
  VORSTA_NEED_POSTGRES();
  LocalPostgres& server = *TestPostgres();
  TempFolder folder;
  const std::string location = server.NewDatabase();
  ASSERT_TRUE(OpenArchive(location).store);
  const std::string fifo = folder.File("first.kss");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string later = WriteKissLog(folder, "later.kss", 100, 50);

  const pid_t first = Start(folder, VORSTA_ARCHIVE_EXE, {"--archive", location, "import", fifo}, 1);
  std::vector<std::vector<std::string>> held;
  for (int tries = 0; tries < 1000 && (held.empty() || held[0][0] == "0"); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    held.clear();
    // The writer lock (second key 2), not the short one of opening the archive.
    server.Run(location,
               "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted AND objid = 2 "
               "AND objsubid = 2",
               &held);
  }
  if (held.empty() || held[0][0] == "0") {
    kill(first, SIGKILL);
    Finish(folder, first, 1);
    FAIL() << "the first importer never took the writer lock";
  }

  const pid_t impatient =
      Start(folder, VORSTA_ARCHIVE_EXE, {"--archive", location, "import", "--wait", "11", later}, 2);
  const pid_t patient = Start(folder, VORSTA_ARCHIVE_EXE, {"--archive", location, "import", later}, 3);
  const RunResult gave_up = Finish(folder, impatient, 2);
  EXPECT_EQ(gave_up.exit_status, 1) << gave_up.out << gave_up.err;
  EXPECT_NE(gave_up.err.find("vorsta-archive: waiting for '" + location +
                             "': another program is writing to it (10 s)"),
            std::string::npos)
      << gave_up.err;
  EXPECT_NE(gave_up.err.find("another program is still writing to it after 11 s"), std::string::npos)
      << gave_up.err;
  EXPECT_NE(gave_up.err.find("import stopped"), std::string::npos) << gave_up.err;
  EXPECT_EQ(gave_up.out, "");

  {
    std::ofstream feed(fifo, std::ios::binary);
    feed << ReadWholeFile(WriteKissLog(folder, "content.kss", 0, 100));
  }
  const RunResult done = Finish(folder, first, 1);
  EXPECT_EQ(done.exit_status, 0) << done.err;
  const RunResult waited = Finish(folder, patient, 3);
  EXPECT_EQ(waited.exit_status, 0) << waited.err;
  EXPECT_NE(waited.err.find("another program is writing to it (10 s)"), std::string::npos) << waited.err;
  EXPECT_NE(waited.out.find("50 beacons new"), std::string::npos) << waited.out;
  EXPECT_EQ(Checked(folder, location), "150 beacons, 150 receptions, consistent\n");
}

// An importer killed at any moment keeps whole files or nothing of them; importing again completes.
TEST(PostgresArchive, AnImporterKilledMidFileLosesNothingAndDuplicatesNothing) {
  VORSTA_NEED_POSTGRES();
  TempFolder folder;
  const std::string location = TestPostgres()->NewDatabase();
  const std::string first = WriteKissLog(folder, "first.kss", 0, 5000);
  const std::string second = WriteKissLog(folder, "second.kss", 5000, 5000);
  ASSERT_TRUE(OpenArchive(location).store);
  for (const int delay_ms : {100, 400, 900}) {
    const pid_t pid = Start(folder, VORSTA_ARCHIVE_EXE, {"--archive", location, "import", first, second}, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    kill(pid, SIGKILL);
    const RunResult killed = Finish(folder, pid, 1);
    const std::string state = Checked(folder, location);
    if (killed.out.find("second.kss") != std::string::npos) {
      EXPECT_EQ(state, "10000 beacons, 10000 receptions, consistent\n") << delay_ms;
    } else if (killed.out.find("first.kss") != std::string::npos) {
      EXPECT_NE(state.rfind("0 beacons", 0), 0u) << delay_ms << ": " << state;
    }
  }
  ASSERT_EQ(OnArchive(folder, location, {"import", first, second}).exit_status, 0);
  EXPECT_EQ(Checked(folder, location), "10000 beacons, 10000 receptions, consistent\n");
}

// The server going away mid-import: a clear message, exit status 1, and only what was reported kept.
TEST(PostgresArchive, AServerStoppedDuringAnImportIsReportedAndNothingUnreportedIsKept) {
  VORSTA_NEED_POSTGRES();
  LocalPostgres& server = *TestPostgres();
  TempFolder folder;
  const std::string location = server.NewDatabase();
  std::vector<std::string> args = {"--archive", location, "import"};
  for (int i = 0; i < 12; ++i)
    args.push_back(WriteKissLog(folder, "pass" + std::to_string(i) + ".kss", 1000 * i, 1000));
  ASSERT_TRUE(OpenArchive(location).store);
  const pid_t pid = Start(folder, VORSTA_ARCHIVE_EXE, args, 1);
  // Stopped once the first file is kept, while the others are still to come.
  std::vector<std::vector<std::string>> count;
  for (int wait = 0; wait < 2000; ++wait) {
    count.clear();
    server.Run(location, "SELECT count(*) FROM vorsta.beacon", &count);
    if (!count.empty() && count[0][0] != "0") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(server.Stop());
  const RunResult stopped = Finish(folder, pid, 1);
  ASSERT_TRUE(server.Start());

  EXPECT_EQ(stopped.exit_status, 1) << stopped.out << stopped.err;
  EXPECT_NE(stopped.err.find("cannot keep beacons in '" + location + "'"), std::string::npos) << stopped.err;
  EXPECT_NE(stopped.err.find("import stopped"), std::string::npos) << stopped.err;
  size_t reported = 0;
  for (size_t at = 0; (at = stopped.out.find("1000 beacons new", at)) != std::string::npos; ++at) ++reported;
  EXPECT_LT(reported, 12u);
  // The server may stop between a COMMIT and its reply: that file is then said to be perhaps kept.
  const bool perhaps = stopped.err.find("which may or may not be kept") != std::string::npos;
  const std::string checked = Checked(folder, location);
  const auto consistent = [](size_t files) {
    const std::string kept = std::to_string(1000 * files);
    return kept + " beacons, " + kept + " receptions, consistent\n";
  };
  EXPECT_TRUE(checked == consistent(reported) || (perhaps && checked == consistent(reported + 1)))
      << checked << stopped.err;
}

// A dashboard's role that may read the view (and no table), as the README has it.
constexpr const char* kViewReader =
    "DO $$ BEGIN CREATE ROLE vorsta_dashboard; EXCEPTION WHEN duplicate_object THEN NULL; END $$; "
    "GRANT USAGE ON SCHEMA vorsta TO vorsta_dashboard; GRANT SELECT ON vorsta.beacons TO vorsta_dashboard";

// An archive of version 3 gains the share queue from its first writer, and its dashboard view is made
// anew in place: what was granted on it stays, so that a dashboard reads on.
TEST(PostgresArchive, Version3IsUpgradedInPlaceAndTheViewKeepsItsGrants) {
  VORSTA_NEED_POSTGRES();
  LocalPostgres& server = *TestPostgres();
  TempFolder folder;
  const std::string location = server.NewDatabase();
  ASSERT_EQ(OnArchive(folder, location, {"import", "--station", "QZ9XQ", Sample("pass.kss")}).exit_status, 0);
  ASSERT_EQ(
      server.Run(
          location,
          std::string("DROP TABLE vorsta.share; UPDATE vorsta.meta SET value = '3' WHERE key = 'version'; ") +
              kViewReader),
      "");
  EXPECT_EQ(OnArchive(folder, location, {"passes"}).exit_status, 1) << "a reader does not upgrade";

  const RunResult upgraded =
      OnArchive(folder, location, {"import", "--station", "QZ4LMN", Sample("pass_71146.log")});
  ASSERT_EQ(upgraded.exit_status, 0) << upgraded.err;
  std::vector<std::vector<std::string>> rows;
  ASSERT_EQ(server.Run(location,
                       "SET ROLE vorsta_dashboard; SELECT count(*), min(stations) FROM vorsta.beacons "
                       "WHERE \"Battery Volt\" > 0",
                       &rows),
            "");
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"60", "QZ4LMN,QZ9XQ"}}));
  rows.clear();
  ASSERT_EQ(
      server.Run(location,
                 "SET ROLE vorsta_dashboard; SELECT count(*) FROM vorsta.channel_series('Battery Volt', "
                 "'2015-02-25', '2015-02-26')",
                 &rows),
      "")
      << "the view's readers may read a channel's series";
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"60"}}));
  EXPECT_EQ(Checked(folder, location), "60 beacons, 120 receptions, consistent\n");
}

// An archive of this version made before the series function gains it when a command that writes
// opens it, and the view's readers may call it; a reader changes nothing.
TEST(PostgresArchive, AnArchiveWithoutTheSeriesFunctionGainsItWhenWrittenTo) {
  VORSTA_NEED_POSTGRES();
  LocalPostgres& server = *TestPostgres();
  TempFolder folder;
  const std::string location = server.NewDatabase();
  ASSERT_EQ(OnArchive(folder, location, {"import", "--station", "QZ9XQ", Sample("pass.kss")}).exit_status, 0);
  ASSERT_EQ(server.Run(location,
                       std::string("DROP FUNCTION vorsta.channel_series(text, timestamptz, timestamptz); ") +
                           kViewReader),
            "");
  const std::string has_series =
      "SELECT to_regprocedure('vorsta.channel_series(text, timestamptz, timestamptz)') IS NOT NULL";
  std::vector<std::vector<std::string>> rows;
  ASSERT_EQ(OnArchive(folder, location, {"passes"}).exit_status, 0);
  ASSERT_EQ(server.Run(location, has_series, &rows), "");
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"f"}}));

  ASSERT_EQ(
      OnArchive(folder, location, {"import", "--station", "QZ4LMN", Sample("pass_71146.log")}).exit_status,
      0);
  rows.clear();
  ASSERT_EQ(server.Run(location,
                       "SET ROLE vorsta_dashboard; SELECT count(*), min(value) > 0 FROM "
                       "vorsta.channel_series('Battery Volt', '2015-02-25', '2015-02-26')",
                       &rows),
            "");
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"60", "t"}}));
  EXPECT_EQ(Checked(folder, location), "60 beacons, 120 receptions, consistent\n");
}

// The sample pass from two sources: SQLite to PostgreSQL and back gives the same export, and a copy
// run again adds nothing.
TEST(PostgresArchive, CopyBothWaysGivesTheSameExport) {
  VORSTA_NEED_POSTGRES();
  TempFolder folder;
  const std::string network = TestPostgres()->NewDatabase();
  const std::string station = folder.File("station.sqlite");
  ASSERT_EQ(OnArchive(folder, station,
                      {"import", "--station", "QZ9XQ", Sample("pass.kss"), Sample("pass_71146.log")})
                .exit_status,
            0);
  BeaconToKeep untimed = TestBeacon(7, std::nullopt, "untimed.kss");
  {
    auto store = OpenArchive(station).store;
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Keep(std::vector<BeaconToKeep>{untimed}).ok);
  }
  const std::string expected = Exported(folder, station, "station.csv");
  ASSERT_EQ(CrLfLines(expected).size(), 62u);

  const RunResult there = Program(folder, {"copy", station, network});
  ASSERT_EQ(there.exit_status, 0) << there.err;
  EXPECT_NE(there.out.find("61 beacons read, 61 new, 121 receptions added"), std::string::npos) << there.out;
  EXPECT_NE(
      Program(folder, {"copy", station, network}).out.find("61 beacons read, 0 new, 0 receptions added"),
      std::string::npos);
  EXPECT_EQ(Exported(folder, network, "network.csv"), expected);
  EXPECT_EQ(Checked(folder, network), "61 beacons, 121 receptions, consistent\n");

  const std::string back = folder.File("back.sqlite");
  ASSERT_EQ(Program(folder, {"copy", network, back}).exit_status, 0);
  EXPECT_EQ(Exported(folder, back, "back.csv"), expected);
  EXPECT_EQ(Checked(folder, back), "61 beacons, 121 receptions, consistent\n");
  EXPECT_EQ(Program(folder, {"copy", network, network}).exit_status, 2);
}

// A dashboard reads the view with plain SQL: the same times and numbers as vorsta-archive export.
TEST(PostgresArchive, TheDashboardViewGivesTheNumbersOfTheExport) {
  VORSTA_NEED_POSTGRES();
  TempFolder folder;
  const std::string location = TestPostgres()->NewDatabase();
  ASSERT_EQ(OnArchive(folder, location, {"import", "--station", "QZ9XQ", Sample("pass.kss")}).exit_status, 0);
  ASSERT_EQ(
      OnArchive(folder, location, {"import", "--station", "QZ4LMN", Sample("pass_71146.log")}).exit_status,
      0);
  const std::vector<std::string> expected = CrLfLines(Exported(folder, location, "all.csv"));

  std::string columns;
  for (const ChannelInfo& channel : kChannelCatalogue) {
    columns += ", \"";
    columns += channel.name;
    columns += '"';
  }
  std::vector<std::vector<std::string>> rows;
  ASSERT_EQ(
      TestPostgres()->Run(
          location,
          "SET TIME ZONE 'UTC'; SELECT extract(epoch FROM utc)::bigint, time_from, pass, "
          "stations" +
              columns +
              " FROM vorsta.beacons WHERE utc >= '2015-02-25' AND utc < '2015-02-26' ORDER BY utc, beacon",
          &rows),
      "");
  ASSERT_EQ(rows.size() + 1, expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    ASSERT_EQ(row.size(), 4u + kChannelCount);
    EXPECT_EQ(row[1], "reception");
    EXPECT_EQ(row[2], "2015-02-25 13:20:05+00");
    EXPECT_EQ(row[3], "QZ4LMN,QZ9XQ");
    TelemetryRecord record;
    record.time_text = UtcFrameTimeText(std::strtoll(row[0].c_str(), nullptr, 10));
    for (int c = 0; c < kChannelCount; ++c)
      record.value[static_cast<size_t>(c)] = std::strtod(row[4 + static_cast<size_t>(c)].c_str(), nullptr);
    std::string line;
    AppendAllChannelsCsvRow(line, record, '.');
    EXPECT_EQ(line, expected[i + 1] + "\r\n") << i;
  }
}

// The series of each channel are the view's beacons and values of the range, its ends included, in
// time order; a name that is no channel is an error.
TEST(PostgresArchive, TheChannelSeriesGivesTheViewsValues) {
  VORSTA_NEED_POSTGRES();
  TempFolder folder;
  const std::string location = TestPostgres()->NewDatabase();
  ASSERT_EQ(OnArchive(folder, location, {"import", "--station", "QZ9XQ", Sample("pass.kss")}).exit_status, 0);
  // The pass's first and last beacons are the ends: 13:20:05 and 13:29:55.
  const std::string from = "'2015-02-25 13:20:05Z'";
  const std::string to = "'2015-02-25 13:29:55Z'";
  std::string differing;
  for (const ChannelInfo& channel : kChannelCatalogue) {
    std::string name = "'";
    for (const char c : std::string_view(channel.name))
      name += c == '\'' ? std::string("''") : std::string(1, c);
    name += "'";
    if (!differing.empty()) differing += " UNION ALL ";
    differing += "SELECT " + name +
                 " FROM (SELECT beacon, utc, value, row_number() OVER () AS n FROM "
                 "vorsta.channel_series(" +
                 name + ", " + from + ", " + to +
                 ")) s FULL JOIN (SELECT beacon, "
                 "utc, \"" +
                 std::string(channel.name) +
                 "\" AS value, row_number() OVER (ORDER BY utc, beacon) "
                 "AS n FROM vorsta.beacons WHERE utc BETWEEN " +
                 from + " AND " + to +
                 ") b ON b.n = s.n "
                 "WHERE s.beacon IS DISTINCT FROM b.beacon OR s.utc IS DISTINCT FROM b.utc OR "
                 "s.value IS DISTINCT FROM b.value";
  }
  std::vector<std::vector<std::string>> rows;
  ASSERT_EQ(TestPostgres()->Run(location, differing, &rows), "");
  EXPECT_TRUE(rows.empty()) << rows.size() << " differences, the first in " << rows.front().front();
  ASSERT_EQ(
      TestPostgres()->Run(
          location, "SELECT count(*) FROM vorsta.channel_series('Battery Volt', " + from + ", " + to + ")",
          &rows),
      "");
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"60"}}));
  EXPECT_NE(
      TestPostgres()
          ->Run(location, "SELECT * FROM vorsta.channel_series('Battery Volts', " + from + ", " + to + ")")
          .find("no channel named Battery Volts"),
      std::string::npos);
}

}  // namespace
}  // namespace vorsta
