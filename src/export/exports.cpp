/*
 * Writes the requested exports in a fixed order and collects one WriteResult per file. Each output
 * path is first checked by RefusedAsInput, and a refusal stands in as that file's result instead
 * of a write. The CSV and cont.csv are streamed through OutputFile, the TLM report is written
 * atomically as one text, and the magnetometer files go through one OutputFileSet.
 */
#include "export/exports.h"

#include "export/channel_csv.h"
#include "export/continuum_csv.h"
#include "export/magnetometer_files.h"
#include "export/output_naming.h"
#include "export/tlm_report.h"

namespace vorsta {

namespace {

// The CSV goes to the file in pieces of about this size, never as one string of the whole table.
constexpr size_t kCsvPieceSize = 60 * 1024;

WriteResult WriteAllChannels(const RecordStore& records, const ExportRequest& request) {
  const std::string& path = request.all_channels_csv_path;
  // Returning before OutputFile is constructed means no output is ever opened on an input's path.
  if (auto refused = RefusedAsInput(path, request.inputs)) return *refused;
  OutputFile file(path);
  std::string piece;
  piece.reserve(kCsvPieceSize + 4096);
  AppendAllChannelsCsvHeader(piece);
  // Row forming stops as soon as file.Ok() is false, so no more text is built once the file has
  // failed.
  for (int n = 1; n <= records.RecordCount() && file.Ok(); ++n) {
    AppendAllChannelsCsvRow(piece, records.Record(n), request.style.decimal_separator);
    if (piece.size() >= kCsvPieceSize) {
      file.Write(piece);
      piece.clear();
    }
  }
  // The rest, which is shorter than a piece and may be empty; with no records this is just the
  // header.
  file.Write(piece);
  return file.Commit();
}

WriteResult WriteTlm(const RecordStore& records, const ExportRequest& request, int n) {
  const std::string path =
      OutputBaseName(request.log_path, request.output_folder) + std::string(kTlmReportExtension);
  // An out-of-range number gives a failed result naming the store's size, e.g. record 5 when 3 are
  // held.
  if (n < 1 || n > records.RecordCount()) {
    return {false, path,
            "no TLM report: record " + std::to_string(n) + " does not exist, the " + request.records_owner +
                " holds " + std::to_string(records.RecordCount())};
  }
  if (auto refused = RefusedAsInput(path, request.inputs)) return *refused;
  return WriteFileAtomically(path, BuildTlmReport(records.Record(n), request.style));
}

void WriteMagnetometer(const RecordStore& records, const ExportRequest& request,
                       std::vector<WriteResult>& results) {
  const std::string base = OutputBaseName(request.log_path, request.output_folder);
  const std::vector<MagnetometerFile> files =
      BuildMagnetometerFiles(records, base, request.style.decimal_separator);
  // The files are a set: one that would overwrite an input stops all five.
  for (const MagnetometerFile& file : files) {
    if (auto refused = RefusedAsInput(file.path, request.inputs)) {
      for (const MagnetometerFile& other : files) {
        // The clashing file keeps its own refusal, and each other file gets an error that quotes
        // that refusal.
        results.push_back(other.path == file.path
                              ? *refused
                              : WriteResult{false, other.path, "not written: " + refused->error});
      }
      return;
    }
  }
  // Reached only when none of the files clashes with an input.
  OutputFileSet set;
  for (const MagnetometerFile& file : files) set.Add(file.path).Write(file.content);
  for (WriteResult& result : set.Commit()) results.push_back(std::move(result));
}

}  // namespace

std::vector<WriteResult> WriteExports(const RecordStore& records, const ExportRequest& request) {
  std::vector<WriteResult> results;
  if (request.all_channels_csv) results.push_back(WriteAllChannels(records, request));
  if (request.tlm_record) results.push_back(WriteTlm(records, request, *request.tlm_record));
  if (request.magnetometer_files) WriteMagnetometer(records, request, results);
  // cont.csv is written only when a store is given, and its path is checked like the others.
  if (request.continuum != nullptr) {
    const std::string& path = request.continuum_csv_path;
    if (auto refused = RefusedAsInput(path, request.inputs)) {
      results.push_back(*refused);
    } else {
      results.push_back(WriteContinuumCsv(*request.continuum, path));
    }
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
