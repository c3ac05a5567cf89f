#include "cli/live_run.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "cli/archive_keeping.h"
#include "cli/beacon_line.h"
#include "cli/export_report.h"
#include "cli/limits_check.h"
#include "cli/live_sharing.h"
#include "cli/load_report.h"
#include "export/output_naming.h"
#include "ingest/file_identity.h"
#include "live/kiss_log_recorder.h"
#include "live/kiss_tcp_client.h"

namespace vorsta {

namespace {

// A signal interrupts the wait at once; this bounds it only when none comes.
constexpr std::chrono::milliseconds kWaitStep{500};

// Beacon lines on standard output, flushed one by one so that a pipe shows them as they come;
// the connection's state on standard error.
class LiveReport : public LiveObserver {
 public:
  LiveReport(const RecordStore& store, const ValueTextStyle& style, std::ostream& out, std::ostream& err)
      : store_(store), style_(style), out_(out), err_(err) {}

  void OnConnecting(const std::string& endpoint) override { err_ << "connecting to " << endpoint << '\n'; }
  void OnConnected(const std::string& address) override { err_ << "connected to " << address << '\n'; }
  void OnDisconnected(const std::string& reason) override { err_ << "vorsta-decode: " << reason << '\n'; }
  void OnRetryIn(int seconds) override { err_ << "next attempt in " << std::to_string(seconds) << " s\n"; }
  void OnBeaconKept(int record_number) override {
    out_ << BeaconLineText(record_number, store_.Record(record_number), style_) << std::endl;
  }
  // At most once a second: a flood beyond the store's capacity must not flood standard error.
  void OnBeaconDropped(int64_t dropped_count) override {
    const auto now = std::chrono::steady_clock::now();
    if (last_drop_report_ && now - *last_drop_report_ < std::chrono::seconds(1)) return;
    last_drop_report_ = now;
    err_ << "vorsta-decode: beacon dropped, the store holds " << std::to_string(RecordStore::kCapacity)
         << " records (" << std::to_string(dropped_count) << " dropped)\n";
  }
  void OnRecordingFailed(const std::string& message) override {
    err_ << "vorsta-decode: " << message << "; recording stopped, decoding goes on\n";
  }

 private:
  const RecordStore& store_;
  ValueTextStyle style_;
  std::ostream& out_;
  std::ostream& err_;
  std::optional<std::chrono::steady_clock::time_point> last_drop_report_;
};

}  // namespace

int RunLiveDecode(const CliOptions& options, char decimal_separator,
                  const volatile std::sig_atomic_t& stop_requested, std::ostream& out, std::ostream& err,
                  const std::string& settings_path, UnixClock clock) {
  // Sharing that is not set up is refused before anything is connected, recorded or kept.
  std::optional<LiveSharing> sharing;
  if (options.share) {
    sharing.emplace(options.archive.value_or(""), settings_path, err);
    if (const std::string problem = sharing->Start(); !problem.empty()) {
      err << "vorsta-decode: --share: nothing can be shared: " << problem << '\n';
      return 1;
    }
  }
  // The log is appended to: in the place of the archive, or of a file SQLite keeps beside it, it would
  // destroy kept beacons.
  if (const std::optional<std::string> archive = ArchiveOf(options);
      archive && !options.record_path.empty()) {
    if (const std::optional<InputClash> clash = ClashWithInputs(options.record_path, {*archive})) {
      err << "vorsta-decode: --record: '" << options.record_path << "' is " << clash->Of("the archive")
          << "; choose another file\n";
      return 1;
    }
  }
  std::optional<KissLogRecorder> recorder;
  if (!options.record_path.empty()) {
    recorder.emplace(options.record_path);
    if (!recorder->IsOpen()) {
      err << "vorsta-decode: " << recorder->Error() << '\n';
      return 1;
    }
  }

  const std::string endpoint = HostPortText(*options.kiss_tcp);
  auto store = std::make_unique<RecordStore>();
  LiveReport report(*store, ValueTextStyle{decimal_separator}, out, err);
  LiveDecoder decoder(*store, recorder ? &*recorder : nullptr, &report, std::move(clock), endpoint);
  KissTcpClientOptions client_options;
  client_options.endpoint = *options.kiss_tcp;
  client_options.retry = options.retry;
  KissTcpClient client(client_options, decoder, &report);

  std::optional<ArchiveKeeping> archive;
  if (options.archive) archive.emplace(*options.archive, options.station, err, true);
  BeaconSink::BeaconTap tap = archive ? archive->Tap() : BeaconSink::BeaconTap{};
  if (sharing) tap = sharing->Tap(std::move(tap));
  if (tap) decoder.SetBeaconTap(std::move(tap));
  bool ok = !archive || archive->Open();

  client.Start();
  while (client.State() != LiveState::kEnded && stop_requested == 0) {
    client.WaitAndPoll(kWaitStep);
    // A keep that fails leaves its beacons waiting for the next one: only the end decides.
    if (archive) archive->KeepEverySecond(endpoint);
    if (sharing) sharing->Queue();
  }
  const bool stopped = client.State() != LiveState::kEnded;
  client.Stop();
  if (stopped) err << "stopped\n";

  if (!client.EverConnected() && !stopped) {
    // The reason has been given as the attempt failed; there is no session to write.
    return 1;
  }

  FileReadSummary summary = decoder.Summary();
  summary.bytes = decoder.BytesReceived();
  const int records = store->RecordCount();
  err << endpoint << " (KISS TCP): " << KissCountsText(summary) << '\n';
  err << std::to_string(records) << (records == 1 ? " record" : " records") << " decoded\n";

  if (archive) ok = archive->KeepTheRest(endpoint) && ok;
  if (recorder) {
    const int64_t written = recorder->BytesWritten();
    if (recorder->Close()) {
      err << options.record_path << ": " << std::to_string(written) << (written == 1 ? " byte" : " bytes")
          << " recorded\n";
    } else {
      err << "vorsta-decode: the log is incomplete: " << recorder->Error() << '\n';
      ok = false;
    }
  }
  const std::string log_name = options.record_path.empty() ? std::string(kLiveBaseName) : options.record_path;
  ok = WriteRequestedExports(options, *store, decimal_separator, log_name, "session", err, err) && ok;
  const LimitsCheck limits = CheckLimits(options, *store, decimal_separator, err, err);
  // Last, as it may wait for the servers: the session's files are written by then.
  // A signal during the wait ends it; after a session ended by a signal, a second one ends the program.
  const bool signalled = stop_requested != 0;
  if (sharing) {
    ok = sharing->Finish(kLiveShareDrainTime, [&] { return !signalled && stop_requested != 0; }) && ok;
  }
  return ExitStatus(ok, limits);
}

}  // namespace vorsta
