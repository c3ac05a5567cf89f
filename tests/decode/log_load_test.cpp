/*
 * Checks how log files are recognised and loaded into a RecordStore. The helpers build KISS and
 * server logs of test beacons whose channel 0 carries a running number, so each stored record can
 * be traced back to its frame. LoadLogs takes a list of LogFile entries and a RecordingObserver.
 * The tests check the stored records, the per-file summaries, the order of start and finish
 * events, and that every input file is left unchanged.
 */
#include "decode/log_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ingest/block_file.h"
#include "support/beacon_encoder.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

using Bytes = std::vector<uint8_t>;

// Channel 0 carries the number, so store.Record(n).value[0] tells which frame filled the slot.
Bytes BeaconFrame(int64_t number) {
  BeaconRawValues raw{};
  raw[0] = number;
  return EncodeBeaconFrame(raw);
}

// Both ends are included: KissBeacons(1, 2) gives two frames.
Bytes KissBeacons(int64_t first, int64_t last) {
  Bytes out;
  for (int64_t n = first; n <= last; ++n) {
    const Bytes kiss = EncodeKissFrame(BeaconFrame(n));
    out.insert(out.end(), kiss.begin(), kiss.end());
  }
  return out;
}

// separator: the character between time and hex (SatNOGS-style tools write "|").
std::string ServerLog(int64_t first, int64_t last, const char* line_end, char separator = ' ') {
  std::string text;
  for (int64_t n = first; n <= last; ++n) {
    std::string line = EncodeServerLogLine("2024-03-05 06:07:08", BeaconFrame(n));
    // The time text is 19 characters long, so index 19 is the character right after it.
    line[19] = separator;
    text += line + line_end;
  }
  return text;
}

