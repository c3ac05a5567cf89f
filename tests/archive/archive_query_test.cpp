#include <gtest/gtest.h>

#include <cmath>

#include "archive/archive.h"
#include "archive/archive_sink.h"
#include "archive_fixture.h"
#include "archive_location.h"
#include "support/temp_folder.h"
#include "test_beacons.h"

namespace vorsta {
namespace {

// Keeping beacons: the same rules whatever the back end (see archive_location.h).
class ArchiveKeepTest : public ArchiveFixture {
 protected:
  ArchiveKeepTest() { path_ = NewArchiveLocation(folder_); }
  void SetUp() override {
    // A back end that must run here but cannot has failed already.
    ASSERT_FALSE(path_.empty() && HasFailure());
    if (path_.empty()) GTEST_SKIP() << "no archive back end to test here";
  }
};

TEST_F(ArchiveKeepTest, EachFrameIsKeptOnceWithEachOfItsReceptions) {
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

TEST_F(ArchiveKeepTest, FramesDifferingInOneByteAreTwoBeacons) {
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
TEST_F(ArchiveKeepTest, ABeaconTakesItsEarliestReceptionTime) {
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

TEST_F(ArchiveKeepTest, TheFirstReceptionWithASatellitePositionGivesIt) {
  auto store = Open();
  Keep(*store, {TestBeacon(1, kPassStart, "pass.log")});
  BeaconToKeep with_position = TestBeacon(1, kPassStart + 1, "pass.kss");
  with_position.reception.position = {123, 45, 67, PositionSource::kReceived};
  BeaconToKeep other_position = TestBeacon(1, kPassStart + 2, "other.kss");
  other_position.reception.position = {1, 2, 3, PositionSource::kReceived};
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

class ArchiveQueryTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string location = NewArchiveLocation(folder_);
    ASSERT_FALSE(location.empty() && HasFailure());
    if (location.empty()) GTEST_SKIP() << "no archive back end to test here";
    location_ = location;
    ArchiveOpenResult opened = OpenArchive(location);
    ASSERT_TRUE(opened.store) << opened.error;
    store_ = std::move(opened.store);
  }
  void Keep(const std::vector<BeaconToKeep>& beacons) {
    const KeepResult result = store_->Keep(beacons);
    ASSERT_TRUE(result.ok) << result.error;
  }
  void ExpectSound() {
    const CheckReport report = store_->Check();
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  }

  TempFolder folder_;
  std::string location_;
  std::unique_ptr<ArchiveStore> store_;
};

// Three passes: beacons 1200 s apart stay in one pass, 1201 s apart start a new one.
TEST_F(ArchiveQueryTest, PassesAreSplitByGapsOfMoreThanTwentyMinutes) {
  const int64_t t = kPassStart;
  Keep({TestBeacon(0, t, "a.kss", "QZ9XQ"), TestBeacon(1, t + 1200, "a.kss", "QZ9XQ"),
        TestBeacon(2, t + 1200, "a.log", "QZ4LMN"), TestBeacon(3, t + 2401, "b.kss", ""),
        TestBeacon(4, t + 9000, "c.kss", "QZ9XQ"), TestBeacon(5, t + 9010, "c.kss", "QZ9XQ")});

  const PassesResult all = ListPasses(*store_, {0, t + 100000});
  ASSERT_TRUE(all.ok) << all.error;
  ASSERT_EQ(all.passes.size(), 3u);
  EXPECT_EQ(all.passes[0].start, t);
  EXPECT_EQ(all.passes[0].end, t + 1200);
  EXPECT_EQ(all.passes[0].beacons, 3);
  EXPECT_EQ(all.passes[0].stations, (std::vector<std::string>{"QZ4LMN", "QZ9XQ"}));
  EXPECT_EQ(all.passes[1].beacons, 1);
  EXPECT_TRUE(all.passes[1].stations.empty());
  EXPECT_EQ(all.passes[2].start, t + 9000);
  EXPECT_EQ(all.passes[2].end, t + 9010);

  const struct {
    int64_t from, to;
    size_t passes;
    int64_t first_start;
  } ranges[] = {
      {t + 600, t + 601, 0, 0},   // between two beacons of a pass: none of its beacons inside
      {t + 600, t + 1201, 1, t},  // the middle of a pass gives the whole pass
      {t + 1200, t + 9001, 3, t},         {t + 9005, t + 9006, 0, 0},
      {t + 9010, t + 99999, 1, t + 9000}, {t + 5, t, 0, 0},
  };
  for (const auto& range : ranges) {
    const PassesResult some = ListPasses(*store_, {range.from, range.to});
    ASSERT_TRUE(some.ok);
    ASSERT_EQ(some.passes.size(), range.passes) << range.from - t << " " << range.to - t;
    if (range.passes > 0) {
      EXPECT_EQ(some.passes[0].start, range.first_start);
    }
  }

  std::vector<TelemetryRecord> records;
  ASSERT_TRUE(LoadPass(*store_, all.passes[0], records).ok);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].time_text, "2015-02-25 13:20:05 UTC");
  EXPECT_EQ(records[1].value[1], 1.25);
  EXPECT_EQ(records[2].value[1], 2.25);
}

// The pass table follows late beacons: one between two passes joins them, an earlier reception time
// that moves a beacon near another pass joins it to that pass and may leave its old pass behind.
TEST_F(ArchiveQueryTest, LateBeaconsJoinPassesAsTheyCome) {
  const int64_t t = kPassStart;
  const auto starts = [&] {
    const PassesResult listed = ListPasses(*store_, {0, t + 1000000});
    EXPECT_TRUE(listed.ok) << listed.error;
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const Pass& pass : listed.passes) spans.emplace_back(pass.start - t, pass.beacons);
    return spans;
  };
  Keep({TestBeacon(0, t, "a.kss"), TestBeacon(1, t + 600, "a.kss"), TestBeacon(2, t + 2400, "b.kss"),
        TestBeacon(3, t + 90000, "c.kss")});
  EXPECT_EQ(starts(), (std::vector<std::pair<int64_t, int64_t>>{{0, 2}, {2400, 1}, {90000, 1}}));
  Keep({TestBeacon(4, t + 1500, "late.kss", "QZ4LMN")});
  EXPECT_EQ(starts(), (std::vector<std::pair<int64_t, int64_t>>{{0, 4}, {90000, 1}}));
  const PassesResult joined = ListPasses(*store_, {t, t + 1});
  ASSERT_EQ(joined.passes.size(), 1u);
  EXPECT_EQ(joined.passes[0].stations, (std::vector<std::string>{"QZ4LMN", "QZ9XQ"}));
  EXPECT_EQ(joined.passes[0].sources, 3);
  // Beacon 3, received earlier by another station, moves into the first pass: its own pass is gone.
  Keep({TestBeacon(3, t + 3000, "other.kss", "QZ7ABC")});
  EXPECT_EQ(starts(), (std::vector<std::pair<int64_t, int64_t>>{{0, 5}}));
  const CheckReport report = store_->Check();
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
}

std::vector<TelemetryRecord> RecordsOf(ArchiveStore& store) {
  std::vector<TelemetryRecord> records;
  EXPECT_TRUE(ForEachRecord(store, {INT64_MIN / 2, INT64_MAX / 2},
                            [&](const ArchivedBeacon&, const TelemetryRecord& r) {
                              records.push_back(r);
                              return true;
                            })
                  .ok);
  return records;
}

bool SameRecords(const std::vector<TelemetryRecord>& a, const std::vector<TelemetryRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].time_text != b[i].time_text) {
      ADD_FAILURE() << i << ": " << a[i].time_text << " vs " << b[i].time_text;
      return false;
    }
    for (size_t c = 0; c < a[i].value.size(); ++c) {
      if (a[i].value[c] != b[i].value[c]) {
        ADD_FAILURE() << i << " channel " << c << ": " << a[i].value[c] << " vs " << b[i].value[c];
        return false;
      }
    }
  }
  return true;
}

