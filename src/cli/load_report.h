// The batch decoder's account of a load on standard error: one summary line per log as it is
// read (what was found, what was skipped or dropped), errors naming the file.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "cli/stop_request.h"
#include "ingest/read_summary.h"

namespace vorsta {

// "pass.kss (KISS log): 14832 bytes, 135 frames, ..." for a file that was read.
std::string FileSummaryText(const FileReadSummary& summary, LogKind kind);

// "14832 bytes, 135 frames, ..., 0 frames too long" and any records dropped: what a KISS stream held.
std::string KissCountsText(const FileReadSummary& summary);

class LoadReport : public ReadObserver {
 public:
  // stop (may be null): SIGINT or SIGTERM; the reading of each file watches for it (see StopRequest),
  // what comes after the file (keeping it in the archive) does not.
  explicit LoadReport(std::ostream& err, StopRequest* stop = nullptr) : err_(err), stop_(stop) {}

  void OnFileStarted(const LogFile& file) override {
    kind_ = file.kind;
    if (stop_ != nullptr) stop_->watched = 1;
  }
  void OnFileFinished(const FileReadSummary& summary) override;
  bool StopRequested() const override { return stop_ != nullptr && stop_->requested != 0; }

  // Called after each file's summary: the archive keeps the file's beacons then.
  void SetAfterFile(std::function<void(const FileReadSummary&)> after_file) {
    after_file_ = std::move(after_file);
  }

  // A log that could not be read, in full or in part.
  bool HadReadError() const { return read_error_; }

 private:
  void Report(const FileReadSummary& summary);

  std::ostream& err_;
  StopRequest* stop_;
  LogKind kind_ = LogKind::kKiss;
  bool read_error_ = false;
  std::function<void(const FileReadSummary&)> after_file_;
};

}  // namespace vorsta
