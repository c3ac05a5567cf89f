#include "export/exports.h"

#include "export/channel_csv.h"
#include "export/magnetometer_files.h"
#include "export/output_naming.h"
#include "export/tlm_report.h"

namespace vorsta {

namespace {

WriteResult WriteTlm(const RecordStore& records, const ExportRequest& request, int n) {
  const std::string path = TlmReportPath(request.log_path);
  if (n < 1 || n > records.RecordCount()) {
    return {false, path,
            "no TLM report: record " + std::to_string(n) + " does not exist, the " + request.records_owner +
                " holds " + std::to_string(records.RecordCount())};
  }
  return WriteFileAtomically(path, BuildTlmReport(records.Record(n), request.style));
}

}  // namespace

std::vector<WriteResult> WriteExports(const RecordStore& records, const ExportRequest& request) {
  std::vector<WriteResult> results;
  const char separator = request.style.decimal_separator;
  if (request.all_channels_csv) {
    results.push_back(
        WriteFileAtomically(request.all_channels_csv_path, BuildAllChannelsCsv(records, separator)));
  }
  if (request.tlm_record) results.push_back(WriteTlm(records, request, *request.tlm_record));
  if (request.magnetometer_files) {
    results.push_back(WriteMagnetometerFiles(records, LogBaseName(request.log_path), separator));
  }
  return results;
}

bool AllWritten(const std::vector<WriteResult>& results) {
  for (const WriteResult& result : results) {
    if (!result.ok) return false;
  }
  return true;
}

}  // namespace vorsta
