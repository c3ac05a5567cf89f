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
  std::unique_ptr<ArchiveStore> Open(int wait_seconds, const std::string& location = {}) {
    ArchiveOpenOptions options;
    options.wait_seconds = wait_seconds;
    ArchiveOpenResult opened = OpenArchive(location.empty() ? location_ : location, options);
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
  }
  int64_t BeaconsKept(const std::string& location = {}) {
    auto store = Open(30, location);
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

// A live session of vorsta-decode keeping in the archive, its beacons sent in parts by the test's TNC.
class LiveSessionRun {
 public:
  // record: the session also records its log, whose frames then come from a log rather than the TNC.
  LiveSessionRun(const TempFolder& folder, const std::string& location, bool record) : folder_(folder) {
    std::vector<std::string> args{"--kiss-tcp", "127.0.0.1:" + std::to_string(feed_.Port()),
                                  "--archive",  location,
                                  "--station",  "QZ9XQ"};
    if (record) args.insert(args.end(), {"--record", folder.File("live.kss")});
    pid_ = Start(folder, VORSTA_DECODE_EXE, args, 1);
    accepted_ = feed_.Accept();
    EXPECT_TRUE(accepted_) << "vorsta-decode did not connect";
  }
  bool Send(const Bytes& bytes) { return accepted_ && feed_.Send(bytes); }
  // Waits until the session has said the text on standard error.
  bool Said(const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      if (Err().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "not said: " << text << "\n" << Err();
    return false;
  }
  std::string Err() const { return ReadWholeFile(folder_.File("err1.txt")); }
  // The TNC closes the connection, which ends the session.
  RunResult End() {
    feed_.Close();
    return Finish(folder_, pid_, 1);
  }

 private:
  const TempFolder& folder_;
  KissFeed feed_;
  pid_t pid_ = -1;
  bool accepted_ = false;
};

// A pass of `beacons` beacons cut into `parts` parts of equal count.
std::vector<Bytes> PassInParts(int beacons, int parts) {
  std::vector<Bytes> split(static_cast<size_t>(parts));
  int seen = 0;
  for (const StreamPiece& piece : RecordedPassPieces(18, beacons, true)) {
    Append(split[static_cast<size_t>(std::min(seen * parts / beacons, parts - 1))], piece.bytes);
    if (piece.kind == PieceKind::kBeacon) ++seen;
  }
  return split;
}

// A pass of 60 beacons in three parts: the second arrives while the archive refuses writers, the
// third after it answers again. All 60 are kept, and the session says when keeping stopped and resumed;
// the same when the session records its log, whose beacons a session never reads again.
TEST_F(LiveKeepingTest, ALiveSessionKeepsEveryBeaconThroughAnOutage) {
  ASSERT_TRUE(Open(30)) << "the archive exists before the session";
  for (const bool record : {false, true}) {
    SCOPED_TRACE(record ? "recorded" : "not recorded");
    const TempFolder folder;
    const std::string location = record ? NewArchiveLocation(folder) : location_;
    const std::vector<Bytes> parts = PassInParts(60, 3);
    LiveSessionRun session(folder, location, record);
    ASSERT_TRUE(session.Send(parts[0]));
    bool told = session.Said("20 new beacons kept");
    {
      const auto outage = BeginArchiveOutage(location);
      ASSERT_TRUE(session.Send(parts[1]));
      told = told && session.Said("keeping in the archive stopped");
      // Longer than a live session's keep waits for the archive (2 s): several keeps fail meanwhile.
      std::this_thread::sleep_for(std::chrono::seconds(4));
    }
    told = told && session.Said("keeping in the archive resumed");
    ASSERT_TRUE(session.Send(parts[2]));
    const RunResult run = session.End();
    EXPECT_TRUE(told);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(BeaconsKept(location), 60) << run.err;
  }
}

// The server's connections cut eight times during a recorded session, some of them in the middle of a
// keep: the beacons of a keep that failed wait for the next one, and every beacon is kept once.
TEST_F(LiveKeepingTest, ARecordedSessionKeepsEveryBeaconThroughCutConnections) {
  if (!CutArchiveConnections(location_)) GTEST_SKIP() << "an archive file has no connections to cut";
  const std::vector<Bytes> parts = PassInParts(60, 10);
  LiveSessionRun session(folder_, location_, true);
  for (size_t part = 0; part < parts.size(); ++part) {
    ASSERT_TRUE(session.Send(parts[part]));
    if (part == 0 || part > 8) continue;
    // Now and then at once, else while the session's keep of every second is under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(part % 3 == 0 ? 0 : 300 * part % 1000));
    ASSERT_TRUE(CutArchiveConnections(location_));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const RunResult run = session.End();
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(BeaconsKept(), 60) << run.err;
}

}  // namespace
}  // namespace vorsta
