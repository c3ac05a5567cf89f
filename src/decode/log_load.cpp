/*
 * Reads a list of log files into a freshly reset store through one shared BeaconSink and adds up
 * their summaries. RecordBatcher copies newly kept records out of the store in batches and passes
 * every observer call on to the next observer.
 */
#include "decode/log_load.h"

#include <utility>

#include "decode/beacon_sink.h"

namespace vorsta {

LoadSummary LoadLogs(RecordStore& store, const std::vector<LogFile>& files, ReadObserver* observer,
                     BeaconSink::BeaconTap tap) {
  // One sink and one store serve all files, so records accumulate across this load's files only.
  store.Reset();
  LoadSummary load;
  load.files.reserve(files.size());
  BeaconSink sink(store, observer);
  sink.SetTap(std::move(tap));
  for (const LogFile& file : files) {
    // Checked between files; files never started get no entry in load.files.
    if (observer != nullptr && observer->StopRequested()) break;
    FileReadSummary summary = ReadLogFile(file, sink, observer);
    load.records_dropped += summary.records_dropped;
    load.files.push_back(std::move(summary));
  }
  load.record_count = store.RecordCount();
  return load;
}

RecordBatcher::RecordBatcher(const RecordStore& store, Deliver deliver, ReadObserver* next, int batch_records,
                             std::chrono::milliseconds interval)
    : store_(store),
      deliver_(std::move(deliver)),
      next_(next),
      batch_records_(batch_records),
      interval_(interval),
      last_batch_(std::chrono::steady_clock::now()) {}

void RecordBatcher::Flush() {
  last_batch_ = std::chrono::steady_clock::now();
  const int count = store_.RecordCount();
  if (count <= delivered_) return;
  std::vector<TelemetryRecord> batch;
  batch.reserve(static_cast<size_t>(count - delivered_));
  // Records are numbered from 1, so with delivered_ at 1024 and count at 1500, records 1025 to
  // 1500 are copied.
  for (int n = delivered_ + 1; n <= count; ++n) batch.push_back(store_.Record(n));
  delivered_ = count;
  deliver_(std::move(batch));
}

void RecordBatcher::OnFileStarted(const LogFile& file) {
  if (next_ != nullptr) next_->OnFileStarted(file);
}

void RecordBatcher::OnProgress(int64_t bytes_done, int64_t bytes_total) {
  // The timed flush runs only on progress calls, so no timed batch goes out between them.
  if (std::chrono::steady_clock::now() - last_batch_ >= interval_) Flush();
  if (next_ != nullptr) next_->OnProgress(bytes_done, bytes_total);
}

void RecordBatcher::OnBeaconKept(int record_number) {
  // With the default of 1024, a batch goes out when record delivered_ + 1024 is kept.
  if (record_number - delivered_ >= batch_records_) Flush();
  if (next_ != nullptr) next_->OnBeaconKept(record_number);
}

void RecordBatcher::OnBeaconDropped(int64_t dropped_count) {
  if (next_ != nullptr) next_->OnBeaconDropped(dropped_count);
}

void RecordBatcher::OnFileFinished(const FileReadSummary& summary) {
  Flush();
  if (next_ != nullptr) next_->OnFileFinished(summary);
}

bool RecordBatcher::StopRequested() const { return next_ != nullptr && next_->StopRequested(); }

}  // namespace vorsta
