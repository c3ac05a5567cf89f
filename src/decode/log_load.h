// One load of logs: the record store starts empty, then every file is read in the order given, each
// as the first of a run (no time, satellite position 0). A file that cannot be read is reported and
// the next one is read.
#pragma once

#include <vector>

#include "decode/beacon_sink.h"
#include "decode/record_store.h"
#include "ingest/log_reader.h"

namespace vorsta {

struct LoadSummary {
  std::vector<FileReadSummary> files;
  int record_count = 0;
  int64_t records_dropped = 0;
};

// tap (may be empty) hears of every beacon, as BeaconSink::SetTap.
LoadSummary LoadLogs(RecordStore& store, const std::vector<LogFile>& files, ReadObserver* observer = nullptr,
                     BeaconSink::BeaconTap tap = {});

}  // namespace vorsta
