#include "cli/export_report.h"

#include "archive/archive.h"
#include "export/export_status.h"
#include "export/exports.h"

namespace vorsta {

bool AnnounceWrite(const WriteResult& result, std::ostream& written, std::ostream& err) {
  if (result.ok) {
    written << WriteStatusText(result) << '\n';
  } else {
    err << "vorsta-decode: " << WriteStatusText(result) << '\n';
  }
  return result.ok;
}

std::vector<std::string> InputsOf(const CliOptions& options) {
  std::vector<std::string> inputs;
  for (const LogFile& log : options.logs) inputs.push_back(log.path);
  inputs.insert(inputs.end(), options.continuum_files.begin(), options.continuum_files.end());
  if (!options.record_path.empty()) inputs.push_back(options.record_path);
  // An archive file is read and written by the same run: an export must not replace it.
  if (options.archive)
    inputs.push_back(options.archive->empty() ? DefaultArchiveLocation() : *options.archive);
  return inputs;
}

bool AnnounceWrites(const std::vector<WriteResult>& results, std::ostream& written, std::ostream& err) {
  bool ok = true;
  for (const WriteResult& result : results) ok = AnnounceWrite(result, written, err) && ok;
  return ok;
}

bool WriteRequestedExports(const CliOptions& options, const RecordStore& records, char decimal_separator,
                           const std::string& log_path, const char* owner, std::ostream& written,
                           std::ostream& err) {
  ExportRequest request;
  request.inputs = InputsOf(options);
  request.all_channels_csv = options.write_csv;
  request.tlm_record = options.tlm_record;
  request.magnetometer_files = options.write_mag;
  request.log_path = log_path;
  request.style = ValueTextStyle{decimal_separator};
  request.records_owner = owner;
  return AnnounceWrites(WriteExports(records, request), written, err);
}

}  // namespace vorsta
