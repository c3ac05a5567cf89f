#include "cli/decode_run.h"

#include <memory>
#include <string>

#include "cli/load_report.h"
#include "decode/session.h"
#include "export/channel_csv.h"
#include "export/continuum_csv.h"
#include "export/export_status.h"
#include "export/magnetometer_files.h"
#include "export/output_naming.h"
#include "export/tlm_report.h"
#include "ingest/continuum_store.h"

namespace vorsta {

namespace {

// Success on standard output, failure on standard error; true when written.
bool Announce(const WriteResult& result, std::ostream& out, std::ostream& err) {
  if (result.ok) {
    out << WriteStatusText(result) << '\n';
  } else {
    err << "vorsta-decode: " << WriteStatusText(result) << '\n';
  }
  return result.ok;
}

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
  return Announce(WriteContinuumCsv(store, kContinuumCsvName), out, err) && ok;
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
  auto session = std::make_unique<Session>();
  LoadReport report(err);
  const LoadSummary load = LoadLogs(*session, options.logs, &report);
  const RecordStore& store = session->store;

  err << std::to_string(load.record_count) << (load.record_count == 1 ? " record" : " records")
      << " decoded from " << std::to_string(options.logs.size())
      << (options.logs.size() == 1 ? " log" : " logs");
  if (load.records_dropped > 0) err << ", " << std::to_string(load.records_dropped) << " dropped at capacity";
  err << '\n';

  bool ok = !report.HadReadError();
  // The report and the magnetometer files are named after the log read last, as in the window.
  const std::string& last_log = options.logs.back().path;

  if (options.write_csv) {
    ok = Announce(WriteAllChannelsCsv(store, kAllChannelsCsvName, decimal_separator), out, err) && ok;
  }
  if (options.tlm_record) {
    const int n = *options.tlm_record;
    if (n > store.RecordCount()) {
      err << "vorsta-decode: no TLM report: record " << std::to_string(n)
          << " does not exist, the load holds " << std::to_string(store.RecordCount()) << '\n';
      ok = false;
    } else {
      const TlmReportInput input = TlmReportInputOf(store.Record(n), ValueTextStyle{decimal_separator});
      ok = Announce(WriteTlmReport(input, TlmReportPath(last_log)), out, err) && ok;
    }
  }
  if (options.write_mag) {
    ok = Announce(WriteMagnetometerFiles(store, LogBaseName(last_log), decimal_separator), out, err) && ok;
  }
  if (!options.continuum_files.empty()) ok = MergeContinuumFiles(options.continuum_files, out, err) && ok;
  return ok ? 0 : 1;
}

}  // namespace vorsta
