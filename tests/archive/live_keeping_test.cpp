// Keeping through an outage of the archive (another program holding the file's lock, a server stopped
// and started again): the keeper and a live session of vorsta-decode lose no beacon, count none as kept
// before its commit, and say when keeping stopped and resumed. Runs on each back end.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "archive/archive.h"
#include "archive/archive_keeper.h"
#include "archive_location.h"
#include "archive_runs.h"
#include "kiss_feed.h"
#include "live/live_stream.h"
#include "test_beacons.h"

namespace vorsta {
namespace {

class LiveKeepingTest : public testing::Test {
 protected:
  void SetUp() override {
    location_ = NewArchiveLocation(folder_);
    ASSERT_FALSE(location_.empty() && HasFailure());
    if (location_.empty()) GTEST_SKIP() << "no archive back end to test here";
  }
  std::unique_ptr<ArchiveStore> Open(int wait_seconds) {
    ArchiveOpenOptions options;
    options.wait_seconds = wait_seconds;
    ArchiveOpenResult opened = OpenArchive(location_, options);
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
  }
  int64_t BeaconsKept() {
    auto store = Open(30);
    int64_t count = 0;
    if (store) {
      EXPECT_TRUE(store
                      ->ForEachBeacon({INT64_MIN / 2, INT64_MAX / 2},
                                      [&](const ArchivedBeacon&) {
                                        ++count;
                                        return true;
                                      })
                      .ok);
    }
    return count;
  }

  TempFolder folder_;
  std::string location_;
};

TEST_F(LiveKeepingTest, TheKeeperHoldsBeaconsThroughAnOutageAndCountsWhatItDrops) {
  auto store = Open(0);
  ASSERT_TRUE(store);
  ArchiveKeeper keeper(*store, "QZ9XQ", 8);
  const auto collect = [&](int first, int count) {
    for (int n = first; n < first + count; ++n) {
      const BeaconToKeep beacon = TestBeacon(n, kPassStart + 10 * n);
      ReceivedFrame frame;
      frame.bytes = beacon.frame;
      frame.unix_time = beacon.reception.unix_time;
      frame.source = "127.0.0.1:8001";
      frame.kind = SourceKind::kKissTcp;
      TelemetryRecord record;
      record.value = beacon.value;
      keeper.Tap()(frame, record);
    }
  };
  collect(0, 3);
  ASSERT_TRUE(keeper.Keep());
  EXPECT_EQ(keeper.Kept().beacons_new, 3);
  {
    const auto outage = BeginArchiveOutage(location_);
    collect(3, 4);
    EXPECT_FALSE(keeper.Keep());
    EXPECT_EQ(keeper.LastChange(), KeepingChange::kStopped);
    EXPECT_TRUE(keeper.Stopped());
    EXPECT_FALSE(keeper.Error().empty());
    collect(7, 6);  // 10 would wait: 2 of them are dropped
    EXPECT_FALSE(keeper.Keep());
    EXPECT_EQ(keeper.LastChange(), KeepingChange::kNone) << "still stopped";
    EXPECT_EQ(keeper.Waiting(), 8u);
    EXPECT_EQ(keeper.Dropped(), 2);
    EXPECT_EQ(keeper.Kept().beacons_new, 3) << "nothing counted before its commit";
  }
  ASSERT_TRUE(keeper.Keep()) << keeper.Error();
  EXPECT_EQ(keeper.LastChange(), KeepingChange::kResumed);
  EXPECT_FALSE(keeper.Stopped());
  EXPECT_FALSE(keeper.LastError().empty());
  EXPECT_EQ(keeper.Waiting(), 0u);
  EXPECT_EQ(keeper.Kept().beacons_new, 11);
  store.reset();
  EXPECT_EQ(BeaconsKept(), 11);
}

// A pass of 60 beacons in three parts: the second arrives while the archive refuses writers, the
// third after it answers again. All 60 are kept, and the session says when keeping stopped and resumed.
TEST_F(LiveKeepingTest, ALiveSessionKeepsEveryBeaconThroughAnOutage) {
  ASSERT_TRUE(Open(30)) << "the archive exists before the session";
  std::vector<Bytes> parts(3);
  int beacons = 0;
  for (const StreamPiece& piece : RecordedPassPieces(18, 60, true)) {
    Append(parts[static_cast<size_t>(std::min(beacons / 20, 2))], piece.bytes);
    if (piece.kind == PieceKind::kBeacon) ++beacons;
  }
  KissFeed feed;
  const pid_t pid = Start(folder_, VORSTA_DECODE_EXE,
                          {"--kiss-tcp", "127.0.0.1:" + std::to_string(feed.Port()), "--archive", location_,
                           "--station", "QZ9XQ"},
                          1);
  const auto said = [&](const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      if (ReadWholeFile(folder_.File("err1.txt")).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "not said: " << text << "\n" << ReadWholeFile(folder_.File("err1.txt"));
    return false;
  };
  ASSERT_TRUE(feed.Accept());
  ASSERT_TRUE(feed.Send(parts[0]));
  bool told = said("20 new beacons kept");
  {
    const auto outage = BeginArchiveOutage(location_);
    ASSERT_TRUE(feed.Send(parts[1]));
    told = told && said("keeping in the archive stopped");
    // Longer than a live session's keep waits for the archive (2 s): several keeps fail meanwhile.
    std::this_thread::sleep_for(std::chrono::seconds(4));
  }
  told = told && said("keeping in the archive resumed");
  ASSERT_TRUE(feed.Send(parts[2]));
  feed.Close();
  const RunResult run = Finish(folder_, pid, 1);
  EXPECT_TRUE(told);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(BeaconsKept(), 60) << run.err;
}

}  // namespace
}  // namespace vorsta
