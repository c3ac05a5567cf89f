#include "cli/export_report.h"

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

bool WriteRequestedExports(const CliOptions& options, const RecordStore& records, char decimal_separator,
                           const std::string& log_path, const char* owner, std::ostream& written,
                           std::ostream& err) {
  ExportRequest request;
  request.all_channels_csv = options.write_csv;
  request.tlm_record = options.tlm_record;
  request.magnetometer_files = options.write_mag;
  request.log_path = log_path;
  request.style = ValueTextStyle{decimal_separator};
  request.records_owner = owner;
  bool ok = true;
  for (const WriteResult& result : WriteExports(records, request)) ok = AnnounceWrite(result, written, err) && ok;
  return ok;
}

}  // namespace vorsta
