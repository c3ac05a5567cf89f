// The spool of beacons waiting for the archive: its files read back as the frames they were written from
// (by the KISS reader every program uses), are kept with the receptions' own station and source and then
// removed, stay within their bound, are listed oldest first without a running program's files, and are
// kept the same way by 'vorsta-archive import'.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_spool.h"
#include "archive_runs.h"
#include "ingest/kiss_log_reader.h"
#include "ingest/owned_frame.h"
#include "test_beacons.h"

namespace vorsta {
namespace {

class FrameList : public FrameSink {
 public:
  FrameVerdict OnFrame(const ReceivedFrame& frame) override {
    frames.push_back(OwnedFrame::CopyOf(frame));
    return FrameVerdict::kKept;
  }
  bool Takes(const ReceivedFrame&) const override { return true; }
  std::vector<OwnedFrame> frames;
};

bool SamePosition(const SatellitePosition& a, const SatellitePosition& b) {
  const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  return same(a.az, b.az) && same(a.el, b.el) && same(a.illum, b.illum);
}

OwnedFrame Frame(int n, std::optional<int64_t> time, SatellitePosition position, const std::string& source,
                 SourceKind kind) {
  OwnedFrame frame;
  frame.bytes = TestBeacon(n, time).frame;
  frame.unix_time = time;
  frame.position = position;
  frame.source = source;
  frame.kind = kind;
  return frame;
}

std::vector<ReceivedFrame> Views(const std::vector<OwnedFrame>& frames) {
  std::vector<ReceivedFrame> views;
  for (const OwnedFrame& frame : frames) views.push_back(frame.View());
  return views;
}

// Frames of a log and of a TNC interleaved: the log's without time, with times, positions of every
// kind (fractions, a missing value, one repeated), a source path holding a line break.
TEST(ArchiveSpool, EachSourcesFileReadsBackAsItsFramesWithTheirOrigin) {
  TempFolder folder;
  const std::string log = folder.File("a log\nof two lines.kss");
  const std::string tnc = "127.0.0.1:8001";
  const SatellitePosition none{};
  const SatellitePosition odd{123.456789012345, -0.1, std::numeric_limits<double>::quiet_NaN(),
                              PositionSource::kReceived};
  const std::vector<OwnedFrame> frames = {
      Frame(1, kPassStart, odd, log, SourceKind::kKissLog),
      Frame(2, kPassStart + 10, none, tnc, SourceKind::kKissTcp),
      Frame(3, std::nullopt, odd, log, SourceKind::kKissLog),
      Frame(4, kPassStart + 20, odd, log, SourceKind::kKissLog),
      Frame(5, kPassStart + 30, {1e-300, 90, 100, PositionSource::kReceived}, tnc, SourceKind::kKissTcp),
      Frame(6, std::nullopt, none, log, SourceKind::kKissLog),
  };
  ArchiveSpool spool(folder.File("spool"));
  const SpoolWriteResult written = spool.Write(Views(frames), "QZ9XQ/p \\x41");
  EXPECT_EQ(written.dropped, 0) << written.error;
  ASSERT_EQ(written.files.size(), 2u);
  EXPECT_EQ(written.files[0].beacons, 4);
  EXPECT_EQ(written.files[1].beacons, 2);

  // The log's file: its beacons without time first, so that none takes another's time.
  const std::vector<std::vector<size_t>> expected = {{2, 5, 0, 3}, {1, 4}};
  for (size_t f = 0; f < 2; ++f) {
    const std::string& path = written.files[f].path;
    std::string error;
    const std::optional<SpoolOrigin> origin = ReadSpoolOrigin(path, error);
    ASSERT_TRUE(origin) << error;
    const OwnedFrame& first = frames[expected[f][0]];
    EXPECT_EQ(origin->station, "QZ9XQ/p \\x41");
    EXPECT_EQ(origin->source, first.source);
    EXPECT_EQ(origin->kind, first.kind);
    EXPECT_EQ(origin->beacons, static_cast<int64_t>(expected[f].size()));
    FrameList read;
    OriginSink named(read, *origin);
    const FileReadSummary summary = ReadKissLog(path, named);
    ASSERT_TRUE(summary.opened && summary.error.empty()) << summary.error;
    ASSERT_EQ(read.frames.size(), expected[f].size()) << path;
    for (size_t i = 0; i < read.frames.size(); ++i) {
      const OwnedFrame& want = frames[expected[f][i]];
      const OwnedFrame& got = read.frames[i];
      SCOPED_TRACE("file " + std::to_string(f) + ", frame " + std::to_string(i));
      EXPECT_EQ(got.bytes, want.bytes);
      EXPECT_EQ(got.unix_time, want.unix_time);
      EXPECT_TRUE(SamePosition(got.position, want.position));
      EXPECT_EQ(got.source, want.source);
      EXPECT_EQ(got.kind, want.kind);
    }
  }
  // A log without an origin beside it is no spool file.
  std::string error;
  EXPECT_FALSE(ReadSpoolOrigin(Sample("pass.kss"), error));
  EXPECT_EQ(error, "");
}

TEST(ArchiveSpool, AKeptFileGivesItsReceptionsAndIsRemovedOnlyOnceCommitted) {
  TempFolder folder;
  ArchiveSpool spool(folder.File("spool"));
  const std::string log = folder.File("pass.kss");
  const std::vector<OwnedFrame> frames = {Frame(1, kPassStart, {10, 20, 30}, log, SourceKind::kKissLog),
                                          Frame(2, kPassStart + 10, {11, 21, 31}, log, SourceKind::kKissLog)};
  const SpoolWriteResult written = spool.Write(Views(frames), "QZ9XQ");
  ASSERT_EQ(written.files.size(), 1u);
  const std::string path = written.files[0].path;

  // An archive that refuses the transaction (opened to read only) leaves the file for a later try.
  ASSERT_TRUE(OpenArchive(folder.File("archive.sqlite"), {}).store);
  {
    ArchiveOpenOptions reader;
    reader.access = ArchiveAccess::kRead;
    ArchiveOpenResult opened = OpenArchive(folder.File("archive.sqlite"), reader);
    ASSERT_TRUE(opened.store) << opened.error;
    const SpoolKeepResult refused = ArchiveSpool::Keep(*opened.store, path);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.bad_file);
    EXPECT_TRUE(std::filesystem::exists(path));
  }

