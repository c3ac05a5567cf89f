/*
 * Builds the lines the batch decoder writes to standard error as each log finishes, and carries
 * each finished file through LoadReport. Count picks singular or plural wording. KissCounts and
 * DroppedText put together the KISS figures and any records the store could not hold.
 * FileSummaryText uses the KISS or the server-log layout, chosen by the kind that OnFileStarted
 * recorded. OnFileFinished switches off the stop watch before it reports and calls the after-file
 * hook.
 */
#include "cli/load_report.h"

#include "decode/record_store.h"

namespace vorsta {

namespace {

// Only n == 1 takes the singular: Count(1, "frame", "frames") gives "1 frame", while 0 gives "0
// frames".
std::string Count(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string DroppedText(const FileReadSummary& s) {
  // Empty when nothing was dropped, so the summary line ends without a dropped part.
  if (s.records_dropped == 0) return {};
  return ", " + Count(s.records_dropped, "record", "records") + " dropped: the store holds " +
         std::to_string(RecordStore::kCapacity);
}

std::string KissCounts(const FileReadSummary& s) {
  std::string text = Count(s.bytes, "byte", "bytes") + ", ";
  text += Count(s.frames, "frame", "frames") + ", ";
  text += Count(s.beacons, "beacon", "beacons") + ", ";
  text += Count(s.info_frames, "info frame", "info frames") + ", ";
  text += Count(s.time_stamps, "time stamp", "time stamps") + ", ";
  text += Count(s.bytes_skipped, "byte", "bytes") + " skipped, ";
  text += Count(s.frames_too_long, "frame", "frames") + " too long";
  if (s.frames_cut > 0)
    text += ", " + Count(s.frames_cut, "frame", "frames") + " cut by a dropped connection";
  return text;
}

}  // namespace

std::string KissCountsText(const FileReadSummary& summary) {
  return KissCounts(summary) + DroppedText(summary);
}

std::string FileSummaryText(const FileReadSummary& s, LogKind kind) {
  std::string text = s.path;
  if (kind == LogKind::kKiss) {
    text += " (KISS log): " + KissCounts(s);
  } else {
    text += " (server log): " + Count(s.bytes, "byte", "bytes") + ", ";
    text += Count(s.frames, "line", "lines") + ", ";
    text += Count(s.beacons, "beacon", "beacons") + ", ";
    // Every line that is not a VORSTA beacon is passed over.
    text += Count(s.frames - s.beacons, "line", "lines") + " skipped";
    if (s.lines_too_long > 0) text += ", " + Count(s.lines_too_long, "line", "lines") + " too long";
    if (s.times_not_valid > 0) text += ", " + Count(s.times_not_valid, "time", "times") + " not valid";
  }
  text += DroppedText(s);
  if (s.stopped) text += ", stopped before its end";
  return text;
}

void LoadReport::OnFileFinished(const FileReadSummary& summary) {
  // With watched back at 0, a signal during the after-file step ends the program at once through
  // RequestStop, instead of asking for a stop.
  if (stop_ != nullptr) stop_->watched = 0;
  Report(summary);
  if (after_file_) after_file_(summary);
}

void LoadReport::Report(const FileReadSummary& summary) {
  // A file that never opened gets only an error line and no counts. The summary's own error is
  // preferred over the generic "cannot read" text.
  if (!summary.opened) {
    read_error_ = true;
    err_ << "vorsta-decode: " << (summary.error.empty() ? "cannot read " + summary.path : summary.error)
         << '\n';
    return;
  }
  err_ << FileSummaryText(summary, kind_) << '\n';
  // A file that opened but then failed still gets its counts line first, then the error on a line
  // of its own, and it marks the load as failed.
  if (!summary.error.empty()) {
    read_error_ = true;
    err_ << "vorsta-decode: " << summary.error << '\n';
  }
}

}  // namespace vorsta