// Forgetting a source, a station or a pass: the receptions go, and the beacons with none left; a
// beacon that keeps others takes its time and position from them; passes split where a gap opens; a
// source imported again after being forgotten gives the same records as before.
TEST_F(ArchiveQueryTest, ForgettingTakesReceptionsAndTheBeaconsLeftWithoutAny) {
  const int64_t t = kPassStart;
  std::vector<BeaconToKeep> kiss;
  std::vector<BeaconToKeep> log;
  for (int n = 0; n < 5; ++n) {
    kiss.push_back(TestBeacon(n, t + 10 * n, "pass.kss", "QZ9XQ"));
    // As a decoder gives it: the reception's satellite position in channels 114..116 too.
    kiss.back().reception.position = {100.0 + n, 20, 90, PositionSource::kReceived};
    kiss.back().value[kSatAzChannel] = 100.0 + n;
    kiss.back().value[kSatElChannel] = 20;
    kiss.back().value[kSatIllumChannel] = 90;
    log.push_back(TestBeacon(n, t + 10 * n + 1, "pass.log", "QZ4LMN"));
  }
  Keep(kiss);
  Keep(log);
  Keep({TestBeacon(7, t + 1000, "late.kss", "QZ4LMN"), TestBeacon(8, t + 2000, "pass.kss", "QZ9XQ")});
  const std::vector<TelemetryRecord> before = RecordsOf(*store_);
  ASSERT_EQ(before.size(), 7u);
  ASSERT_EQ(ListPasses(*store_, {0, t + 100000}).passes.size(), 1u);

  const ForgetResult dry = store_->Forget({ForgetWhat::Kind::kSource, "pass.kss", 0}, true);
  ASSERT_TRUE(dry.ok) << dry.error;
  EXPECT_EQ(dry.receptions, 6);
  EXPECT_EQ(dry.beacons, 1) << "beacon 8 has no other reception";
  EXPECT_EQ(dry.beacons_kept, 5);
  EXPECT_TRUE(SameRecords(RecordsOf(*store_), before)) << "a dry run changes nothing";

  const ForgetResult source = store_->Forget({ForgetWhat::Kind::kSource, "pass.kss", 0}, false);
  ASSERT_TRUE(source.ok) << source.error;
  EXPECT_EQ(source.receptions, 6);
  const std::vector<TelemetryRecord> without = RecordsOf(*store_);
  ASSERT_EQ(without.size(), 6u);
  EXPECT_EQ(without[0].time_text, "2015-02-25 13:20:06 UTC") << "the server log's time";
  EXPECT_EQ(without[0].sat_az, 0) << "no reception left knows the position";
  ExpectSound();

  Keep(kiss);
  Keep({TestBeacon(8, t + 2000, "pass.kss", "QZ9XQ")});
  EXPECT_TRUE(SameRecords(RecordsOf(*store_), before)) << "forgotten and imported again";
  ExpectSound();

  // The late beacon alone joined the pass: without its station the pass splits in two.
  const ForgetResult station = store_->Forget({ForgetWhat::Kind::kStation, "QZ4LMN", 0}, false);
  ASSERT_TRUE(station.ok) << station.error;
  EXPECT_EQ(station.receptions, 6);
  EXPECT_EQ(station.beacons, 1);
  const PassesResult split = ListPasses(*store_, {0, t + 100000});
  ASSERT_EQ(split.passes.size(), 2u);
  EXPECT_EQ(split.passes[0].end, t + 40);
  EXPECT_EQ(split.passes[1].start, t + 2000);
  ExpectSound();

  const ForgetResult pass = store_->Forget({ForgetWhat::Kind::kPass, "", t}, false);
  ASSERT_TRUE(pass.ok) << pass.error;
  EXPECT_EQ(pass.beacons, 5);
  EXPECT_EQ(ListPasses(*store_, {0, t + 100000}).passes.size(), 1u);
  const ForgetResult none = store_->Forget({ForgetWhat::Kind::kPass, "", t + 5}, false);
  EXPECT_FALSE(none.ok);
  EXPECT_NE(none.error.find("no pass begins at 2015-02-25T13:20:10Z"), std::string::npos) << none.error;
  ExpectSound();
}

