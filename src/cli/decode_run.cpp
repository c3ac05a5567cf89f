#include "cli/decode_run.h"

#include <memory>
#include <string>

#include "cli/export_report.h"
#include "cli/load_report.h"
#include "decode/log_load.h"
#include "export/continuum_csv.h"
#include "ingest/continuum_store.h"

namespace vorsta {

namespace {

// Merges the continuum files in order into an empty store and writes cont.csv in the current folder.
bool MergeContinuumFiles(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err) {
  ContinuumStore store;
  bool ok = true;
  for (const std::string& path : paths) {
    const ContinuumMergeSummary summary = MergeContinuumFile(path, store);
    if (!summary.error.empty()) {
      err << "vorsta-decode: " << summary.error << '\n';
      ok = false;
      continue;
    }
    err << path << " (continuum file): " << std::to_string(summary.lines_read) << " lines, "
        << std::to_string(summary.rows_added) << " rows added, " << std::to_string(summary.rows_raised)
        << " rows raised, " << std::to_string(summary.LinesSkipped()) << " lines skipped\n";
  }
  return AnnounceWrite(WriteContinuumCsv(store, kContinuumCsvName), out, err) && ok;
}

}  // namespace

int RunDecode(const CliOptions& options, char decimal_separator, std::ostream& out, std::ostream& err) {
  if (options.logs.empty()) {
    if (options.continuum_files.empty()) {
      err << "vorsta-decode: no LOG given\n";
      return 1;
    }
    return MergeContinuumFiles(options.continuum_files, out, err) ? 0 : 1;
  }
  auto store = std::make_unique<RecordStore>();
  LoadReport report(err);
  const LoadSummary load = LoadLogs(*store, options.logs, &report);

  err << std::to_string(load.record_count) << (load.record_count == 1 ? " record" : " records")
      << " decoded from " << std::to_string(options.logs.size())
      << (options.logs.size() == 1 ? " log" : " logs");
  if (load.records_dropped > 0) err << ", " << std::to_string(load.records_dropped) << " dropped at capacity";
  err << '\n';

  bool ok = !report.HadReadError();
  // The report and the magnetometer files are named after the log read last, as in the window.
  ok = WriteRequestedExports(options, *store, decimal_separator, options.logs.back().path, "load", out, err) &&
       ok;
  if (!options.continuum_files.empty()) ok = MergeContinuumFiles(options.continuum_files, out, err) && ok;
  return ok ? 0 : 1;
}

}  // namespace vorsta
