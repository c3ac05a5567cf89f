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
#include "export/continuum_csv.h"
#include "export/exports.h"
#include "ingest/continuum_store.h"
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
    ok = WriteRequestedExports(options, *store, decimal_separator, logs.back().path, "load", out, err) && ok;
    limits = CheckLimits(options, *store, decimal_separator, out, err);
  }
  if (!options.continuum_files.empty()) ok = MergeContinuumFiles(options, out, err) && ok;
  return ExitStatus(ok, limits);
}

}  // namespace vorsta
