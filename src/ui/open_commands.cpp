#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include "ui/local_path.h"
#include "ui/main_window.h"

namespace vorsta {

namespace {

const char kKissFilter[] = "Log Files (*.kss);;Text Files (*.txt);;All Files (*)";
const char kServerLogFilter[] = "Log Files (*71146*.log);;All Files (*)";
const char kLoadRunningText[] = "Logs are still being read: try again when the load has ended";
const char kLiveSessionRunningText[] = "A TNC session is running: choose File, Disconnect first";

// The progress bar appears only for loads long enough to be waited for.
constexpr qint64 kProgressDelayMs = 500;
// How often a load lets the window repaint and answer.
constexpr qint64 kEventIntervalMs = 40;
constexpr int kProgressSteps = 1000;

QString DisplayPath(const std::string& path) { return QDir::toNativeSeparators(FromLocal(path)); }

// What went wrong in a load, for the status line; empty when every file was read in full.
QString LoadProblemText(const LoadSummary& summary) {
  for (const FileReadSummary& file : summary.files) {
    if (!file.error.empty())
      return DisplayPath(file.path) + QStringLiteral(": ") + QString::fromStdString(file.error);
  }
  if (summary.records_dropped > 0) {
    return QStringLiteral("%1 beacons were dropped: the window holds at most %2 records")
        .arg(QString::fromStdString(FormatWhole(static_cast<double>(summary.records_dropped))),
             QString::fromStdString(FormatWhole(RecordStore::kCapacity)));
  }
  return {};
}

}  // namespace

// Hands each file of a load to the window: its path in the status line, the refresh after it, the
// progress bar once the load takes a while, and the window kept answering in between.
class MainWindow::LoadProgress : public ReadObserver {
 public:
  explicit LoadProgress(MainWindow& window) : window_(window) {
    load_time_.start();
    since_events_.start();
  }

  void OnFileStarted(const LogFile& file) override {
    window_.current_log_path_ = file.path;
    window_.SetStatus(DisplayPath(file.path));
    // The housekeeping boxes showed the previous file's record; they wait for this file's refresh.
    if (file.kind == LogKind::kKiss) window_.ClearValueBoxes(1, 96);
    LetWindowAnswer();
  }

  void OnProgress(int64_t bytes_done, int64_t bytes_total) override {
    if (since_events_.elapsed() < kEventIntervalMs) return;
    if (load_time_.elapsed() >= kProgressDelayMs && bytes_total > 0) {
      QProgressBar& bar = *window_.form_.progress;
      bar.setRange(0, kProgressSteps);
      bar.setValue(static_cast<int>(bytes_done * kProgressSteps / bytes_total));
      bar.show();
    }
    LetWindowAnswer();
  }

  void OnFileFinished(const FileReadSummary& /*summary*/) override {
    window_.RefreshAfterLoad();
    LetWindowAnswer();
  }

 private:
  void LetWindowAnswer() {
    QApplication::processEvents();
    since_events_.restart();
  }

  MainWindow& window_;
  QElapsedTimer load_time_;
  QElapsedTimer since_events_;
};

bool MainWindow::RefuseWhileLoading() {
  if (!loading_) return false;
  SetStatus(QString::fromLatin1(tnc_ != nullptr ? kLiveSessionRunningText : kLoadRunningText));
  return true;
}

void MainWindow::RunLoad(const std::vector<LogFile>& files) {
  loading_ = true;
  LoadProgress progress(*this);
  const LoadSummary summary = LoadLogs(session_.store, files, &progress);
  loading_ = false;
  form_.progress->hide();
  const QString problem = LoadProblemText(summary);
  if (!problem.isEmpty()) SetStatus(problem);
}

void MainWindow::OpenKissFile() {
  if (RefuseWhileLoading()) return;
  const QStringList chosen =
      file_chooser_(QStringLiteral("Open Kiss File"), QString::fromLatin1(kKissFilter));
  if (chosen.isEmpty()) return;
  kiss_log_paths_.clear();
  for (const QString& path : chosen) kiss_log_paths_.push_back(LocalPath(path));
  SortKissPaths(kiss_log_paths_);
  std::vector<LogFile> files;
  for (const std::string& path : kiss_log_paths_) files.push_back({path, LogKind::kKiss});
  RunLoad(files);
}

void MainWindow::OpenServerLog() {
  if (RefuseWhileLoading()) return;
  const QStringList chosen =
      file_chooser_(QStringLiteral("Open Serverlog"), QString::fromLatin1(kServerLogFilter));
  if (chosen.isEmpty()) return;
  server_log_paths_.clear();
  for (const QString& path : chosen) server_log_paths_.push_back(LocalPath(path));
  InitChannelCatalogue();
  ClearValueBoxes(0, kChannelCount - 1);
  std::vector<LogFile> files;
  for (const std::string& path : server_log_paths_) files.push_back({path, LogKind::kServerLog});
  RunLoad(files);
}

void MainWindow::OpenLogs(const QStringList& paths) {
  if (RefuseWhileLoading()) return;
  std::vector<std::string> kiss;
  std::vector<std::string> server_logs;
  QStringList continuum_files;
  for (const QString& path : paths) {
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
      continuum_files.append(path);
      continue;
    }
    const std::string local = LocalPath(path);
    (LogKindOfPath(local) == LogKind::kKiss ? kiss : server_logs).push_back(local);
  }
  if (!kiss.empty() || !server_logs.empty()) LoadLogList(std::move(kiss), std::move(server_logs));
  // After the load, so that the beacon times of the RF chart are those of the logs just read.
  for (const QString& path : continuum_files) MergeContinuumFile(path);
}

void MainWindow::LoadLogList(std::vector<std::string> kiss, std::vector<std::string> server_logs) {
  SortKissPaths(kiss);
  std::vector<LogFile> files;
  for (const std::string& path : kiss) files.push_back({path, LogKind::kKiss});
  for (const std::string& path : server_logs) files.push_back({path, LogKind::kServerLog});
  if (!kiss.empty()) kiss_log_paths_ = std::move(kiss);
  if (!server_logs.empty()) {
    server_log_paths_ = std::move(server_logs);
    InitChannelCatalogue();
    ClearValueBoxes(0, kChannelCount - 1);
  }
  RunLoad(files);
}

}  // namespace vorsta
