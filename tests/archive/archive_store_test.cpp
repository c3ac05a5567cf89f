#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "archive/archive.h"
#include "archive/sqlite_store.h"
#include "support/temp_folder.h"
#include "test_beacons.h"

namespace vorsta {
namespace {

class ArchiveStoreTest : public testing::Test {
 protected:
  std::unique_ptr<ArchiveStore> Open() {
    ArchiveOpenResult opened = OpenArchive(path_);
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
  }
  KeepSummary Keep(ArchiveStore& store, const std::vector<BeaconToKeep>& beacons) {
    const KeepResult result = store.Keep(beacons);
    EXPECT_TRUE(result.ok) << result.error;
    return result.summary;
  }
  std::vector<ArchivedBeacon> All(ArchiveStore& store) {
    std::vector<ArchivedBeacon> beacons;
    const StoreStatus status =
        store.ForEachBeacon({INT64_MIN / 2, INT64_MAX / 2}, [&](const ArchivedBeacon& b) {
          beacons.push_back(b);
          return true;
        });
    EXPECT_TRUE(status.ok) << status.error;
    return beacons;
  }
  void ExpectSound(ArchiveStore& store) {
    const CheckReport report = store.Check();
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  }

  TempFolder folder_;
  std::string path_ = folder_.File("data/vorsta/archive.sqlite");
};

TEST_F(ArchiveStoreTest, EachFrameIsKeptOnceWithEachOfItsReceptions) {
  auto store = Open();
  std::vector<BeaconToKeep> kiss;
  std::vector<BeaconToKeep> server;
  for (int n = 0; n < 5; ++n) {
    kiss.push_back(TestBeacon(n, kPassStart + 10 * n, "pass.kss"));
    server.push_back(TestBeacon(n, kPassStart + 10 * n, "pass.log", ""));
  }
  kiss.push_back(kiss[2]);  // the same reception twice in one file is one reception

  KeepSummary first = Keep(*store, kiss);
  EXPECT_EQ(first.beacons_new, 5);
  EXPECT_EQ(first.beacons_known, 1);
  EXPECT_EQ(first.receptions_added, 5);

  KeepSummary second = Keep(*store, server);
  EXPECT_EQ(second.beacons_new, 0);
  EXPECT_EQ(second.beacons_known, 5);
  EXPECT_EQ(second.receptions_added, 5);

  store.reset();
  store = Open();  // what was kept survives closing
  KeepSummary again = Keep(*store, kiss);
  EXPECT_EQ(again.beacons_new, 0);
  EXPECT_EQ(again.receptions_added, 0) << "importing a file again adds nothing";

  const std::vector<ArchivedBeacon> beacons = All(*store);
  ASSERT_EQ(beacons.size(), 5u);
  for (int n = 0; n < 5; ++n) {
    const ArchivedBeacon& beacon = beacons[static_cast<size_t>(n)];
    EXPECT_EQ(beacon.time, kPassStart + 10 * n);
    EXPECT_EQ(beacon.time_source, TimeSource::kReception);
    EXPECT_EQ(beacon.value, kiss[static_cast<size_t>(n)].value);
    std::vector<Reception> receptions;
    ASSERT_TRUE(store->Receptions(beacon.id, receptions).ok);
    ASSERT_EQ(receptions.size(), 2u);
    EXPECT_EQ(receptions[0].source, "pass.kss");
    EXPECT_EQ(receptions[0].station, "QZ9XQ");
    EXPECT_EQ(receptions[1].source, "pass.log");
  }
  ExpectSound(*store);
}

TEST_F(ArchiveStoreTest, FramesDifferingInOneByteAreTwoBeacons) {
  auto store = Open();
  BeaconToKeep a = TestBeacon(1, kPassStart);
  BeaconToKeep b = a;
  b.frame.back() ^= 1;
  BeaconToKeep shorter = a;
  shorter.frame.pop_back();
  BeaconToKeep empty = a;
  empty.frame.clear();
  EXPECT_EQ(Keep(*store, {a, b, shorter, empty, empty}).beacons_new, 4);
  ExpectSound(*store);
}

// The time of a beacon: its earliest reception time, else its satellite clock; a later reception with
// an earlier time moves it, across an hour if need be.
TEST_F(ArchiveStoreTest, ABeaconTakesItsEarliestReceptionTime) {
  auto store = Open();
  const int64_t clock = kPassStart - 1 + 10 * 3;
  Keep(*store, {TestBeacon(3, std::nullopt)});
  std::vector<ArchivedBeacon> beacons = All(*store);
  ASSERT_EQ(beacons.size(), 1u);
  EXPECT_EQ(beacons[0].time, clock);
  EXPECT_EQ(beacons[0].time_source, TimeSource::kSatelliteClock);
  EXPECT_EQ(RecordOfBeacon(beacons[0]).time_text, "") << "no reception time known";

  const struct {
    int64_t time;
    int64_t expected;
  } receptions[] = {{clock + 7200, clock + 7200},
                    {clock + 3, clock + 3},
                    {clock + 50, clock + 3},
                    {clock - 4000, clock - 4000}};
  for (const auto& reception : receptions) {
    Keep(*store, {TestBeacon(3, reception.time, "log " + std::to_string(reception.time))});
    beacons = All(*store);
    ASSERT_EQ(beacons.size(), 1u);
    EXPECT_EQ(beacons[0].time, reception.expected);
    EXPECT_EQ(beacons[0].time_source, TimeSource::kReception);
    EXPECT_EQ(beacons[0].value[1], 3 + 0.25);
    ExpectSound(*store);
  }
  EXPECT_EQ(RecordOfBeacon(beacons[0]).time_text, "2015-02-25 12:13:54 UTC");

  BeaconToKeep no_clock = TestBeacon(4, std::nullopt);
  no_clock.value[0] = std::numeric_limits<double>::quiet_NaN();
  Keep(*store, {no_clock});
  beacons = All(*store);
  ASSERT_EQ(beacons.size(), 2u);
  EXPECT_EQ(beacons[0].time, 0);
  EXPECT_EQ(beacons[0].time_source, TimeSource::kNone);
  ExpectSound(*store);
}

TEST_F(ArchiveStoreTest, TheFirstReceptionWithASatellitePositionGivesIt) {
  auto store = Open();
  Keep(*store, {TestBeacon(1, kPassStart, "pass.log")});
  BeaconToKeep with_position = TestBeacon(1, kPassStart + 1, "pass.kss");
  with_position.reception.position = {123, 45, 67};
  BeaconToKeep other_position = TestBeacon(1, kPassStart + 2, "other.kss");
  other_position.reception.position = {1, 2, 3};
  Keep(*store, {with_position, other_position});

  const std::vector<ArchivedBeacon> beacons = All(*store);
  ASSERT_EQ(beacons.size(), 1u);
  const TelemetryRecord record = RecordOfBeacon(beacons[0]);
  EXPECT_EQ(record.sat_az, 123);
  EXPECT_EQ(record.sat_el, 45);
  EXPECT_EQ(record.sat_illum, 67);
  EXPECT_EQ(record.value[kSatIllumChannel], 67);
  EXPECT_EQ(record.time_text, "2015-02-25 13:20:05 UTC");
}

// Beacons 50 minutes apart over two days and a half, kept in batches of every order an import meets:
// whatever the order, every beacon comes back once, in time order, with its values, from any range.
TEST_F(ArchiveStoreTest, BatchesInAnyOrderKeepTheBeaconsInTimeOrder) {
  constexpr int kCount = 40;
  constexpr int64_t kStep = 3000;
  const auto range = [](int first, int end, int stride = 1) {
    std::vector<int> numbers;
    for (int n = first; n < end; n += stride) numbers.push_back(n);
    return numbers;
  };
  const auto singles = [&] {
    std::vector<std::vector<int>> batches;
    for (int n = 0; n < kCount; ++n) batches.push_back({n});
    return batches;
  };
  const struct {
    const char* name;
    std::vector<std::vector<int>> batches;
  } cases[] = {
      {"one batch", {range(0, kCount)}},
      {"each batch after the last", {range(0, 10), range(10, 25), range(25, kCount)}},
      {"each batch before the last", {range(30, kCount), range(20, 30), range(0, 20)}},
      {"two stations' halves", {range(0, kCount, 2), range(1, kCount, 2)}},
      {"one beacon a batch", singles()},
      {"overlapping batches", {range(0, 20), range(10, 30), range(25, kCount), range(0, kCount)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_.Path() / "data");
    auto store = Open();
    for (const std::vector<int>& batch : c.batches) {
      std::vector<BeaconToKeep> beacons;
      for (const int n : batch) beacons.push_back(TestBeacon(n, kPassStart + kStep * n));
      Keep(*store, beacons);
    }
    const std::vector<ArchivedBeacon> all = All(*store);
    ASSERT_EQ(all.size(), size_t{kCount});
    for (int n = 0; n < kCount; ++n) {
      EXPECT_EQ(all[static_cast<size_t>(n)].time, kPassStart + kStep * n);
      EXPECT_EQ(all[static_cast<size_t>(n)].value[1], n + 0.25);
    }
    std::vector<int64_t> times;
    std::vector<double> values;
    ASSERT_TRUE(store
                    ->ForEachChannelValue(1, {kPassStart + kStep * 10, kPassStart + kStep * 30},
                                          [&](std::span<const int64_t> t, std::span<const double> v) {
                                            times.insert(times.end(), t.begin(), t.end());
                                            values.insert(values.end(), v.begin(), v.end());
                                          })
                    .ok);
    ASSERT_EQ(times.size(), 20u);
    for (size_t i = 0; i < times.size(); ++i) {
      EXPECT_EQ(times[i], kPassStart + kStep * static_cast<int64_t>(10 + i));
      EXPECT_EQ(values[i], static_cast<double>(10 + i) + 0.25);
    }
    ExpectSound(*store);
  }
}

std::string MakeForeignDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE beacon(x); INSERT INTO beacon VALUES (1);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return path;
}

// What is not an archive of ours is refused with its name, and left as it was.
TEST_F(ArchiveStoreTest, ForeignAndDamagedFilesAreRefusedUntouched) {
  {
    auto store = Open();
    std::vector<BeaconToKeep> beacons;
    for (int n = 0; n < 60; ++n) beacons.push_back(TestBeacon(n, kPassStart + 10 * n));
    Keep(*store, beacons);
  }
  const std::string archive = ReadWholeFile(path_);
  ASSERT_GT(archive.size(), 8192u);

  const auto with_version = [&](const char* name, int version) {
    std::string copy = folder_.File(name);
    std::filesystem::copy_file(path_, copy);
    sqlite3* db = nullptr;
    sqlite3_open(copy.c_str(), &db);
    sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return copy;
  };

  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {folder_.Write("notes.txt", "VORSTA beacons heard today\n"), "not an SQLite database"},
      {folder_.Write("empty.sqlite", ""), "not an SQLite database"},
      {MakeForeignDatabase(folder_.File("other.sqlite")), "not a VORSTA archive"},
      {folder_.Write("cut.sqlite", archive.substr(0, archive.size() / 2)), "truncated"},
      {with_version("newer.sqlite", kSqliteSchemaVersion + 1), "newer version"},
      {with_version("older.sqlite", kSqliteSchemaVersion - 1), "earlier version"},
  };
  for (const auto& c : cases) {
    const std::string before = ReadWholeFile(c.path);
    const ArchiveOpenResult opened = OpenArchive(c.path);
    EXPECT_FALSE(opened.store) << c.path;
    EXPECT_NE(opened.error.find(c.path), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find(c.message), std::string::npos) << opened.error;
    EXPECT_EQ(ReadWholeFile(c.path), before) << c.path;
    EXPECT_FALSE(std::filesystem::exists(c.path + "-wal")) << c.path;
  }
}

// Another process's write transaction makes a keep wait, not fail.
TEST_F(ArchiveStoreTest, AKeepWaitsForAnotherWriter) {
  auto store = Open();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO station(name) VALUES ('QZ4LMN');", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  std::thread writer([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  const KeepSummary summary = Keep(*store, {TestBeacon(1, kPassStart)});
  writer.join();
  sqlite3_close(other);
  EXPECT_EQ(summary.beacons_new, 1);
  ExpectSound(*store);
}

// A file size limit makes every write beyond it fail as a full disk does.
TEST_F(ArchiveStoreTest, AFullDiskKeepsNothingOfTheBatchAndHarmsNothing) {
  auto store = Open();
  std::vector<BeaconToKeep> first;
  for (int n = 0; n < 10; ++n) first.push_back(TestBeacon(n, kPassStart + 10 * n));
  Keep(*store, first);
  std::vector<BeaconToKeep> big;
  for (int n = 10; n < 3000; ++n) big.push_back(TestBeacon(n, kPassStart + 10 * n));

  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 256 * 1024;
  setrlimit(RLIMIT_FSIZE, &limited);
  const KeepResult full = store->Keep(big);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(full.ok);
  EXPECT_NE(full.error.find(path_), std::string::npos) << full.error;
  EXPECT_EQ(full.summary.beacons_new, 0);
  EXPECT_EQ(All(*store).size(), 10u);
  ExpectSound(*store);
  store.reset();
  store = Open();
  EXPECT_EQ(All(*store).size(), 10u);
  EXPECT_EQ(Keep(*store, big).beacons_new, 2990) << "room again: the batch is kept whole";
  ExpectSound(*store);
}

// The check finds what a damaged archive shows: a beacon without reception, a moved time, lost values.
TEST_F(ArchiveStoreTest, TheCheckFindsDamage) {
  const char* damages[] = {
      "DELETE FROM reception WHERE id = 2",
      "UPDATE beacon SET time = time + 1 WHERE id = 3",
      "DELETE FROM channel_chunk WHERE channel = 17",
      "UPDATE channel_chunk SET data = x'05' WHERE channel = 40",
      "UPDATE beacon SET frame = x'00' WHERE id = 1",
      "INSERT INTO channel_chunk VALUES (3 * 128 + 99, 3, 99, x'00')",
      "UPDATE channel_chunk SET id = id + 1 WHERE id = (SELECT max(id) FROM channel_chunk)",
      "UPDATE piece SET first_time = first_time + 1",
  };
  for (const char* damage : damages) {
    std::filesystem::remove_all(folder_.Path() / "data");
    auto store = Open();
    std::vector<BeaconToKeep> beacons;
    for (int n = 0; n < 5; ++n) beacons.push_back(TestBeacon(n, kPassStart + 10 * n));
    Keep(*store, beacons);
    ExpectSound(*store);
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, damage, nullptr, nullptr, nullptr), SQLITE_OK) << damage;
    sqlite3_close(db);
    const CheckReport report = store->Check();
    EXPECT_TRUE(report.ok) << report.error;
    EXPECT_FALSE(report.problems.empty()) << damage;
  }
}

}  // namespace
}  // namespace vorsta