// A log without reception times: its beacons are placed by their satellite clocks, but a clock later
// than the moment of import or more than 30 days from the log's median is not trusted, and its beacon
// is kept without time: in no pass and no trend, and counted.
TEST_F(ArchiveQueryTest, AnUntrustedSatelliteClockKeepsTheBeaconWithoutTime) {
  const int64_t now = kPassStart + 86400;
  ArchiveSink sink("QZ9XQ", [now] { return now; });
  const auto receive = [&](int64_t clock) {
    BeaconRawValues raw{};
    raw[0] = clock;
    const std::vector<uint8_t> frame = EncodeBeaconFrame(raw);
    ReceivedFrame received;
    received.bytes = frame;
    received.source = "plain.kss";
    ASSERT_EQ(sink.OnFrame(received), FrameVerdict::kKept);
  };
  for (int n = 0; n < 20; ++n) receive(kPassStart + 10 * n);
  receive(2145916800);               // 2038: later than the import
  receive(now + 100);                // later than the import, near the others
  receive(kPassStart - 40 * 86400);  // 40 days before the log's median
  receive(kPassStart - 20 * 86400);  // 20 days before: trusted, a pass of its own
  const KeepResult kept = sink.Flush(*store_);
  ASSERT_TRUE(kept.ok) << kept.error;
  EXPECT_EQ(kept.summary.beacons_new, 24);
  EXPECT_EQ(kept.summary.beacons_without_time, 3);

  const PassesResult passes = ListPasses(*store_, {INT64_MIN / 2, INT64_MAX / 2});
  ASSERT_TRUE(passes.ok) << passes.error;
  ASSERT_EQ(passes.passes.size(), 2u);
  EXPECT_EQ(passes.passes[0].start, kPassStart - 20 * 86400);
  EXPECT_EQ(passes.passes[1].beacons, 20);
  int64_t without_time = 0;
  ASSERT_TRUE(store_->BeaconsWithoutTime(without_time).ok);
  EXPECT_EQ(without_time, 3);
  const TrendResult trend = Trend(*store_, 0, {-1, kPassStart + 1000}, 1);
  ASSERT_TRUE(trend.ok) << trend.error;
  EXPECT_EQ(trend.buckets[0].count, 21) << "no trend holds a beacon without time";
  const CheckReport report = store_->Check();
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_EQ(report.beacons_without_time, 3);
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
}

