// The window's telemetry archive: where it is and whether loads and live sessions are kept in it (both
// remembered), the Archive menu's commands ("Passes...", "Keep in archive", "Archive location..."), and
// every use of the archive: keeping, passes and trend queries. Each runs on the archive's own thread and
// answers on this one, so that a server that does not answer never holds up the window: connections and
// statements have timeouts, what waits is shown, and the beacons of loads and live sessions wait in the
// spool on disk (see archive_spool.h) until the server answers again, or until the next start: closing
// the window while they wait asks first.
#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "decode/beacon_sink.h"
#include "ui/archive_choosers.h"
#include "ui/archive_worker.h"
#include "ui/keeping_queue.h"

class QSettings;
class QThread;
class QWidget;

namespace vorsta {

class PassBrowser;

class ArchiveController : public QObject {
  Q_OBJECT

 public:
  // Beacons of one load or live session that wait in memory for the archive, at most.
  static constexpr size_t kWaitingCapacity = 20000;
  // A server gets this long to connect, and a statement this long to run.
  static constexpr int kConnectTimeoutSeconds = 5;
  static constexpr int kStatementTimeoutMs = 60000;

  explicit ArchiveController(QWidget* dialog_parent);
  ~ArchiveController() override;

  QAction* PassesAction() const { return passes_action_; }      // MnuArchivePasses
  QAction* KeepAction() const { return keep_action_; }          // MnuKeepInArchive, checkable
  QAction* LocationAction() const { return location_action_; }  // MnuArchiveLocation
  QAction* StationAction() const { return station_action_; }    // MnuArchiveStation

  // The settings ("Keep in archive", the location) read from and written to this INI file instead of the
  // user's settings; read at once.
  void UseSettingsFile(const QString& path);
  // The window's settings: the user's, or the file UseSettingsFile named.
  std::unique_ptr<QSettings> Settings() const;
  void SetLocationChooser(ArchiveLocationChooser chooser) { location_chooser_ = std::move(chooser); }
  void SetStationChooser(StationChooser chooser) { station_chooser_ = std::move(chooser); }
  void SetQuitConfirmer(QuitConfirmer confirmer) { quit_confirmer_ = std::move(confirmer); }
  // The spool of beacons waiting for the archive in this folder instead of the user's.
  void UseSpoolFolder(const QString& folder);
  // The spool folder as messages show it (~ for the home folder).
  QString SpoolText() const;
  // Asked before a command that must not run beside a load: true when it must not, having said why.
  void SetRefusal(std::function<bool()> refuse) { refuse_ = std::move(refuse); }

  bool KeepsInArchive() const { return keep_; }
  void SetKeepInArchive(bool keep);
  // Nothing is kept in this run, whatever the setting says, which stays as it is: a picture of the
  // window made from the command line keeps nothing.
  void KeepNothingInThisRun();
  // The archive in use: the location setting, else the default location.
  QString Location() const;
  // The location as messages show it, never with a password.
  QString LocationText() const;
  // The call sign of the user's station as the settings file holds it ([station] call=, which
  // vorsta-archive station sets); empty when none is set. Asked for once a run, when a beacon is first
  // to be kept without one: the load goes on meanwhile, its beacons wait for the answer, and they are
  // kept under it, else "unknown".
  const QString& Station() const { return station_; }
  // "Station...": asks for the call sign, the one set filled in, and keeps the answer as the setting.
  void ChooseStation();
  // "Archive location...": the location chosen is opened at once, so that one that is no archive of ours
  // is told at once.
  void ChooseLocation();
  // "Passes...": the pass browser, its list read again; the pass the user opens comes as PassChosen.
  void ChoosePass();
  // The pass browser; null until "Passes..." first showed it.
  PassBrowser* Browser() const;
  // Opens the pass (PassChosen), unless a command must not run now.
  void OpenPass(const Pass& pass);
  // Whether a command that changes the display or the archive must not run now, having said why.
  bool Refuses() const { return refuse_ && refuse_(); }

  enum class Keeping { kLoad, kLiveSession };
  // A queue for the beacons of a load (EndTransaction after each log) or a live session (a transaction
  // a second); null when keeping is off. `ended` hears, on this thread, what was kept, once FinishKeeping
  // was called and every beacon was kept or given up; an empty text when there is nothing to say.
  std::shared_ptr<KeepingQueue> StartKeeping(Keeping kind, std::function<void(const QString&)> ended);
  // No more beacons: what waits is kept, then `ended` is told. A cancelled load drops its unread log.
  void FinishKeeping(const std::shared_ptr<KeepingQueue>& queue, bool cancelled = false);
  // The tap of a live session that starts now (empty when keeping is off); what the session kept is said
  // by Kept once EndLiveSession was called and all of it was kept or given up.
  BeaconSink::BeaconTap StartLiveSession();
  void EndLiveSession();

