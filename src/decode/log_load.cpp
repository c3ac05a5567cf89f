#include "decode/log_load.h"

#include <algorithm>

#include "decode/beacon_decoder.h"
#include "ingest/kiss_log_reader.h"
#include "ingest/line_end_repair.h"
#include "ingest/server_log_reader.h"

namespace vorsta {

namespace {

// Case is folded for ASCII letters only; other bytes (parts of UTF-8 names) sort by their value.
unsigned char LowerAscii(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

class DecodingListener : public ReadListener {
 public:
  DecodingListener(Session& session, LoadObserver* observer) : session_(session), observer_(observer) {}

  bool OnBeacon(const IngestState& /*state*/, int frame_end) override {
    return DecodeBeacon(session_, frame_end);
  }

  void OnProgress(int64_t bytes_done, int64_t bytes_total) override {
    if (observer_ != nullptr) observer_->OnProgress(bytes_done, bytes_total);
  }

 private:
  Session& session_;
  LoadObserver* observer_;
};

FileReadSummary ReadOneFile(Session& session, const LogFile& file, DecodingListener& listener) {
  if (file.kind == LogKind::kKiss) return ReadKissLog(file.path, session.ingest, listener);

  const LineEndRepairResult repair = RepairLineEnds(file.path);
  FileReadSummary summary = ReadServerLog(file.path, session.ingest, listener);
  summary.line_ends_repaired = repair.repaired;
  // A file that cannot be read at all is reported by the reader; the repair adds nothing to that.
  if (repair.read) summary.repair_error = repair.error;
  return summary;
}

}  // namespace

LogKind LogKindOfPath(const std::string& path) {
  static constexpr std::string_view kKissSuffix = ".kss";
  if (path.size() < kKissSuffix.size()) return LogKind::kServerLog;
  const std::string_view tail = std::string_view(path).substr(path.size() - kKissSuffix.size());
  const bool kiss = std::equal(tail.begin(), tail.end(), kKissSuffix.begin(),
                               [](char a, char b) { return LowerAscii(a) == static_cast<unsigned char>(b); });
  return kiss ? LogKind::kKiss : LogKind::kServerLog;
}

void SortKissPaths(std::vector<std::string>& paths) {
  std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
  });
}

LoadSummary LoadLogs(Session& session, const std::vector<LogFile>& files, LoadObserver* observer) {
  session.store.Reset();
  LoadSummary load;
  load.files.reserve(files.size());
  DecodingListener listener(session, observer);
  for (const LogFile& file : files) {
    if (observer != nullptr) observer->OnFileStarted(file);
    FileReadSummary summary = ReadOneFile(session, file, listener);
    load.records_dropped += summary.records_dropped;
    if (observer != nullptr) observer->OnFileFinished(summary);
    load.files.push_back(std::move(summary));
  }
  load.record_count = session.store.RecordCount();
  return load;
}

}  // namespace vorsta