// Names that are not UTF-8 (a Latin-1 station or file name) are kept readably, the same way on every
// back end, and found again by the name as given; a station name with a control character is refused.
TEST_F(ArchiveQueryTest, NamesThatAreNotUtf8AreKeptReadably) {
  const std::string station = "QZ9\xC9T";          // Latin-1 E acute
  const std::string source = "/logs/caf\xE9.kss";  // Latin-1 e acute
  Keep({TestBeacon(1, kPassStart, source, station),
        TestBeacon(2, kPassStart + 10, "/logs/ok.kss", "Ren\xC3\xA9")});
  std::vector<ArchivedBeacon> beacons;
  ASSERT_TRUE(store_
                  ->ForEachBeacon({0, kPassStart + 100},
                                  [&](const ArchivedBeacon& b) {
                                    beacons.push_back(b);
                                    return true;
                                  })
                  .ok);
  ASSERT_EQ(beacons.size(), 2u);
  std::vector<Reception> receptions;
  ASSERT_TRUE(store_->Receptions(beacons[0].id, receptions).ok);
  ASSERT_EQ(receptions.size(), 1u);
  EXPECT_EQ(receptions[0].station, "QZ9\\xC9T");
  EXPECT_EQ(receptions[0].source, "/logs/caf\\xE9.kss");
  const PassesResult passes = ListPasses(*store_, {0, kPassStart + 100});
  ASSERT_EQ(passes.passes.size(), 1u);
  EXPECT_EQ(passes.passes[0].stations, (std::vector<std::string>{"QZ9\\xC9T", "Ren\xC3\xA9"}));
  const ForgetResult forgot = store_->Forget({ForgetWhat::Kind::kSource, source, 0}, false);
  ASSERT_TRUE(forgot.ok) << forgot.error;
  EXPECT_EQ(forgot.beacons, 1);

  const KeepResult forged =
      store_->Keep(std::vector<BeaconToKeep>{TestBeacon(3, kPassStart, "a.kss", "QZ9XQ\nforged")});
  EXPECT_FALSE(forged.ok);
  EXPECT_NE(forged.error.find("control character"), std::string::npos) << forged.error;
  ExpectSound();
}