  // Queries. Each answer comes on this thread, unless `context` is gone by then; error names the
  // location. A file location without an archive yet answers as an empty archive.
  struct PassRecords {
    QString error;
    std::vector<TelemetryRecord> records;
  };
  void ReadPass(const Pass& pass, QObject* context, std::function<void(PassRecords)> done);
  struct Span {
    QString error;
    std::optional<int64_t> first;  // the first and last beacon time; none in an empty archive
    std::optional<int64_t> last;
  };
  void ReadSpan(QObject* context, std::function<void(Span)> done);
  struct TrendAnswer {
    QString error;
    std::vector<TrendBucket> buckets;
  };
  void ReadTrend(int channel, const TimeRange& range, int buckets, QObject* context,
                 std::function<void(TrendAnswer)> done);
  // The beacons of a range around a time: the stations that received them, and the time of the one
  // nearest to `near`.
  struct BeaconsAt {
    std::vector<std::string> stations;
    std::optional<int64_t> nearest;
  };
  void ReadBeaconsAt(const TimeRange& range, int64_t near, QObject* context,
                     std::function<void(BeaconsAt)> done);
  // The passes with a beacon in the range; none when the archive cannot say.
  void ReadPasses(const TimeRange& range, QObject* context, std::function<void(std::vector<Pass>)> done);
  // Every pass, in time order, or why the archive cannot say; none and no error when there is no
  // archive at the location yet.
  struct PassList {
    QString error;
    std::vector<Pass> passes;
  };
  void ReadAllPasses(QObject* context, std::function<void(PassList)> done);
  // The sources (as kept) that gave beacons of the pass, sorted.
  struct PassSources {
    QString error;
    std::vector<std::string> sources;
  };
  void ReadPassSources(const Pass& pass, QObject* context, std::function<void(PassSources)> done);
  // Forgets receptions (dry_run: only counts them) in one transaction on the archive's thread; the error
  // names the location. Views of the archive are told when something was forgotten.
  struct Forgetting {
    QString error;
    ForgetResult counts;
  };
  void Forget(const ForgetWhat& what, bool dry_run, QObject* context, std::function<void(Forgetting)> done);

  // The beacons spooled by earlier sessions of the window are kept, when keeping is on; once all are,
  // the status line says "N beacons kept from the spool of an earlier session".
  void KeepSpool();
  // Beacons that wait for the archive, in memory and in the spool.
  int64_t Waiting() const;
  // Whether the window may close now: when beacons wait for a server that does not take them, the user
  // is asked, told how many wait and where they are kept.
  bool ConfirmQuit();

  // Nothing is asked of the archive or waits for it.
  bool IsIdle() const { return queries_ == 0 && jobs_.empty() && !worker_busy_; }

 signals:
  // For the status line.
  void Message(const QString& text);
  // The archive's state when it must be said (a server not answering, beacons dropped or not kept);
  // empty when all is well.
  void StateChanged(const QString& text);
  // What a live session kept, to be added to the status line.
  void Kept(const QString& text);
  // Beacons were kept, or the location changed: views of the archive read it again.
  void ArchiveChanged();
  void PassChosen(const Pass& pass);
  void StationChanged();

 private:
  struct Link;
  struct Job {
    std::shared_ptr<KeepingQueue> queue;  // null for the spool of earlier sessions
    Keeping kind = Keeping::kLoad;
    std::function<void(const QString&)> ended;
    bool finishing = false;  // FinishKeeping was called
    bool done = false;       // the archive's thread has done with it
    KeepSummary kept;
    bool kept_any = false;
    QString error;
    int64_t spooled = 0;  // its beacons in the spool
    int64_t spool_dropped = 0;
    QString spool_error;
  };

  std::string SettingsPath() const;
  // `then` gets the station the receptions of a new load or live session carry: at once, or once the
  // user has answered when none is set yet and it was not asked in this run.
  void WithStationToKeep(std::function<void(const std::string&)> then);
  void AskStation();
  void OnStationAnswer(const std::optional<QString>& answer);
  void ReadSettings();
  // Runs `work` on the archive's thread; `done` gets its answer here.
  template <typename Answer>
  void Ask(QObject* context, std::function<Answer(ArchiveWorker&)> work, std::function<void(Answer)> done);
  // Runs `work` on the archive's thread, the window told when it takes long.
  void OnArchiveThread(std::function<void(ArchiveWorker&)> work);
  void PostLocation();
  // Commits what is ready on the archive's thread.
  void KeepReady();
  void OnKeepStep(const ArchiveWorker::KeepStep& step);
  void EndJobIfDone(int id);
  QString JobText(const Job& job) const;
  void OnBusy(bool busy);
  void UpdateState();
  void EndLiveTransaction();

  QAction* passes_action_ = nullptr;
  QAction* keep_action_ = nullptr;
  QAction* location_action_ = nullptr;
  QAction* station_action_ = nullptr;
  ArchiveLocationChooser location_chooser_;
  StationChooser station_chooser_;
  QuitConfirmer quit_confirmer_;
  QString spool_folder_;
  QWidget* dialog_parent_ = nullptr;
  QPointer<PassBrowser> browser_;
  std::function<bool()> refuse_;
  QString settings_file_;  // empty: the user's settings
  bool keep_ = true;
  QString location_;  // empty: the default location
  QString station_;
  bool station_asked_ = false;   // in this run
  bool asking_station_ = false;  // the question is open
  std::vector<std::function<void(const std::string&)>> waiting_for_station_;
  bool is_server_ = false;

  QThread* thread_ = nullptr;
  QObject* thread_context_ = nullptr;  // lives on thread_: what runs there is posted to it
  ArchiveWorker* worker_ = nullptr;    // used on thread_ only
  std::shared_ptr<Link> link_;         // how thread_ reaches this object while it lives
  bool retry_due_ = false;             // a retry of the server is planned
  std::chrono::milliseconds retry_delay_{0};

  int queries_ = 0;
  int next_job_ = 1;
  std::map<int, Job> jobs_;
  std::shared_ptr<KeepingQueue> live_queue_;  // of the running live session
  QTimer live_timer_;                         // a live session's transaction a second
  QTimer busy_timer_;                         // how long the archive may take before it is said not to answer
  bool not_answering_ = false;
  bool worker_busy_ = false;  // until the worker's "done" arrives, the state line may still change
  QString retry_reason_;      // why the last transaction of a server failed; empty once one succeeds
  QString refused_;           // why the server refuses for good; empty while it does not
};

}  // namespace vorsta