  ArchiveOpenResult opened = OpenArchive(folder.File("archive.sqlite"), {});
  ASSERT_TRUE(opened.store) << opened.error;
  // A file whose origin no longer says where its beacons came from is the file's fault, not the
  // archive's: said as such, and left as it is.
  const std::string origin = path.substr(0, path.size() - 4) + ".origin";
  const std::string origin_text = ReadWholeFile(origin);
  folder.Write("spool/" + std::filesystem::path(origin).filename().string(), "station=QZ9XQ\n");
  const SpoolKeepResult damaged = ArchiveSpool::Keep(*opened.store, path);
  EXPECT_FALSE(damaged.ok);
  EXPECT_TRUE(damaged.bad_file);
  EXPECT_NE(damaged.error.find("does not say where the beacons"), std::string::npos) << damaged.error;
  EXPECT_TRUE(std::filesystem::exists(path));
  folder.Write("spool/" + std::filesystem::path(origin).filename().string(), origin_text);

  const SpoolKeepResult kept = ArchiveSpool::Keep(*opened.store, path);
  ASSERT_TRUE(kept.ok) << kept.error;
  EXPECT_EQ(kept.beacons, 2);
  EXPECT_EQ(kept.kept.beacons_new, 2);
  EXPECT_TRUE(std::filesystem::is_empty(folder.File("spool")));
  std::vector<Reception> all;
  ASSERT_TRUE(opened.store
                  ->ForEachBeacon({0, kPassStart + 100},
                                  [&](const ArchivedBeacon& beacon) {
                                    std::vector<Reception> receptions;
                                    opened.store->Receptions(beacon.id, receptions);
                                    all.insert(all.end(), receptions.begin(), receptions.end());
                                    return true;
                                  })
                  .ok);
  ASSERT_EQ(all.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(all[i].station, "QZ9XQ");
    EXPECT_EQ(all[i].source, log);
    EXPECT_EQ(all[i].kind, SourceKind::kKissLog);
    EXPECT_EQ(all[i].unix_time, frames[i].unix_time);
    EXPECT_TRUE(SamePosition(all[i].position, frames[i].position));
  }
}

// A spool of 2000 bytes takes the beacons that fit and counts the rest.
TEST(ArchiveSpool, IsBoundedAndCountsWhatDidNotFit) {
  TempFolder folder;
  ArchiveSpool spool(folder.File("spool"), 2000);
  std::vector<OwnedFrame> frames;
  for (int n = 0; n < 40; ++n)
    frames.push_back(Frame(n, kPassStart + 10 * n, {}, "tnc:1", SourceKind::kKissTcp));
  const SpoolWriteResult first = spool.Write(Views(frames), "QZ9XQ");
  ASSERT_EQ(first.files.size(), 1u);
  EXPECT_GT(first.files[0].beacons, 0);
  EXPECT_EQ(first.files[0].beacons + first.dropped, 40);
  EXPECT_NE(first.error.find("is full"), std::string::npos) << first.error;
  const SpoolWriteResult second = spool.Write(Views(frames), "QZ9XQ");
  EXPECT_TRUE(second.files.empty());
  EXPECT_EQ(second.dropped, 40);
  uint64_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.File("spool")))
    bytes += entry.file_size();
  EXPECT_LE(bytes, 2000u);
}