// A file kept batch by batch: nothing is there before the commit, and the connection still answers
// reads meanwhile (the window asks for a trend while a log is kept).
TEST_F(ArchiveQueryTest, AFileKeptInBatchesIsThereWholeAfterItsCommitOnly) {
  std::string error;
  std::unique_ptr<KeepTransaction> file = store_->BeginKeep(error);
  ASSERT_NE(file, nullptr) << error;
  for (int batch = 0; batch < 3; ++batch) {
    std::vector<BeaconToKeep> beacons;
    for (int n = 0; n < 10; ++n)
      beacons.push_back(TestBeacon(batch * 10 + n, kPassStart + 10 * (batch * 10 + n)));
    const KeepResult kept = file->Add(beacons);
    ASSERT_TRUE(kept.ok) << kept.error;
    EXPECT_EQ(kept.summary.beacons_new, 10);
    EXPECT_TRUE(ListPasses(*store_, {0, kPassStart + 1000}).ok);
  }
  {
    ArchiveOpenResult other = OpenArchive(location_);
    ASSERT_TRUE(other.store) << other.error;
    EXPECT_EQ(RecordsOf(*other.store).size(), 0u) << "nothing before the commit";
  }
  ASSERT_TRUE(file->Commit().ok);
  EXPECT_EQ(RecordsOf(*store_).size(), 30u);
  ExpectSound();

  // A file whose transaction ends without a commit leaves nothing.
  file = store_->BeginKeep(error);
  ASSERT_NE(file, nullptr) << error;
  ASSERT_TRUE(file->Add(std::vector<BeaconToKeep>{TestBeacon(40, kPassStart + 400)}).ok);
  file.reset();
  EXPECT_EQ(RecordsOf(*store_).size(), 30u);
  ExpectSound();
}

// Records come in time order across hours, whatever order the beacons were kept in.
TEST_F(ArchiveQueryTest, RecordsOfARangeComeInTimeOrder) {
  std::vector<BeaconToKeep> beacons;
  for (int n = 0; n < 50; ++n) beacons.push_back(TestBeacon(n, kPassStart + 7919 * ((n * 37) % 50)));
  Keep(beacons);
  int64_t previous = INT64_MIN;
  int count = 0;
  const TimeRange range{kPassStart + 7919 * 10, kPassStart + 7919 * 40};
  const StoreStatus status =
      ForEachRecord(*store_, range, [&](const ArchivedBeacon& beacon, const TelemetryRecord& record) {
        EXPECT_GE(beacon.time, previous);
        EXPECT_GE(beacon.time, range.from);
        EXPECT_LT(beacon.time, range.to);
        EXPECT_EQ(record.time_text.size(), 23u);
        previous = beacon.time;
        ++count;
        return true;
      });
  EXPECT_TRUE(status.ok) << status.error;
  EXPECT_EQ(count, 30);
}

