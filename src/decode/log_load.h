// One load of logs: the record store starts empty, then every file is read in the order given, each
// as the first of a run (no time, satellite position 0). A file that cannot be read is reported and
// the next one is read.
#pragma once

#include <chrono>
#include <functional>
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

// Hands the records of a load on as they are decoded, as owned copies in batches, so that a load read on
// a worker thread gives its records to the window without sharing its store: a batch once `batch_records`
// records wait or `interval` has passed since the last one, and always before a file's end is passed on.
// Every call is passed on to `next` (may be null).
class RecordBatcher : public ReadObserver {
 public:
  using Deliver = std::function<void(std::vector<TelemetryRecord> batch)>;

  RecordBatcher(const RecordStore& store, Deliver deliver, ReadObserver* next, int batch_records = 1024,
                std::chrono::milliseconds interval = std::chrono::milliseconds(100));

  void OnFileStarted(const LogFile& file) override;
  void OnProgress(int64_t bytes_done, int64_t bytes_total) override;
  void OnBeaconKept(int record_number) override;
  void OnBeaconDropped(int64_t dropped_count) override;
  void OnFileFinished(const FileReadSummary& summary) override;
  bool StopRequested() const override;

  // The records decoded since the last batch, if any.
  void Flush();

 private:
  const RecordStore& store_;
  Deliver deliver_;
  ReadObserver* next_;
  int batch_records_;
  std::chrono::milliseconds interval_;
  int delivered_ = 0;  // records 1..delivered_ have been handed on
  std::chrono::steady_clock::time_point last_batch_;
};

}  // namespace vorsta