// Oldest first; a file of a program still running is that program's to send.
TEST(ArchiveSpool, WaitingListsOldestFirstButNotARunningProgramsFiles) {
  TempFolder folder;
  const std::string spool_folder = folder.File("spool");
  std::filesystem::create_directories(spool_folder);
  const auto file = [&](const std::string& name, const std::string& text) {
    std::ofstream(spool_folder + "/" + name) << text;
  };
  const auto write = [&](const std::string& name) {
    file(name + ".kss", "");
    file(name + ".origin", "station=A\nsource=x\nkind=kiss-tcp\nbeacons=3\n");
  };
  const std::string self = std::to_string(::getpid());
  write("20240102T000000Z-" + self + "-1");
  write("20240101T000000Z-999999999-1");         // a process that is gone
  write("20240101T120000Z-1-1");                 // init, which runs as long as the machine
  file("20240101T000000Z-999999999-2.kss", "");  // no origin: not ours
  const std::vector<SpoolFile> waiting = ArchiveSpool(spool_folder).Waiting();
  ASSERT_EQ(waiting.size(), 2u);
  EXPECT_EQ(waiting[0].path, spool_folder + "/20240101T000000Z-999999999-1.kss");
  EXPECT_EQ(waiting[1].path, spool_folder + "/20240102T000000Z-" + self + "-1.kss");
  EXPECT_EQ(waiting[0].beacons, 3);
}

// 'vorsta-archive import' of a spool file keeps its receptions as the window would have: station and
// source of its origin, whatever the station of the user; --station still names another.
TEST(ArchiveSpool, ImportKeepsASpoolFileWithItsOrigin) {
  TempFolder folder;
  const std::vector<OwnedFrame> frames = {
      Frame(1, kPassStart, {}, "127.0.0.1:8001", SourceKind::kKissTcp),
      Frame(2, kPassStart + 10, {}, "127.0.0.1:8001", SourceKind::kKissTcp)};
  const SpoolWriteResult written = ArchiveSpool(folder.File("spool")).Write(Views(frames), "DL0VRS");
  ASSERT_EQ(written.files.size(), 1u);
  const std::string path = written.files[0].path;
  const auto import = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--archive", "archive.sqlite", "import"});
    return Finish(folder, Start(folder, VORSTA_ARCHIVE_EXE, args, 0), 0);
  };
  const RunResult run = import({path});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.out.find("2 beacons new, 0 beacons already known, 2 receptions added"), std::string::npos)
      << run.out;
  EXPECT_TRUE(std::filesystem::exists(path)) << "an input file is only ever read";
  const RunResult again = import({"--station", "QZ9XQ", path});
  EXPECT_NE(again.out.find("0 beacons new, 2 beacons already known, 2 receptions added"), std::string::npos)
      << again.out;

  ArchiveOpenOptions reader;
  reader.access = ArchiveAccess::kRead;
  ArchiveOpenResult opened = OpenArchive(folder.File("archive.sqlite"), reader);
  ASSERT_TRUE(opened.store) << opened.error;
  std::vector<std::string> stations;
  ASSERT_TRUE(opened.store->Stations({0, kPassStart + 100}, stations).ok);
  EXPECT_EQ(stations, (std::vector<std::string>{"DL0VRS", "QZ9XQ"}));
  std::vector<Reception> receptions;
  ASSERT_TRUE(opened.store->Receptions(1, receptions).ok);
  ASSERT_FALSE(receptions.empty());
  EXPECT_EQ(receptions[0].source, "127.0.0.1:8001");
  EXPECT_EQ(receptions[0].kind, SourceKind::kKissTcp);
}

}  // namespace
}  // namespace vorsta
