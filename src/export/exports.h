// The one export path of the window, vorsta-decode and live decoding: given the records and what to
// write, writes each requested file (all-channels CSV, TLM report of one record, the magnetometer
// files, cont.csv) and says what became of each, so every caller reports the same way. An output
// that is one of the inputs (the same file, by device and inode) or a file SQLite keeps beside one
// (see ClashWithInputs) is refused, never overwritten.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "decode/record_store.h"
#include "export/value_text.h"
#include "ingest/continuum_store.h"
#include "ingest/output_file.h"

namespace vorsta {

struct ExportRequest {
  bool all_channels_csv = false;
  std::string all_channels_csv_path = "all_vorsta.csv";
  std::optional<int> tlm_record;  // the report of this record (1-based), named after the log
  bool magnetometer_files = false;
  // The log the report and the magnetometer files are named after, and land beside unless
  // output_folder names the folder for them.
  std::string log_path;
  std::string output_folder;  // empty: beside the log
  ValueTextStyle style;
  // "the load holds" or "the session holds": what a missing report record is measured against.
  std::string records_owner = "load";
  // cont.csv of this continuum store, when given.
  const ContinuumStore* continuum = nullptr;
  std::string continuum_csv_path = "cont.csv";
  // The files read: logs, continuum files, the archive.
  std::vector<std::string> inputs;
};

// One result per file requested, in the order CSV, report, the five magnetometer files, cont.csv.
std::vector<WriteResult> WriteExports(const RecordStore& records, const ExportRequest& request);

// All written.
bool AllWritten(const std::vector<WriteResult>& results);

}  // namespace vorsta
