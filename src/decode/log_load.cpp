#include "decode/log_load.h"

#include "decode/beacon_sink.h"

namespace vorsta {

LoadSummary LoadLogs(RecordStore& store, const std::vector<LogFile>& files, ReadObserver* observer,
                     BeaconSink::BeaconTap tap) {
  store.Reset();
  LoadSummary load;
  load.files.reserve(files.size());
  BeaconSink sink(store, observer);
  sink.SetTap(std::move(tap));
  for (const LogFile& file : files) {
    if (observer != nullptr && observer->StopRequested()) break;
    FileReadSummary summary = ReadLogFile(file, sink, observer);
    load.records_dropped += summary.records_dropped;
    load.files.push_back(std::move(summary));
  }
  load.record_count = store.RecordCount();
  return load;
}

}  // namespace vorsta
