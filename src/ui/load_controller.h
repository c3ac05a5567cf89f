// What the window has loaded and the commands that load it: "Open Kiss File", "Open Serverlog", logs
// dropped or named on the command line (all known by their content: a log of the other kind is read as
// what it is, a file that is no log is refused and the records shown stay), "Open Continuum File", "Clear RF
// data", a pass of the archive, and a live session's log. Logs are read and decoded, and continuum files
// merged, on a thread of their own; the records arrive here in batches and become the session's records at
// the end of each log. A load can be cancelled (Escape, or the Cancel button beside the progress bar) and
// then leaves the records shown before it. One load at a time: another one is refused with a message while a
// load or a live session runs.
#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "decode/log_load.h"
#include "decode/session.h"
#include "ingest/continuum_store.h"
#include "ui/file_chooser.h"
#include "ui/input_files.h"
#include "ui/keeping_queue.h"
#include "ui/output_folder.h"

class QThread;
class QWidget;

namespace vorsta {

class ArchiveController;

class LoadController : public QObject {
  Q_OBJECT

 public:
  // The session must outlive this; archive (may be null) keeps the loads when it is asked to.
  LoadController(Session& session, ArchiveController* archive, QWidget* dialog_parent);
  ~LoadController() override;

  QAction* OpenKissFileAction() const { return open_kiss_file_; }            // MenuFileOpen, Ctrl+O
  QAction* OpenServerLogAction() const { return open_server_log_; }          // MnuOpenServerLog
  QAction* OpenContinuumFileAction() const { return open_continuum_file_; }  // MnuOpenContFile
  QAction* ClearRfDataAction() const { return clear_rf_data_; }              // MnuClearRfData
  QAction* CancelAction() const { return cancel_; }                          // Escape, while a load runs

  void SetFileChooser(FileChooser chooser) { file_chooser_ = std::move(chooser); }
  // Where cont.csv goes; the documents folder by default.
  void SetOutputFolder(QString folder) { output_folder_ = std::move(folder); }
  // Whether a live session holds the records (no load may start then).
  void SetLiveSessionCheck(std::function<bool()> running) { live_running_ = std::move(running); }

  void OpenKissFile();
  void OpenServerLog();
  // Merges a chosen continuum file into the continuum store and writes cont.csv.
  void OpenContinuumFile();
  // Empties the continuum store.
  void ClearRfData();
  // Files named on the command line or dropped: KISS logs (in name order) and server logs in one load,
  // continuum files merged after it; any other file is refused with a status text, the records stay.
  void OpenLogs(const QStringList& paths);
  // A pass of the archive as a load, its exports named pass_YYYYMMDD_hhmm.
  void OpenPass(const Pass& pass);
  // A live session became the load: the exports are named after its log.
  void TakeLiveSession(const std::string& log_path);
  void Cancel();

  bool IsRunning() const { return running_; }
  // What went wrong in the last load (a file refused, not read in full, a pass not read); empty when
  // it went well.
  const QString& LastProblem() const { return last_problem_; }
  // True, having said why, while a load or a live session runs.
  bool RefuseWhileBusy();

  // The last beacon log opened (or recorded by a live session, or the pass opened): the exports and the
  // picture are named after it. A continuum file never becomes it.
  const std::string& CurrentLogPath() const { return current_log_path_; }
  const std::vector<std::string>& KissLogPaths() const { return kiss_log_paths_; }      // in name order
  const std::vector<std::string>& ServerLogPaths() const { return server_log_paths_; }  // as chosen

 signals:
  void Status(const QString& text);
  void AppendStatus(const QString& text);
  // How far the load is, once it has taken a while; total 0: not known.
  void ProgressChanged(int64_t done, int64_t total);
  void ProgressEnded();
  // A KISS log starts: the housekeeping values on display wait for its records.
  void KissLogStarted();
  // The first server log of a load starts: the channel rows start afresh.
  void ServerLogsChosen();
  // The session's records are those of the load now (after each log, a pass).
  void RecordsReplaced();
  // A cancelled load: the records of before are back (changed) or were never replaced.
  void Cancelled(bool records_changed);
  void CurrentLogChanged();
  // The records on display are now those of this pass of the archive (until CurrentLogChanged).
  void PassOpened(const Pass& pass);
  // The continuum store changed: merged (shown) or cleared.
  void ContinuumChanged(bool show);
  void Finished();

 private:
  struct Request;
  struct ThreadEnd;
  class ThreadSide;

  // A load begins: what a cancel gives back is noted, the progress bar waits for its delay.
  void Begin();
  // Reads and merges on a thread of its own; logs are kept in the archive when it is asked to.
  void StartThread(Request request);
  void End();
  void OnRecognised(const InputFiles& inputs);
  void OnFileStarted(const LogFile& file);
  void OnProgress(int64_t done, int64_t total);
  void OnRecords(const std::vector<TelemetryRecord>& batch);
  void OnFileFinished(const FileReadSummary& summary);
  void OnLogsRead(const LoadSummary& summary);
  void OnThreadEnd(const ThreadEnd& end);

  Session& session_;
  ArchiveController* archive_;
  FileChooser file_chooser_;
  QString output_folder_ = DefaultOutputFolder();
  std::function<bool()> live_running_;
  QAction* open_kiss_file_ = nullptr;
  QAction* open_server_log_ = nullptr;
  QAction* open_continuum_file_ = nullptr;
  QAction* clear_rf_data_ = nullptr;
  QAction* cancel_ = nullptr;

  std::string current_log_path_;
  QString last_problem_;
  // The kind of log the command that started the load opens; a log of the other kind is said.
  std::optional<LogKind> command_kind_;
  bool server_rows_started_ = false;           // the channel rows were set afresh for this load's server logs
  std::vector<std::string> kiss_log_paths_;    // List2, sorted
  std::vector<std::string> server_log_paths_;  // List3, in the order chosen

  // The running load.
  bool running_ = false;
  int load_ = 0;  // which load; what comes from an earlier one is ignored
  QThread* thread_ = nullptr;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::shared_ptr<KeepingQueue> keeping_;
  bool cancelled_ = false;
  int logs_finished_ = 0;
  std::shared_ptr<bool> say_kept_;  // whether the archive's answer is worth the status line
  // The records of the load until its first log is read; from then on the records shown before it.
  RecordStore other_records_;
  bool published_ = false;
  // What a cancel gives back.
  std::string log_path_before_;
  std::vector<std::string> kiss_paths_before_;
  std::vector<std::string> server_paths_before_;
  QTimer progress_delay_;
  bool progress_shown_ = false;
  int64_t progress_done_ = 0;
  int64_t progress_total_ = 0;
};

}  // namespace vorsta
