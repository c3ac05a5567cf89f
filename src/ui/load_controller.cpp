#include "ui/load_controller.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <utility>

#include "archive/utc_time.h"
#include "export/continuum_csv.h"
#include "export/export_status.h"
#include "export/value_text.h"
#include "ui/archive_choosers.h"
#include "ui/archive_controller.h"
#include "ui/local_path.h"

namespace vorsta {

namespace {

const char kKissFilter[] =
    QT_TRANSLATE_NOOP("vorsta::LoadController", "Log Files (*.kss);;Text Files (*.txt);;All Files (*)");
const char kServerLogFilter[] = QT_TRANSLATE_NOOP(
    "vorsta::LoadController", "Server logs (*.log);;Log Files (*71146*.log);;All Files (*)");
const char kContinuumFilter[] =
    QT_TRANSLATE_NOOP("vorsta::LoadController", "CSV Files (*.csv);;All Files (*)");

// The progress bar appears only for loads long enough to be waited for.
constexpr int kProgressDelayMs = 500;
// How often a load's thread says how far it is.
constexpr qint64 kProgressIntervalMs = 40;

QString DisplayPath(const std::string& path) { return QDir::toNativeSeparators(FromLocal(path)); }

// What went wrong in a load, for the status line; empty when every file was read in full.
QString LoadProblemText(const LoadSummary& summary) {
  for (const FileReadSummary& file : summary.files) {
    if (file.error.empty()) continue;
    // A refusal names the file itself.
    if (file.error.compare(0, file.path.size(), file.path) == 0)
      return DisplayPath(file.path) + FromLocal(file.error.substr(file.path.size()));
    return DisplayPath(file.path) + QStringLiteral(": ") + FromLocal(file.error);
  }
  if (summary.records_dropped > 0) {
    return LoadController::tr("%1 beacons were dropped: the window holds at most %2 records")
        .arg(QString::fromStdString(FormatWhole(static_cast<double>(summary.records_dropped))),
             QString::fromStdString(FormatWhole(RecordStore::kCapacity)));
  }
  return {};
}

// What a merge that was read in full reports besides cont.csv: lines the store could not take.
QString SkippedLinesText(const ContinuumMergeSummary& summary) {
  const int64_t skipped = summary.LinesSkipped();
  if (skipped == 0) return {};
  return (skipped == 1 ? LoadController::tr("; %1 line without a level skipped, the first at line %2")
                       : LoadController::tr("; %1 lines without a level skipped, the first at line %2"))
      .arg(QString::fromStdString(FormatWhole(static_cast<double>(skipped))),
           QString::fromStdString(FormatWhole(static_cast<double>(summary.first_skipped_line))));
}

// "pass_YYYYMMDD_hhmm" of the pass's UTC start, in the output folder: the exports of an opened pass are
// named after it.
std::string PassLogPath(const Pass& pass, const QString& output_folder) {
  const std::string iso = IsoUtcText(pass.start);  // YYYY-MM-DDThh:mm:ssZ
  const std::string name = iso.size() >= 16
                               ? "pass_" + iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "_" +
                                     iso.substr(11, 2) + iso.substr(14, 2)
                               : std::string("pass");
  return LocalPath(QDir(output_folder).filePath(QString::fromStdString(name)));
}

}  // namespace

// What a load's thread is given.
struct LoadController::Request {
  QStringList to_recognise;  // files dropped or named, known by their content first
  std::vector<LogFile> logs;
  QStringList continuum_files;
};

// What a load's thread ends with.
struct LoadController::ThreadEnd {
  std::shared_ptr<ContinuumStore> continuum;  // the merged store; null when nothing was merged
  QString refusal;
};

// The side of a load that runs on its thread: it reads and decodes the logs, handing on the records in
// batches, the state of each file and every beacon to keep, then merges the continuum files into a copy
// of the store. Everything it says reaches the controller as a call posted to the controller's thread.
class LoadController::ThreadSide : public ReadObserver {
 public:
  ThreadSide(LoadController* controller, std::shared_ptr<std::atomic<bool>> stop,
             std::shared_ptr<KeepingQueue> keeping)
      : controller_(controller),
        load_(controller->load_),
        stop_(std::move(stop)),
        keeping_(std::move(keeping)) {
    since_progress_.start();
  }

