// Beacons waiting for the archive, kept on disk so that a window closed (or a machine stopped) while
// the archive server does not answer loses none. The spool folder holds KISS logs, NAME.kss, written as
// every reader of this program reads them (a reception time stamp and, when it changed, an info frame of
// the satellite position before each beacon), and beside each a small text NAME.origin naming the
// station, source and kind of its receptions, so that they are kept as they would have been at once.
// Each file is written atomically and removed only once its beacons are committed; the spool is bounded
// in size, and beacons beyond that bound are counted, never silently lost.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/archive_store.h"
#include "ingest/received_frame.h"

namespace vorsta {

// Some 250 days of beacons received without a pause (about 300 bytes each on disk).
inline constexpr uint64_t kMaxSpoolBytes = uint64_t{256} << 20;

// Where the beacons of a spool file were received: each of its receptions names this station and
// this source (a log's path or a TNC's host:port) of this kind.
struct SpoolOrigin {
  std::string station;
  std::string source;
  SourceKind kind = SourceKind::kKissLog;
  int64_t beacons = 0;
};

// NAME.origin beside NAME.kss; none (and no error) when there is none: the log is no spool file.
std::optional<SpoolOrigin> ReadSpoolOrigin(const std::string& kiss_path, std::string& error);

// Hands every frame on with the source and kind of the origin, so that a spool file's beacons are kept
// with the receptions they were received with rather than with the spool file as their source.
class OriginSink : public FrameSink {
 public:
  OriginSink(FrameSink& inner, SpoolOrigin origin) : inner_(inner), origin_(std::move(origin)) {}
  FrameVerdict OnFrame(const ReceivedFrame& frame) override;
  bool Takes(const ReceivedFrame& frame) const override;

 private:
  ReceivedFrame Renamed(const ReceivedFrame& frame) const;
  FrameSink& inner_;
  SpoolOrigin origin_;
};

// A spool file and how many beacons it holds.
struct SpoolFile {
  std::string path;  // NAME.kss
  int64_t beacons = 0;
};

struct SpoolWriteResult {
  std::vector<SpoolFile> files;  // written, each complete
  int64_t dropped = 0;           // beacons not written: the spool is full, or a file could not be written
  std::string error;             // why beacons were dropped; empty when none was
};

struct SpoolKeepResult {
  bool ok = false;
  std::string error;  // nothing of the file is kept when not ok; the file stays
  int64_t beacons = 0;
  KeepSummary kept;
  bool maybe_kept = false;  // see StoreStatus::maybe_kept
  bool bad_file = false;    // the file, not the archive, is at fault: keeping it again cannot help
};

class ArchiveSpool {
 public:
  explicit ArchiveSpool(std::string folder, uint64_t max_bytes = kMaxSpoolBytes);

  const std::string& Folder() const { return folder_; }

  // Writes the beacons, received by the station, one file per source in the order of the frames; the
  // folder is made when missing.
  SpoolWriteResult Write(std::span<const ReceivedFrame> frames, std::string_view station);

  // The spool files waiting in the folder, oldest first: those of this process and of programs that
  // have ended, never those a program still running is writing and sending.
  std::vector<SpoolFile> Waiting() const;

  // Keeps the beacons of a spool file in one transaction; once it is committed the file is removed.
  static SpoolKeepResult Keep(ArchiveStore& store, const std::string& path);

 private:
  uint64_t BytesInUse() const;
  std::string NewName();

  std::string folder_;
  uint64_t max_bytes_;
  int64_t written_ = 0;  // files written by this object, for names of their own
};

}  // namespace vorsta
