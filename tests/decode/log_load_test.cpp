#include "decode/log_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/beacon_encoder.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes BeaconFrame(int64_t number) {
  BeaconRawValues raw{};
  raw[0] = number;
  return EncodeBeaconFrame(raw);
}

Bytes KissBeacons(int64_t first, int64_t last) {
  Bytes out;
  for (int64_t n = first; n <= last; ++n) {
    const Bytes kiss = EncodeKissFrame(BeaconFrame(n));
    out.insert(out.end(), kiss.begin(), kiss.end());
  }
  return out;
}

std::string ServerLog(int64_t first, int64_t last, const char* line_end) {
  std::string text;
  for (int64_t n = first; n <= last; ++n)
    text += EncodeServerLogLine("2024-03-05 06:07:08", BeaconFrame(n)) + line_end;
  return text;
}

class RecordingObserver : public LoadObserver {
 public:
  void OnFileStarted(const LogFile& file) override { events.push_back("start " + file.path); }
  void OnProgress(int64_t, int64_t) override { ++progress; }
  void OnFileFinished(const FileReadSummary& summary) override {
    events.push_back("finish " + summary.path);
    finished.push_back(summary);
  }
  std::vector<std::string> events;
  std::vector<FileReadSummary> finished;
  int progress = 0;
};

TEST(LogLoadTest, LogKindOfPath) {
  const struct {
    const char* path;
    LogKind kind;
  } cases[] = {
      {"/logs/pass.kss", LogKind::kKiss},
      {"C:\\logs\\PASS.KSS", LogKind::kKiss},
      {"pass.Kss", LogKind::kKiss},
      {".kss", LogKind::kKiss},
      {"/logs/71146.log", LogKind::kServerLog},
      {"pass.kss.log", LogKind::kServerLog},
      {"pass.kssx", LogKind::kServerLog},
      {"kss", LogKind::kServerLog},
      {"", LogKind::kServerLog},
  };
  for (const auto& c : cases) EXPECT_EQ(LogKindOfPath(c.path), c.kind) << c.path;
}

TEST(LogLoadTest, SortKissPathsIgnoresCaseAndKeepsTheOrderOfEquals) {
  std::vector<std::string> paths = {"/l/\xC3\xA9.kss", "/l/b.kss", "/l/a.KSS",
                                    "/l/C.kss",        "/l/A.kss", "/L/a.kss"};
  SortKissPaths(paths);
  EXPECT_EQ(paths, (std::vector<std::string>{"/l/a.KSS", "/l/A.kss", "/L/a.kss", "/l/b.kss", "/l/C.kss",
                                             "/l/\xC3\xA9.kss"}));
}

TEST(LogLoadTest, FilesAreReadInOrderIntoOneFreshStore) {
  TempFolder folder;
  Bytes first = EncodeKissInfoFrame("st;10;20;30");
  const Bytes beacons = KissBeacons(1, 2);
  first.insert(first.end(), beacons.begin(), beacons.end());
  const std::vector<LogFile> files = {
      {folder.Write("a.kss", first), LogKind::kKiss},
      {folder.File("missing.kss"), LogKind::kKiss},
      {folder.Write("71146.log", ServerLog(3, 4, "\n")), LogKind::kServerLog},
      {folder.Write("b.kss", KissBeacons(5, 5)), LogKind::kKiss},
  };
  Session session;
  // A store left full by an earlier load.
  while (session.store.Append() != nullptr) {
  }
  RecordingObserver observer;
  const LoadSummary load = LoadLogs(session, files, &observer);

  ASSERT_EQ(load.files.size(), 4u);
  EXPECT_EQ(load.record_count, 5);
  EXPECT_EQ(load.records_dropped, 0);
  ASSERT_EQ(session.store.RecordCount(), 5);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(session.store.Record(n).value[0], n);
  // The satellite position of the first file's info frame, the time of the server log's last line.
  EXPECT_EQ(session.store.Record(4).sat_az, 10);
  EXPECT_EQ(session.store.Record(5).time_text, "2024-03-05 06:07:08 UTC");
  EXPECT_EQ(session.store.Record(1).time_text, "");

  std::vector<std::string> expected_events;
  for (const LogFile& file : files) {
    expected_events.push_back("start " + file.path);
    expected_events.push_back("finish " + file.path);
  }
  EXPECT_EQ(observer.events, expected_events);
  EXPECT_GE(observer.progress, 3);
  EXPECT_FALSE(load.files[1].opened);
  EXPECT_NE(load.files[1].error.find("missing.kss"), std::string::npos);
  EXPECT_TRUE(load.files[1].repair_error.empty());
  EXPECT_TRUE(load.files[2].line_ends_repaired);
  EXPECT_EQ(ReadWholeFile(files[2].path), ServerLog(3, 4, "\r\n"));
  EXPECT_EQ(load.files[3].beacons, 1);
}

TEST(LogLoadTest, ServerLogWhoseRepairFailsIsStillRead) {
  TempFolder folder;
  // No temporary file fits beside a file of so long a name.
  const std::string path = folder.Write(std::string(250, 'x') + ".log", ServerLog(1, 3, "\n"));
  Session session;
  const LoadSummary load = LoadLogs(session, {{path, LogKind::kServerLog}});
  ASSERT_EQ(load.files.size(), 1u);
  EXPECT_FALSE(load.files[0].line_ends_repaired);
  EXPECT_NE(load.files[0].repair_error.find(path), std::string::npos) << load.files[0].repair_error;
  EXPECT_TRUE(load.files[0].error.empty());
  EXPECT_EQ(load.record_count, 3);
}

TEST(LogLoadTest, BeaconsBeyondTheStoreAreCountedAsDropped) {
  TempFolder folder;
  const std::string path = folder.Write("big.kss", KissBeacons(1, RecordStore::kCapacity + 2));
  Session session;
  const LoadSummary load = LoadLogs(session, {{path, LogKind::kKiss}});
  EXPECT_EQ(load.record_count, RecordStore::kCapacity);
  EXPECT_EQ(load.records_dropped, 2);
  EXPECT_EQ(load.files[0].records_dropped, 2);
  EXPECT_EQ(load.files[0].beacons, RecordStore::kCapacity + 2);
  EXPECT_EQ(session.store.Record(RecordStore::kCapacity).value[0], RecordStore::kCapacity);
}

}  // namespace
}  // namespace vorsta
