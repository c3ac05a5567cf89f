/*
 * Turns export results into messages and builds the export request for a load or a live session.
 * WriteRequestedExports fills an ExportRequest from the options and passes it with the records to
 * WriteExports. Each WriteResult then goes through AnnounceWrites and AnnounceWrite, which name
 * written files on `written` and failures on `err`. InputsOf gathers every path the run reads,
 * including the archive from ArchiveOf, so that the export path can refuse to write over any of
 * them.
 */
#include "cli/export_report.h"

#include "archive/archive.h"
#include "export/export_status.h"
#include "export/exports.h"
#include "ingest/file_identity.h"

namespace vorsta {

bool AnnounceWrite(const WriteResult& result, std::ostream& written, std::ostream& err) {
  if (result.ok) {
    // Standard output holds the file's bytes alone, and names no file.
    if (!NamesStandardOutput(result.path)) written << WriteStatusText(result) << '\n';
  } else {
    // A failure always goes to err, whichever stream `written` is, so it is never lost among the
    // output.
    err << "vorsta-decode: " << WriteStatusText(result) << '\n';
  }
  return result.ok;
}

std::optional<std::string> ArchiveOf(const CliOptions& options) {
  // With neither --archive nor --share there is no archive, and InputsOf adds nothing for it.
  if (!options.archive && !options.share) return std::nullopt;
  // Both --archive "" and --share without --archive leave an empty location here, and so both give
  // the default archive.
  const std::string location = options.archive.value_or("");
  return location.empty() ? DefaultArchiveLocation() : location;
}

std::vector<std::string> InputsOf(const CliOptions& options) {
  std::vector<std::string> inputs;
  for (const LogFile& log : options.logs) inputs.push_back(log.path);
  inputs.insert(inputs.end(), options.continuum_files.begin(), options.continuum_files.end());
  if (!options.record_path.empty()) inputs.push_back(options.record_path);
  // An archive file is read and written by the same run: an export must not replace it.
  if (const std::optional<std::string> archive = ArchiveOf(options)) inputs.push_back(*archive);
  return inputs;
}

bool AnnounceWrites(const std::vector<WriteResult>& results, std::ostream& written, std::ostream& err) {
  bool ok = true;
  // The announcement comes before `&& ok` so that every result is announced even after a failure;
  // swapping the operands would short-circuit and silence the results after the first failure.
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
  // The owner string comes from the caller as it stands; RunDecode passes "load" and RunLiveDecode
  // passes "session".
  request.records_owner = owner;
  return AnnounceWrites(WriteExports(records, request), written, err);
}

}  // namespace vorsta