// Keeps start and finish events in one ordered list, so a test can check that each file is
// bracketed by its own pair; progress counts only the calls.
class RecordingObserver : public ReadObserver {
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
  // Only a name ending in .kss, in any case, is a KISS log; everything else, the bare word kss and
  // the empty path included, is taken for a server log.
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

// What a dropped or named file holds decides how it is read; the name only for an empty file.
TEST(LogLoadTest, InputsAreRecognisedByTheirContent) {
  TempFolder folder;
  static constexpr char kJpegStart[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01";
  // The length drops the closing NUL but keeps the embedded zero bytes, which the C-string
  // constructor would stop at.
  const std::string jpeg(kJpegStart, sizeof kJpegStart - 1);
  // A line of semicolon-separated names above the data; the case below expects this text to be
  // refused as kNone, unlike the time;level files.
  const std::string csv_header = "UTC;Rtc;Volt;\r\n2015-02-25 13:25:10 UTC;1,00;2,00;\r\n";
  const Bytes kiss_beacon = KissBeacons(1, 1);
  const std::string kiss_bytes(reinterpret_cast<const char*>(kiss_beacon.data()), kiss_beacon.size());
  // Content outweighs the name: server log text in a .kss file is still a server log, and a junk
  // prefix does not hide KISS frames. Only the two empty files fall back to their extension.
  const struct {
    const char* name;
    std::string content;
    InputKind kind;
  } cases[] = {
      {"pass.kss", kiss_bytes, InputKind::kKissLog},
      {"capture.bin", kiss_bytes, InputKind::kKissLog},
      {"odd.kss", "junk before " + kiss_bytes, InputKind::kKissLog},
      {"pass.log", ServerLog(1, 3, "\n"), InputKind::kServerLog},
      {"pass.txt", ServerLog(1, 3, "\r\n"), InputKind::kServerLog},
      {"mislabelled.kss", ServerLog(1, 3, "\r"), InputKind::kServerLog},
      {"satnogs.log", ServerLog(1, 3, "\n", '|'), InputKind::kServerLog},
      {"tabbed.kss", ServerLog(1, 3, "\r\n", '\t'), InputKind::kServerLog},
      {"snr.csv", "2015-02-25 13:25:10;12\r\n2015-02-25 13:25:11,9\r\n", InputKind::kContinuum},
      {"pass.csv", "2015-02-25 13:25:10,-85.5\r\n2015-02-25 13:25:11;-80\r\n", InputKind::kContinuum},
      {"header.csv", "time;F lev\n2015-02-25 13:25:10;-85.5\n2015-02-25 13:25:11;-80\n",
       InputKind::kContinuum},
      {"photo.jpg", jpeg, InputKind::kNone},
      {"notes.txt", "shopping list\nmilk\n", InputKind::kNone},
      {"all_vorsta.csv", csv_header, InputKind::kNone},
      {"empty.kss", "", InputKind::kKissLog},
      {"empty.log", "", InputKind::kServerLog},
  };
  for (const auto& c : cases) {
    const std::string path = folder.Write(c.name, c.content);
    const InputRecognition seen = RecognizeInput(path);
    EXPECT_EQ(seen.kind, c.kind) << c.name;
    // Recognition must leave the file's bytes as they were.
    EXPECT_EQ(ReadWholeFile(path), c.content) << c.name << " is only read";
  }
  // A missing file gives an error text instead of a kind.
  EXPECT_FALSE(RecognizeInput(folder.File("missing.log")).error.empty());
}

TEST(LogLoadTest, SortKissPathsIgnoresCaseAndKeepsTheOrderOfEquals) {
  std::vector<std::string> paths = {"/l/\xC3\xA9.kss", "/l/b.kss", "/l/a.KSS",
                                    "/l/C.kss",        "/l/A.kss", "/L/a.kss"};
  // Whole paths compare without case, and equal ones keep their input order, so /l/a.KSS, /l/A.kss
  // and /L/a.kss stay as they came. The non-ASCII name ends up after every ASCII one.
  SortKissPaths(paths);
  EXPECT_EQ(paths, (std::vector<std::string>{"/l/a.KSS", "/l/A.kss", "/L/a.kss", "/l/b.kss", "/l/C.kss",
                                             "/l/\xC3\xA9.kss"}));
}

TEST(LogLoadTest, FilesAreReadInOrderIntoOneFreshStore) {
  TempFolder folder;
  // The info frame before the beacons carries the satellite position read back below as sat_az 10.
  Bytes first = EncodeKissInfoFrame("st;10;20;30");
  const Bytes beacons = KissBeacons(1, 2);
  first.insert(first.end(), beacons.begin(), beacons.end());
  const std::vector<LogFile> files = {
      {folder.Write("a.kss", first), LogKind::kKiss},
      {folder.File("missing.kss"), LogKind::kKiss},
      {folder.Write("71146.log", ServerLog(3, 4, "\n")), LogKind::kServerLog},
      {folder.Write("b.kss", KissBeacons(5, 5)), LogKind::kKiss},
  };
  // Append hands out slots until the store is full and then returns nullptr; the record count of 5
  // below shows that LoadLogs starts from an empty store.
  RecordStore store;
  // A store left full by an earlier load.
  while (store.Append() != nullptr) {
  }
  RecordingObserver observer;
  const LoadSummary load = LoadLogs(store, files, &observer);

  ASSERT_EQ(load.files.size(), 4u);
  EXPECT_EQ(load.record_count, 5);
  EXPECT_EQ(load.records_dropped, 0);
  ASSERT_EQ(store.RecordCount(), 5);
  // The five beacons, in file order and across the missing file, fill records 1 to 5.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(store.Record(n).value[0], n);
  // The satellite position of the first file's info frame, only in that file; the time of the server
  // log's last line.
  EXPECT_EQ(store.Record(2).sat_az, 10);
  // The position from the first file's info frame does not carry into the next file.
  EXPECT_EQ(store.Record(4).sat_az, 0);
  EXPECT_EQ(store.Record(4).time_text, "2024-03-05 06:07:08 UTC");
  EXPECT_EQ(store.Record(5).time_text, "") << "the KISS log after the server log has no time of its own";
  EXPECT_EQ(store.Record(1).time_text, "");

  std::vector<std::string> expected_events;
  for (const LogFile& file : files) {
    expected_events.push_back("start " + file.path);
    expected_events.push_back("finish " + file.path);
  }
  EXPECT_EQ(observer.events, expected_events);
  EXPECT_GE(observer.progress, 3);
  // The missing file is still summarised, marked as not opened with its name in the error, and
  // loading goes on to the next file.
  EXPECT_FALSE(load.files[1].opened);
  EXPECT_NE(load.files[1].error.find("missing.kss"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(files[2].path), ServerLog(3, 4, "\n")) << "an input is only ever read";
  EXPECT_EQ(load.files[3].beacons, 1);
}

// A log read by what it holds is judged from the blocks its own reading takes, so standard input and
// pipes are read once and whole; a file that is no log is refused with its name and not read.
TEST(LogLoadTest, LogsReadByContentAreJudgedFromTheirOwnBlocks) {
  TempFolder folder;
  // Far more than the first blocks a judgement looks at.
  const std::string server_log = ServerLog(1, 3000, "\r\n", '|');
  // With | separators, CRLF line ends and 3000 lines, the text spans more than four blocks.
  ASSERT_GT(server_log.size(), 4 * BlockFile::kBlockSize);
  // The third field asks for reading by content; each given kind disagrees with the file's
  // content, and the summary reports the kind actually read.
  const std::vector<LogFile> files = {
      {folder.Write("pass.kss", server_log), LogKind::kKiss, true},
      {folder.Write("capture.log", KissBeacons(3001, 3002)), LogKind::kServerLog, true},
      {folder.Write("notes.txt", "milk\nbread\n"), LogKind::kServerLog, true},
      {folder.Write("levels.kss", "2015-02-25 13:25:10,-85.5\n"), LogKind::kKiss, true},
  };
  RecordStore store;
  RecordingObserver observer;
  const LoadSummary load = LoadLogs(store, files, &observer);
  ASSERT_EQ(load.files.size(), 4u);
  EXPECT_EQ(load.record_count, 3002);
  EXPECT_EQ(store.Record(3002).value[0], 3002);
  EXPECT_EQ(load.files[0].kind, LogKind::kServerLog);
  // Every byte of the server log is read, not only the blocks looked at for the judgement.
  EXPECT_EQ(load.files[0].bytes, static_cast<int64_t>(server_log.size()));
  EXPECT_EQ(load.files[1].kind, LogKind::kKiss);
  EXPECT_FALSE(load.files[2].opened);
  // A file holding no log is refused with this exact message and never opened.
  EXPECT_EQ(load.files[2].error, files[2].path + " is neither a KISS log nor a server log: not read");
  EXPECT_FALSE(load.files[3].opened);
  // A file of time and level lines is refused too, with its own message.
  EXPECT_NE(load.files[3].error.find("holds RF levels, not frames"), std::string::npos);
  EXPECT_EQ(observer.events.size(), 8u) << "each file starts and finishes once";
  EXPECT_EQ(ReadWholeFile(files[2].path), "milk\nbread\n");
}

TEST(LogLoadTest, BeaconsBeyondTheStoreAreCountedAsDropped) {
  TempFolder folder;
  // Two beacons more than the store holds.
  const std::string path = folder.Write("big.kss", KissBeacons(1, RecordStore::kCapacity + 2));
  RecordStore store;
  const LoadSummary load = LoadLogs(store, {{path, LogKind::kKiss}});
  EXPECT_EQ(load.record_count, RecordStore::kCapacity);
  EXPECT_EQ(load.records_dropped, 2);
  EXPECT_EQ(load.files[0].records_dropped, 2);
  // beacons counts every beacon read, whether kept or dropped.
  EXPECT_EQ(load.files[0].beacons, RecordStore::kCapacity + 2);
  // The first kCapacity beacons are kept; the last two are the ones dropped.
  EXPECT_EQ(store.Record(RecordStore::kCapacity).value[0], RecordStore::kCapacity);
}

}  // namespace
}  // namespace vorsta