  void Run(Request request, const ContinuumStore& continuum, const QString& output_folder);

  void OnFileStarted(const LogFile& file) override {
    Post([file](LoadController& c) { c.OnFileStarted(file); });
  }
  void OnProgress(int64_t done, int64_t total) override {
    if (since_progress_.elapsed() < kProgressIntervalMs) return;
    since_progress_.restart();
    Post([done, total](LoadController& c) { c.OnProgress(done, total); });
  }
  void OnFileFinished(const FileReadSummary& summary) override {
    // Each log in a transaction of its own once it has been read; a log cut short by a cancel not at all.
    if (keeping_ != nullptr && !summary.stopped && !stop_->load()) keeping_->EndTransaction();
    Post([summary](LoadController& c) { c.OnFileFinished(summary); });
  }
  bool StopRequested() const override { return stop_->load(); }

 private:
  // Calls posted to a controller that is gone are dropped with it; one of an earlier load is ignored.
  void Post(std::function<void(LoadController&)> call) {
    LoadController* controller = controller_;
    QMetaObject::invokeMethod(
        controller,
        [controller, load = load_, call = std::move(call)] {
          if (controller->load_ == load) call(*controller);
        },
        Qt::QueuedConnection);
  }

  LoadController* controller_;
  int load_;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::shared_ptr<KeepingQueue> keeping_;
  QElapsedTimer since_progress_;
};

void LoadController::ThreadSide::Run(Request request, const ContinuumStore& continuum,
                                     const QString& output_folder) {
  ThreadEnd end;
  if (!request.to_recognise.isEmpty()) {
    InputFiles inputs = SortInputFiles(request.to_recognise);
    for (const std::string& path : inputs.kiss_logs) request.logs.push_back({path, LogKind::kKiss});
    for (const std::string& path : inputs.server_logs) request.logs.push_back({path, LogKind::kServerLog});
    request.continuum_files = inputs.continuum_files;
    end.refusal = inputs.refusal;
    Post([inputs](LoadController& c) { c.OnRecognised(inputs); });
  }
  if (!request.logs.empty()) {
    RecordStore store;
    RecordBatcher batcher(
        store,
        [this](std::vector<TelemetryRecord> batch) {
          auto shared = std::make_shared<const std::vector<TelemetryRecord>>(std::move(batch));
          Post([shared](LoadController& c) { c.OnRecords(*shared); });
        },
        this);
    BeaconSink::BeaconTap tap;
    if (keeping_ != nullptr) {
      tap = [keeping = keeping_](const ReceivedFrame& frame, const TelemetryRecord& record) {
        keeping->Push(frame, record);
      };
    }
    const LoadSummary summary = LoadLogs(store, request.logs, &batcher, std::move(tap));
    Post([summary](LoadController& c) { c.OnLogsRead(summary); });
  }
  bool merged = false;
  for (const QString& path : request.continuum_files) {
    if (stop_->load()) break;
    const QString shown = QDir::toNativeSeparators(path);
    Post([shown](LoadController& c) { emit c.Status(shown); });
    if (end.continuum == nullptr) end.continuum = std::make_shared<ContinuumStore>(continuum.Clone());
    const ContinuumMergeSummary summary = MergeContinuumFile(LocalPath(path), *end.continuum);
    QString status;
    if (!summary.error.empty()) {
      status = FromLocal(summary.error);
    } else {
      merged = true;
      const QString folder = OutputFolderForWriting(output_folder);
      const WriteResult written = WriteContinuumCsv(
          *end.continuum, LocalPath(QDir(folder).filePath(QString::fromLatin1(kContinuumCsvName))));
      status = FromLocal(WrittenFilesText({written}));
      if (written.ok) status += SkippedLinesText(summary);
    }
    Post([status](LoadController& c) { emit c.Status(status); });
  }
  if (!merged) end.continuum.reset();
  Post([end](LoadController& c) { c.OnThreadEnd(end); });
}

// ---- The controller ----

namespace {

QAction* Action(QObject* owner, const char* name, const QString& caption, QKeySequence keys = {}) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(keys);
  return action;
}

}  // namespace