TEST_F(ArchiveQueryTest, TrendGivesMinMaxMeanPerBucketAndMarksEmptyOnes) {
  // Channel 26 values by hand; one beacon has it missing.
  const struct {
    int64_t offset;
    double value;
  } points[] = {{0, 8.0}, {5, 8.5}, {9, 7.0}, {10, 9.0}, {25, NAN}, {29, 6.0}, {3600, 1.0}};
  std::vector<BeaconToKeep> beacons;
  int n = 0;
  for (const auto& point : points) {
    BeaconToKeep beacon = TestBeacon(n++, kPassStart + point.offset);
    beacon.value[26] = point.value;
    beacons.push_back(beacon);
  }
  Keep(beacons);

  // 30 s in 4 buckets: [0,7) [7,15) [15,22) [22,30).
  const TrendResult trend = Trend(*store_, 26, {kPassStart, kPassStart + 30}, 4);
  ASSERT_TRUE(trend.ok) << trend.error;
  ASSERT_EQ(trend.buckets.size(), 4u);
  const struct {
    int64_t from, to, count;
    double min, max, mean;
    int64_t first, last;
  } expected[] = {{0, 7, 2, 8.0, 8.5, 8.25, 0, 5},
                  {7, 15, 2, 7.0, 9.0, 8.0, 9, 10},
                  {15, 22, 0, NAN, NAN, NAN, 0, 0},
                  {22, 30, 1, 6.0, 6.0, 6.0, 29, 29}};
  for (size_t i = 0; i < 4; ++i) {
    const TrendBucket& bucket = trend.buckets[i];
    EXPECT_EQ(bucket.from, kPassStart + expected[i].from) << i;
    EXPECT_EQ(bucket.to, kPassStart + expected[i].to) << i;
    EXPECT_EQ(bucket.count, expected[i].count) << i;
    if (expected[i].count == 0) {
      EXPECT_TRUE(std::isnan(bucket.min) && std::isnan(bucket.max) && std::isnan(bucket.mean)) << i;
    } else {
      EXPECT_EQ(bucket.min, expected[i].min) << i;
      EXPECT_EQ(bucket.max, expected[i].max) << i;
      EXPECT_DOUBLE_EQ(bucket.mean, expected[i].mean) << i;
      // The first and last value's times: the beacon at 25 has none.
      EXPECT_EQ(bucket.first, kPassStart + expected[i].first) << i;
      EXPECT_EQ(bucket.last, kPassStart + expected[i].last) << i;
    }
  }

  const TrendResult by_hour = Trend(*store_, 26, {kPassStart, kPassStart + 7200}, 2);
  ASSERT_TRUE(by_hour.ok);
  EXPECT_EQ(by_hour.buckets[0].count, 5);
  EXPECT_EQ(by_hour.buckets[1].count, 1);
  EXPECT_EQ(by_hour.buckets[1].mean, 1.0);

  EXPECT_FALSE(Trend(*store_, 125, {kPassStart, kPassStart + 30}, 4).ok);
  EXPECT_FALSE(Trend(*store_, 26, {kPassStart, kPassStart}, 1).ok);
  EXPECT_FALSE(Trend(*store_, 26, {kPassStart, kPassStart + 30}, 0).ok);
  EXPECT_FALSE(Trend(*store_, 26, {kPassStart, kPassStart + 30}, 31).ok);
}

// A trend read again on the same store sees the beacons kept since, between and after those it read.
TEST_F(ArchiveQueryTest, ATrendReadAgainSeesWhatWasKeptSince) {
  const auto beacon = [](int n, int64_t offset, double value) {
    BeaconToKeep kept = TestBeacon(n, kPassStart + offset);
    kept.value[26] = value;
    return kept;
  };
  const TimeRange range{kPassStart, kPassStart + 100};
  Keep({beacon(0, 0, 1.0), beacon(1, 10, 2.0), beacon(2, 20, 3.0)});
  TrendResult trend = Trend(*store_, 26, range, 1);
  ASSERT_TRUE(trend.ok) << trend.error;
  EXPECT_EQ(trend.buckets[0].count, 3);

  Keep({beacon(3, 5, 10.0)});
  Keep({beacon(4, 30, -1.0)});
  trend = Trend(*store_, 26, range, 1);
  ASSERT_TRUE(trend.ok) << trend.error;
  EXPECT_EQ(trend.buckets[0].count, 5);
  EXPECT_EQ(trend.buckets[0].max, 10.0);
  EXPECT_EQ(trend.buckets[0].min, -1.0);
  EXPECT_EQ(trend.buckets[0].last, kPassStart + 30);
  EXPECT_DOUBLE_EQ(trend.buckets[0].mean, 3.0);
}

}  // namespace
}  // namespace vorsta
