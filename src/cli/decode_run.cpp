#include "cli/decode_run.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "cli/archive_keeping.h"
#include "cli/export_report.h"
#include "cli/limits_check.h"
#include "cli/load_report.h"
#include "decode/log_load.h"
#include "decode/record_store.h"
#include "export/continuum_csv.h"
#include "export/exports.h"
#include "ingest/continuum_store.h"
#include "ingest/file_identity.h"
#include "ingest/log_reader.h"

namespace vorsta {

namespace {

// Merges the continuum files in order into an empty store and writes cont.csv in the current folder,
// unless none of them could be read: a typo never replaces a good cont.csv.
bool MergeContinuumFiles(const CliOptions& options, std::ostream& out, std::ostream& err) {
  const std::vector<std::string>& paths = options.continuum_files;
  ContinuumStore store;
  bool ok = true;
  bool any_read = false;
  for (const std::string& path : paths) {
    const ContinuumMergeSummary summary = MergeContinuumFile(path, store);
    if (!summary.error.empty()) {
      err << "vorsta-decode: " << summary.error << '\n';
      ok = false;
      continue;
    }
    any_read = true;
    err << path << " (continuum file): " << std::to_string(summary.lines_read) << " lines, "
        << std::to_string(summary.rows_added) << " rows added, " << std::to_string(summary.rows_raised)
        << " rows raised, " << std::to_string(summary.LinesSkipped()) << " lines skipped\n";
  }
  if (!any_read) {
    err << "vorsta-decode: " << kContinuumCsvName << " not written: no continuum file could be read\n";
    return false;
  }
  ExportRequest request;
  request.continuum = &store;
  request.continuum_csv_path = kContinuumCsvName;
  request.inputs = InputsOf(options);
  return AnnounceWrites(WriteExports(RecordStore{}, request), out, err) && ok;
}

// A log read as the kind the command line forced that gave no beacon although it holds bytes, and that
// holds the other kind: what to tell; empty when the file is not such a one.
std::string WrongKindText(const FileReadSummary& file, const std::vector<LogFile>& logs) {
  if (!file.opened || file.bytes == 0 || file.beacons > 0) return {};
  const auto forced = std::find_if(
      logs.begin(), logs.end(), [&](const LogFile& log) { return log.path == file.path && !log.by_content; });
  if (forced == logs.end()) return {};
  const InputKind holds = RecognizeInput(file.path).kind;
  const bool kiss = file.kind == LogKind::kKiss;
  if (holds == (kiss ? InputKind::kKissLog : InputKind::kServerLog)) return {};
  std::string text = file.path + ": no beacon read as a " + (kiss ? "KISS log" : "server log") + "; it ";
  if (holds == InputKind::kKissLog || holds == InputKind::kServerLog) {
    text += std::string("holds a ") + (holds == InputKind::kKissLog ? "KISS log" : "server log") +
            ": give it without " + (kiss ? "--kiss" : "--serverlog");
  } else {
    text += "is neither a KISS log nor a server log";
  }
  return text;
}

}  // namespace

int RunDecode(const CliOptions& options, char decimal_separator, StopRequest& stop, std::ostream& out,
              std::ostream& err) {
  if (options.logs.empty()) {
    if (options.continuum_files.empty()) {
      err << "vorsta-decode: no LOG given\n";
      return 1;
    }
    return MergeContinuumFiles(options, out, err) ? 0 : 1;
  }
  // An alarm list on standard output is all it holds: the files written are named on standard error.
  std::ostream& written = NamesStandardOutput(options.alarms_path) ? err : out;
  bool ok = true;
  const std::vector<LogFile>& logs = options.logs;
  auto store = std::make_unique<RecordStore>();
  LoadReport report(err, &stop);
  std::optional<ArchiveKeeping> archive;
  if (options.archive) {
    archive.emplace(*options.archive, options.station, err, false, [&stop] { return stop.requested != 0; });
    if (!archive->Open()) ok = false;
    report.SetAfterFile([&archive, &ok](const FileReadSummary& file) {
      if (file.opened && !archive->Keep(file.path)) ok = false;
    });
  }
  const LoadSummary load =
      LoadLogs(*store, logs, &report, archive ? archive->Tap() : BeaconSink::BeaconTap{});

  // An export or a limits check of this load holds the records the store took, not every beacon read.
  const bool outputs_records = options.write_csv || options.tlm_record || options.write_mag ||
                               options.check_limits || !options.alarms_path.empty();
  if (load.records_dropped > 0 && outputs_records) {
    err << "vorsta-decode: " << std::to_string(load.records_dropped) << " of "
        << std::to_string(load.record_count + load.records_dropped)
        << " records are in no export or limits check: the store holds the first "
        << std::to_string(RecordStore::kCapacity) << '\n';
    ok = false;
  }
  for (const FileReadSummary& file : load.files) {
    if (const std::string wrong = WrongKindText(file, logs); !wrong.empty()) {
      err << "vorsta-decode: " << wrong << '\n';
      ok = false;
    }
  }
  err << std::to_string(load.record_count) << (load.record_count == 1 ? " record" : " records")
      << " decoded from " << std::to_string(options.logs.size())
      << (options.logs.size() == 1 ? " log" : " logs");
  if (load.records_dropped > 0) err << ", " << std::to_string(load.records_dropped) << " dropped at capacity";
  err << '\n';

  if (report.StopRequested()) {
    err << "stopped: no export written\n";
    return 1;
  }
  ok = ok && !report.HadReadError();
  const bool any_read = std::any_of(load.files.begin(), load.files.end(),
                                    [](const FileReadSummary& file) { return file.opened; });
  LimitsCheck limits;
  if (!any_read) {
    if (options.write_csv || options.tlm_record || options.write_mag || !options.alarms_path.empty()) {
      err << "vorsta-decode: no export written: no log could be read\n";
    }
    ok = false;
  } else {
    // The report and the magnetometer files are named after the log read last, as in the window.
    ok = WriteRequestedExports(options, *store, decimal_separator, logs.back().path, "load", written, err) &&
         ok;
    limits = CheckLimits(options, *store, decimal_separator, written, err);
  }
  if (!options.continuum_files.empty()) ok = MergeContinuumFiles(options, written, err) && ok;
  return ExitStatus(ok, limits);
}

}  // namespace vorsta
