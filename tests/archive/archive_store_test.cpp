/*
 * Tests of the SQLite archive store, each on a fixture archive at path_: batches kept in any
 * order, files that are not our archive refused untouched, a version 3 archive upgraded by its
 * first writer, a keep that waits for another writer, a full disk that keeps none of a batch, and
 * a check that finds damage done by hand. Damage and foreign files are made with the sqlite3 C API
 * on separate connections. A test that runs several cases removes the data folder first, so each
 * case starts with no archive.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "archive/archive.h"
#include "archive/sqlite_store.h"
#include "archive_fixture.h"
#include "support/temp_folder.h"
#include "test_beacons.h"

namespace vorsta {
namespace {

class ArchiveStoreTest : public ArchiveFixture {
 protected:
  // The archive lies two folders down under data, so removing folder_/data resets it.
  ArchiveStoreTest() { path_ = folder_.File("data/vorsta/archive.sqlite"); }
};

// Beacons 50 minutes apart over two days and a half, kept in batches of every order an import meets:
// whatever the order, every beacon comes back once, in time order, with its values, from any range.
TEST_F(ArchiveStoreTest, BatchesInAnyOrderKeepTheBeaconsInTimeOrder) {
  // Beacon n is kept at kPassStart + 3000 * n, so the 40 beacons run from kPassStart to kPassStart
  // + 117000.
  constexpr int kCount = 40;
  constexpr int64_t kStep = 3000;
  // Half-open: range(0, 10) gives 0 to 9, and range(1, kCount, 2) gives the odd numbers 1 to 39.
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
  // Some cases keep a beacon more than once ("overlapping batches" keeps 10 to 29 twice and all 40
  // again at the end), yet each case expects exactly 40 beacons, so a repeated beacon must not be
  // added twice.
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
    // Each case starts from no archive, so the batches of one case meet none left by another.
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
      // The test expects channel 1 of beacon n to read n + 0.25.
      EXPECT_EQ(all[static_cast<size_t>(n)].value[1], n + 0.25);
    }
    std::vector<int64_t> times;
    std::vector<double> values;
    // The range ends before its end time: times 10 to 30 steps on give beacons 10 to 29, so 20
    // values.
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

// A well-formed SQLite file with a table named beacon, which must still be told apart from an
// archive. The return codes are not checked; a failure would surface as a wrong refusal message.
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
  // 60 beacons make the file larger than 8192 bytes, so cutting it in half removes whole pages of
  // data rather than leaving an empty file.
  const std::string archive = ReadWholeFile(path_);
  ASSERT_GT(archive.size(), 8192u);

  // A copy of the real archive with only user_version changed, the number this suite treats as the
  // archive version.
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
      {with_version("newer.sqlite", kArchiveVersion + 1), "newer version"},
      {with_version("older.sqlite", 1), "earlier version"},
  };
  // The file's bytes are compared before and after, and no -wal or -shm files may appear beside
  // it: a refused open must not start a write-ahead log.
  for (const auto& c : cases) {
    const std::string before = ReadWholeFile(c.path);
    const ArchiveOpenResult opened = OpenArchive(c.path);
    EXPECT_FALSE(opened.store) << c.path;
    EXPECT_EQ(opened.refusal, OpenRefusal::kOther) << c.path;  // none a writer could go on with
    EXPECT_NE(opened.error.find(c.path), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find(c.message), std::string::npos) << opened.error;
    EXPECT_EQ(ReadWholeFile(c.path), before) << c.path;
    EXPECT_FALSE(std::filesystem::exists(c.path + "-wal")) << c.path;
    EXPECT_FALSE(std::filesystem::exists(c.path + "-shm")) << c.path;
  }
  ArchiveOpenOptions read;
  read.access = ArchiveAccess::kRead;
  // A missing file opened for reading gets its own refusal, kNoArchiveYet, not kOther.
  EXPECT_EQ(OpenArchive(folder_.File("none.sqlite"), read).refusal, OpenRefusal::kNoArchiveYet);
}

// An archive of version 3 (no share queue) is read by no reader until a writer adds the queue in place;
// its beacons stay as they were.
TEST_F(ArchiveStoreTest, Version3GainsTheShareQueueFromItsFirstWriter) {
  path_ = folder_.File("v3.sqlite");
  {
    auto store = Open();
    ASSERT_TRUE(store);
    Keep(*store, {TestBeacon(1, kPassStart)});
  }
  // Dropping the share table and setting user_version to 3 turns the new archive into one of
  // version 3.
  sqlite3* db = nullptr;
  sqlite3_open(path_.c_str(), &db);
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE share; PRAGMA user_version = 3", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  ArchiveOpenOptions read;
  read.access = ArchiveAccess::kRead;
  const ArchiveOpenResult refused = OpenArchive(path_, read);
  EXPECT_NE(refused.error.find("(archive version 3) and needs upgrading to version 4"), std::string::npos)
      << refused.error;
  EXPECT_EQ(refused.refusal, OpenRefusal::kNeedsUpgrading);
  // Open() here opens as a writer, which is what adds the queue; the reader above was only
  // refused.
  auto store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(All(*store).size(), 1u);
  const std::vector<std::string> server = {"https://db.example.org/api/telemetry/"};
  EXPECT_EQ(store->Shares().Enqueue({{1, 2, 3}, 1000, {}, {}}, server).added, 1);
  ExpectSound(*store);
  EXPECT_TRUE(OpenArchive(path_, read).store);
}

// Another process's write transaction makes a keep wait, not fail.
TEST_F(ArchiveStoreTest, AKeepWaitsForAnotherWriter) {
  auto store = Open();
  // The second connection takes the write lock with BEGIN IMMEDIATE and holds it until the thread
  // commits 300 ms later. The keep must wait that long instead of failing with SQLITE_BUSY.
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
  // Joined before sqlite3_close, because the thread still uses the connection.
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

  // SIGXFSZ is ignored so that writing past the 256 KiB limit fails with an error instead of
  // killing the process. Both limit and handler are restored right after the keep, so that the
  // checks and the reopen below write freely.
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
  // Reopening shows the refused batch left nothing on disk either, not only in the open store.
  store.reset();
  store = Open();
  EXPECT_EQ(All(*store).size(), 10u);
  EXPECT_EQ(Keep(*store, big).beacons_new, 2990) << "room again: the batch is kept whole";
  ExpectSound(*store);
}

// The check finds what a damaged archive shows: a beacon without reception, a moved time, lost values.
TEST_F(ArchiveStoreTest, TheCheckFindsDamage) {
  // Each damage goes to a fresh five-beacon archive that first passes ExpectSound. report.ok says
  // the check itself ran; the damage must show in problems.
  const char* damages[] = {
      "DELETE FROM reception WHERE id = 2",
      "UPDATE beacon SET time = time + 1 WHERE id = 3",
      "DELETE FROM channel_chunk WHERE channel = 17",
      "UPDATE channel_chunk SET data = x'05' WHERE channel = 40",
      "UPDATE beacon SET frame = x'00' WHERE id = 1",
      "INSERT INTO channel_chunk VALUES (3 * 128 + 99, 3, 99, x'00')",
      "UPDATE channel_chunk SET id = id + 1 WHERE id = (SELECT max(id) FROM channel_chunk)",
      "UPDATE piece SET first_time = first_time + 1",
      "DROP TABLE share",
      "DROP INDEX beacon_by_time",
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
    // Checked through the store opened before the damage, which the other connection wrote behind
    // its back.
    const CheckReport report = store->Check();
    EXPECT_TRUE(report.ok) << report.error;
    EXPECT_FALSE(report.problems.empty()) << damage;
  }
}

}  // namespace
}  // namespace vorsta