LoadController::LoadController(Session& session, ArchiveController* archive, QWidget* dialog_parent)
    : QObject(dialog_parent),
      session_(session),
      archive_(archive),
      file_chooser_(FileDialogChooser(dialog_parent, [this] { return FromLocal(current_log_path_); })) {
  open_kiss_file_ = Action(this, "MenuFileOpen", tr("Open &Kiss File"), QKeySequence::Open);
  open_server_log_ =
      Action(this, "MnuOpenServerLog", tr("Open &Serverlog"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  open_continuum_file_ = Action(this, "MnuOpenContFile", tr("Open &Continuum File"));
  clear_rf_data_ = Action(this, "MnuClearRfData", tr("Clear &RF data"));
  cancel_ = Action(this, "CancelLoad", tr("Cancel the load"), QKeySequence(Qt::Key_Escape));
  cancel_->setEnabled(false);
  connect(open_kiss_file_, &QAction::triggered, this, &LoadController::OpenKissFile);
  connect(open_server_log_, &QAction::triggered, this, &LoadController::OpenServerLog);
  connect(open_continuum_file_, &QAction::triggered, this, &LoadController::OpenContinuumFile);
  connect(clear_rf_data_, &QAction::triggered, this, &LoadController::ClearRfData);
  connect(cancel_, &QAction::triggered, this, &LoadController::Cancel);

  progress_delay_.setSingleShot(true);
  progress_delay_.setInterval(kProgressDelayMs);
  connect(&progress_delay_, &QTimer::timeout, this, [this] {
    progress_shown_ = true;
    emit ProgressChanged(progress_done_, progress_total_);
  });
}

LoadController::~LoadController() {
  if (thread_ == nullptr) return;
  stop_->store(true);
  if (keeping_ != nullptr) keeping_->Cancel();
  thread_->wait();
  delete thread_;
}

bool LoadController::RefuseWhileBusy() {
  if (running_) {
    emit Status(tr("Logs are still being read: try again when the load has ended"));
    return true;
  }
  if (live_running_ && live_running_()) {
    emit Status(tr("A TNC session is running: choose File, Disconnect first"));
    return true;
  }
  return false;
}

void LoadController::Begin() {
  running_ = true;
  ++load_;
  last_problem_.clear();
  command_kind_.reset();
  server_rows_started_ = false;
  cancelled_ = false;
  published_ = false;
  logs_finished_ = 0;
  stop_ = std::make_shared<std::atomic<bool>>(false);
  log_path_before_ = current_log_path_;
  kiss_paths_before_ = kiss_log_paths_;
  server_paths_before_ = server_log_paths_;
  progress_done_ = 0;
  progress_total_ = 0;
  progress_shown_ = false;
  progress_delay_.start();
  cancel_->setEnabled(true);
}

void LoadController::End() {
  running_ = false;
  progress_delay_.stop();
  if (progress_shown_) emit ProgressEnded();
  progress_shown_ = false;
  cancel_->setEnabled(false);
  emit Finished();
}

void LoadController::StartThread(Request request) {
  other_records_.Reset();
  const bool has_logs = !request.logs.empty() || !request.to_recognise.isEmpty();
  if (has_logs && archive_ != nullptr) {
    say_kept_ = std::make_shared<bool>(false);
    keeping_ = archive_->StartKeeping(ArchiveController::Keeping::kLoad,
                                      [this, say = say_kept_](const QString& text) {
                                        if (*say && !text.isEmpty()) emit AppendStatus(text);
                                      });
  }
  auto side = std::make_shared<ThreadSide>(this, stop_, keeping_);
  const ContinuumStore* continuum = &session_.continuum;
  thread_ =
      QThread::create([side, continuum, folder = output_folder_, request = std::move(request)]() mutable {
        side->Run(std::move(request), *continuum, folder);
      });
  thread_->setObjectName(QStringLiteral("load"));
  thread_->start();
}

// ---- Commands ----

void LoadController::OpenKissFile() {
  if (RefuseWhileBusy()) return;
  const QStringList chosen = file_chooser_(tr("Open Kiss File"), tr(kKissFilter));
  if (chosen.isEmpty()) return;
  std::vector<std::string> paths;
  for (const QString& path : chosen) paths.push_back(LocalPath(path));
  SortKissPaths(paths);
  Request request;
  for (const std::string& path : paths) request.logs.push_back({path, LogKind::kKiss, true});
  Begin();
  command_kind_ = LogKind::kKiss;
  kiss_log_paths_ = std::move(paths);
  StartThread(std::move(request));
}

void LoadController::OpenServerLog() {
  if (RefuseWhileBusy()) return;
  const QStringList chosen = file_chooser_(tr("Open Serverlog"), tr(kServerLogFilter));
  if (chosen.isEmpty()) return;
  Request request;
  std::vector<std::string> paths;
  for (const QString& path : chosen) {
    paths.push_back(LocalPath(path));
    request.logs.push_back({paths.back(), LogKind::kServerLog, true});
  }
  Begin();
  command_kind_ = LogKind::kServerLog;
  server_log_paths_ = std::move(paths);
  StartThread(std::move(request));
}

void LoadController::OpenLogs(const QStringList& paths) {
  if (paths.isEmpty() || RefuseWhileBusy()) return;
  Request request;
  request.to_recognise = paths;
  Begin();
  StartThread(std::move(request));
}

void LoadController::OpenContinuumFile() {
  if (RefuseWhileBusy()) return;
  const QStringList chosen = file_chooser_(tr("Open Continuum File"), tr(kContinuumFilter));
  // One continuum file at a time, as the command names it; cancelled, nothing changes.
  if (chosen.isEmpty()) return;
  Request request;
  request.continuum_files = {chosen.front()};
  Begin();
  StartThread(std::move(request));
}

void LoadController::ClearRfData() {
  // A merge reads the store on its thread until it ends.
  if (running_) {
    RefuseWhileBusy();
    return;
  }
  session_.continuum.Clear();
  emit ContinuumChanged(false);
  emit Status(tr("RF data cleared"));
}

void LoadController::OpenPass(const Pass& pass) {
  if (archive_ == nullptr || RefuseWhileBusy()) return;
  Begin();
  const int load = load_;
  archive_->ReadPass(pass, this, [this, load, pass](ArchiveController::PassRecords read) {
    if (load != load_) return;
    End();
    if (!read.error.isEmpty()) {
      last_problem_ = read.error;
      emit Status(read.error);
      return;
    }
    session_.store.Reset();
    for (const TelemetryRecord& record : read.records) {
      TelemetryRecord* slot = session_.store.Append();
      if (slot == nullptr) break;
      *slot = record;
    }
    current_log_path_ = PassLogPath(pass, output_folder_);
    kiss_log_paths_.clear();
    server_log_paths_.clear();
    emit CurrentLogChanged();
    emit RecordsReplaced();
    emit PassOpened(pass);
    QString status = tr("pass ") + PassText(pass);
    if (read.records.size() > static_cast<size_t>(RecordStore::kCapacity))
      status += tr("; the window holds the first %1 records").arg(RecordStore::kCapacity);
    emit Status(status);
  });
}

void LoadController::TakeLiveSession(const std::string& log_path) {
  current_log_path_ = log_path;
  emit CurrentLogChanged();
}

void LoadController::Cancel() {
  if (!running_ || cancelled_) return;
  if (thread_ == nullptr) {
    // A pass being read: its answer is ignored when it comes.
    ++load_;
    End();
    emit Status(tr("load cancelled - the records shown before it stay"));
    return;
  }
  cancelled_ = true;
  stop_->store(true);
  if (keeping_ != nullptr) {
    // The logs read whole before the cancel are still kept, and said.
    *say_kept_ = logs_finished_ > 0;
    archive_->FinishKeeping(keeping_, true);
    keeping_.reset();
  }
}

// ---- What the load's thread says ----

void LoadController::OnRecognised(const InputFiles& inputs) {
  if (!inputs.kiss_logs.empty()) kiss_log_paths_ = inputs.kiss_logs;
  if (!inputs.server_logs.empty()) server_log_paths_ = inputs.server_logs;
}

void LoadController::OnFileStarted(const LogFile& file) {
  // A file of unknown kind is one refused unread: what is on display stays, the end of the load says why.
  if (cancelled_ || file.by_content) return;
  current_log_path_ = file.path;
  emit CurrentLogChanged();
  QString status = DisplayPath(file.path);
  if (command_kind_ && *command_kind_ != file.kind) {
    status = file.kind == LogKind::kKiss ? tr("%1 is a KISS log: read as one").arg(status)
                                         : tr("%1 is a server log: read as one").arg(status);
  }
  emit Status(status);
  if (file.kind == LogKind::kKiss) {
    emit KissLogStarted();
  } else if (!server_rows_started_) {
    server_rows_started_ = true;
    emit ServerLogsChosen();
  }
}

void LoadController::OnProgress(int64_t done, int64_t total) {
  progress_done_ = done;
  progress_total_ = total;
  if (progress_shown_ && !cancelled_) emit ProgressChanged(done, total);
}

void LoadController::OnRecords(const std::vector<TelemetryRecord>& batch) {
  if (cancelled_) return;
  RecordStore& records = published_ ? session_.store : other_records_;
  for (const TelemetryRecord& record : batch) {
    TelemetryRecord* slot = records.Append();
    if (slot == nullptr) break;
    *slot = record;
  }
}

void LoadController::OnFileFinished(const FileReadSummary& summary) {
  // A file not read as a log (refused, or not opened) replaces nothing.
  if (cancelled_ || summary.stopped || !summary.opened) return;
  ++logs_finished_;
  // The records of the load are shown from its first log's end; those shown before wait for a cancel.
  if (!published_) {
    std::swap(session_.store, other_records_);
    published_ = true;
  }
  emit RecordsReplaced();
}

void LoadController::OnLogsRead(const LoadSummary& summary) {
  if (cancelled_) return;
  const QString problem = LoadProblemText(summary);
  if (!problem.isEmpty()) {
    last_problem_ = problem;
    emit Status(problem);
  }
  if (keeping_ != nullptr) {
    *say_kept_ = true;
    archive_->FinishKeeping(keeping_);
    keeping_.reset();
  }
}

void LoadController::OnThreadEnd(const ThreadEnd& end) {
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  if (keeping_ != nullptr) {
    // No log was among the files: nothing to keep, nothing to say.
    archive_->FinishKeeping(keeping_, true);
    keeping_.reset();
  }
  if (cancelled_) {
    if (published_) std::swap(session_.store, other_records_);
    current_log_path_ = log_path_before_;
    kiss_log_paths_ = kiss_paths_before_;
    server_log_paths_ = server_paths_before_;
    emit CurrentLogChanged();
    emit Cancelled(published_);
    emit Status(tr("load cancelled - the records shown before it stay"));
  } else {
    if (end.continuum != nullptr) {
      std::swap(session_.continuum, *end.continuum);
      emit ContinuumChanged(true);
    }
    if (!end.refusal.isEmpty()) {
      last_problem_ = end.refusal;
      emit Status(end.refusal);
    }
  }
  other_records_.Reset();
  End();
}

}  // namespace vorsta
