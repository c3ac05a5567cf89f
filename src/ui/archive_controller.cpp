/*
 * Stands between the window and an ArchiveWorker that runs on a thread of its own. Every archive
 * task is queued to thread_context_ through OnArchiveThread, so tasks run one at a time on that
 * thread. Answers come back through the shared Link, which queues calls to the controller only
 * while its owner is set. Ask wraps reads and changes: it counts open queries and hands the answer
 * to `done` on the window's thread, as long as the asking object still exists. Keeping works
 * through jobs: StartKeeping gives each load or live session a KeepingQueue, KeepReady steps the
 * worker, OnKeepStep takes its reports and arms retries, EndJobIfDone removes finished jobs, and
 * UpdateState builds the status text from all jobs.
 */
#include "ui/archive_controller.h"

#include <QDir>
#include <QPointer>
#include <QSettings>
#include <QSignalBlocker>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <set>
#include <utility>

#include "archive/archive_keeper.h"
#include "archive/pg_location.h"
#include "ingest/settings_file.h"
#include "ingest/user_station.h"
#include "live/retry_delay.h"
#include "ui/archive_location_trial.h"
#include "ui/local_path.h"
#include "ui/pass_browser.h"

namespace vorsta {

namespace {

const char kKeepSetting[] = "Archive/Keep";
const char kLocationSetting[] = "Archive/Location";

// A live session is kept a transaction a second.
constexpr int kLiveKeepIntervalMs = 1000;
// An archive that has not answered for this long is said not to answer.
constexpr int kNotAnsweringMs = 2000;
// At the end of the program the archive's thread gets this long to keep what waits.
constexpr unsigned long kEndWaitMs = 5000;
// A server that failed a transaction is tried again after 1 s, 2 s, 4 s ... 30 s.
constexpr RetryDelays kRetryDelays{};

// Every time an archive can hold.
constexpr TimeRange kAllTime{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};

// An error of the archive, naming the location once.
QString Located(const QString& shown, const std::string& error) {
  // Example: shown "~/a.db" and error "locked" give "~/a.db: locked". An error that already names
  // the location is used as it stands.
  const QString text = FromLocal(error);
  return text.contains(shown) ? text : shown + QStringLiteral(": ") + text;
}

// The store to read, else null with the error naming the location ("no archive" when none is made yet).
ArchiveStore* StoreToRead(ArchiveWorker& worker, const QString& shown, QString& error) {
  std::string why;
  ArchiveStore* store = worker.ToRead(why);
  // A null store with an empty reason means no archive has been made yet; a non-empty reason is an
  // error.
  if (store == nullptr)
    error = why.empty() ? shown + ArchiveController::tr(": no archive") : Located(shown, why);
  return store;
}

}  // namespace

// How the archive's thread reaches the controller: only while it lives, and never while it is being
// destroyed.
struct ArchiveController::Link {
  // Held over both the owner check and invokeMethod, so the destructor, which takes it to clear
  // owner, cannot clear owner between the check and the post.
  std::mutex mutex;
  ArchiveController* owner = nullptr;

  // Called from the archive thread; the queued lambda runs on the controller's own thread. Calls
  // made after owner is cleared are dropped.
  void Post(std::function<void(ArchiveController&)> call) {
    const std::lock_guard lock(mutex);
    if (owner == nullptr) return;
    ArchiveController* target = owner;
    QMetaObject::invokeMethod(
        target, [target, call = std::move(call)] { call(*target); }, Qt::QueuedConnection);
  }
};

ArchiveController::ArchiveController(QWidget* dialog_parent)
    : QObject(dialog_parent),
      location_chooser_(ArchiveLocationDialogChooser(dialog_parent, kConnectTimeoutSeconds)),
      station_chooser_(StationDialogChooser(dialog_parent)),
      quit_confirmer_(QuitDialogConfirmer(dialog_parent)),
      spool_folder_(FromLocal(DefaultSpoolFolder())),
      dialog_parent_(dialog_parent),
      link_(std::make_shared<Link>()) {
  // Set before any task is queued, so that the first answers from the archive thread reach this
  // controller.
  link_->owner = this;
  passes_action_ = new QAction(tr("&Passes..."), this);
  passes_action_->setObjectName(QStringLiteral("MnuArchivePasses"));
  keep_action_ = new QAction(tr("&Keep in archive"), this);
  keep_action_->setObjectName(QStringLiteral("MnuKeepInArchive"));
  keep_action_->setCheckable(true);
  location_action_ = new QAction(tr("Archive &location..."), this);
  location_action_->setObjectName(QStringLiteral("MnuArchiveLocation"));
  station_action_ = new QAction(tr("&Station..."), this);
  station_action_->setObjectName(QStringLiteral("MnuArchiveStation"));
  connect(passes_action_, &QAction::triggered, this, &ArchiveController::ChoosePass);
  connect(keep_action_, &QAction::toggled, this, &ArchiveController::SetKeepInArchive);
  connect(location_action_, &QAction::triggered, this, &ArchiveController::ChooseLocation);
  connect(station_action_, &QAction::triggered, this, &ArchiveController::ChooseStation);

  ArchiveOpenOptions options;
  options.connect_timeout_seconds = kConnectTimeoutSeconds;
  options.statement_timeout_ms = kStatementTimeoutMs;
  // The worker is only reached through lambdas queued to thread_context_, which lives on thread_,
  // until the destructor deletes it after that thread has ended.
  worker_ = new ArchiveWorker(options, LocalPath(spool_folder_));
  thread_ = new QThread;
  thread_->setObjectName(QStringLiteral("archive"));
  thread_context_ = new QObject;
  thread_context_->moveToThread(thread_);
  thread_->start();

  live_timer_.setInterval(kLiveKeepIntervalMs);
  connect(&live_timer_, &QTimer::timeout, this, &ArchiveController::EndLiveTransaction);
  // Started when a task begins and stopped when it ends, so a single task that runs 2 s marks the
  // archive as not answering.
  busy_timer_.setSingleShot(true);
  busy_timer_.setInterval(kNotAnsweringMs);
  connect(&busy_timer_, &QTimer::timeout, this, [this] {
    not_answering_ = true;
    UpdateState();
  });
  // Comes last because it uses keep_action_ and queues the location to the thread, both made
  // above.
  ReadSettings();
}

ArchiveController::~ArchiveController() {
  // Beacons still waiting for the station's question are kept as they stand.
  if (!waiting_for_station_.empty()) OnStationAnswer(std::nullopt);
  // The browser goes first, while the archive's thread still runs.
  delete browser_;
  live_timer_.stop();
  // Every queue is closed, so the last keep below sees no more beacons coming.
  for (auto& [id, job] : jobs_) {
    if (job.queue != nullptr) job.queue->Close();
  }
  // What waits is kept once more, or spooled when the server does not take it; then the thread ends.
  ArchiveWorker* worker = worker_;
  // While a retry is due, the last keep goes to the spool rather than to the server.
  const bool try_server = !retry_due_;
  QMetaObject::invokeMethod(
      thread_context_, [worker, try_server] { worker->KeepReady(try_server); }, Qt::QueuedConnection);
  // Queued after the last keep, so the thread's event loop runs that keep before it ends.
  QMetaObject::invokeMethod(
      thread_context_, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
  {
    // From here on, answers from the archive thread no longer reach this object.
    const std::lock_guard lock(link_->mutex);
    link_->owner = nullptr;
  }
  // On timeout nothing is deleted, since the thread may still be using the worker.
  if (thread_->wait(kEndWaitMs)) {
    delete thread_context_;
    delete worker_;
    delete thread_;
  }
  // Else a server holds the thread in a call that has no end: it is left to the end of the program
  // rather than the window kept waiting. What it could not keep or spool is in the session's log.
}

// ---- Settings and location ----

std::unique_ptr<QSettings> ArchiveController::Settings() const {
  // No settings file: the platform's default store under "vorsta"; otherwise an INI file at that
  // path.
  if (settings_file_.isEmpty())
    return std::make_unique<QSettings>(QStringLiteral("vorsta"), QStringLiteral("vorsta"));
  return std::make_unique<QSettings>(settings_file_, QSettings::IniFormat);
}

std::string ArchiveController::SettingsPath() const {
  // The station lives in a file, so the same choice between the user's default file and the given
  // one applies here.
  return settings_file_.isEmpty() ? UserSettingsPath() : LocalPath(settings_file_);
}

void ArchiveController::UseSettingsFile(const QString& path) {
  settings_file_ = path;
  // A new settings file rereads the keep flag, the location and the station.
  ReadSettings();
}

void ArchiveController::UseSpoolFolder(const QString& folder) {
  spool_folder_ = folder;
  // Queued after any earlier work, so tasks already queued still use the old folder.
  OnArchiveThread([folder = LocalPath(folder)](ArchiveWorker& worker) { worker.SetSpoolFolder(folder); });
}

QString ArchiveController::SpoolText() const {
  const QString home = QDir::homePath();
  const QString folder = QDir::cleanPath(spool_folder_);
  // Example: home /home/u and folder /home/u/spool show as ~/spool. The '/' after home keeps
  // /home/u2 from counting as under /home/u, and a home of "/" is left out so not every path is
  // shortened.
  if (!home.isEmpty() && home != QStringLiteral("/") && folder.startsWith(home + QLatin1Char('/')))
    return QStringLiteral("~") + QDir::toNativeSeparators(folder.mid(home.size()));
  return QDir::toNativeSeparators(folder);
}

void ArchiveController::ReadSettings() {
  const std::unique_ptr<QSettings> settings = Settings();
  // With nothing stored, keeping is on.
  keep_ = settings->value(QString::fromLatin1(kKeepSetting), true).toBool();
  location_ = settings->value(QString::fromLatin1(kLocationSetting)).toString();
  // Without the blocker, setChecked would emit toggled and SetKeepInArchive would write the
  // setting back.
  const QSignalBlocker quiet(keep_action_);
  keep_action_->setChecked(keep_);
  PostLocation();
  const StationSetting station = StationOfUser(SettingsPath());
  const QString name = FromLocal(station.name);
  // StationChanged is emitted only when the name differs from the one held.
  if (name != station_) {
    station_ = name;
    emit StationChanged();
  }
}

void ArchiveController::WithStationToKeep(std::function<void(const std::string&)> then) {
  // Asks only when no station is set and either it was never asked or a question is open now.
  // While it is open, further jobs queue behind it. After the user has declined once, later jobs
  // go on at once with kUnknownStation, and so do all jobs when there is no chooser.
  if (station_.isEmpty() && (!station_asked_ || asking_station_) && station_chooser_) {
    station_asked_ = true;
    waiting_for_station_.push_back(std::move(then));
    AskStation();
    return;
  }
  then(station_.isEmpty() ? std::string(kUnknownStation) : LocalPath(station_));
}

void ArchiveController::ChooseStation() {
  // The menu asks even when a station is set; an open question is brought to the front instead.
  station_asked_ = true;
  AskStation();
}

void ArchiveController::AskStation() {
  if (!station_chooser_) return;
  asking_station_ = true;
  // The answer can arrive after the controller is gone; it is then ignored.
  const QPointer<ArchiveController> guard(this);
  station_chooser_(station_, [guard](std::optional<QString> answer) {
    if (guard) guard->OnStationAnswer(answer);
  });
}

void ArchiveController::OnStationAnswer(const std::optional<QString>& answer) {
  asking_station_ = false;
  // Declining, or giving the same name, writes nothing. station_ changes only when the write
  // succeeds.
  if (answer && *answer != station_) {
    const WriteResult written = SetStationOfUser(SettingsPath(), LocalPath(*answer));
    if (written.ok) {
      station_ = *answer;
      emit StationChanged();
    } else {
      emit Message(tr("the station is not kept: ") + FromLocal(written.error));
    }
  }
  if (waiting_for_station_.empty()) return;
  const std::string station = station_.isEmpty() ? std::string(kUnknownStation) : LocalPath(station_);
  // The callbacks run over a moved-out copy, so any callback added while they run lands in the
  // emptied member.
  const std::vector<std::function<void(const std::string&)>> waiting = std::move(waiting_for_station_);
  waiting_for_station_.clear();
  for (const auto& then : waiting) then(station);
  // Jobs added by those callbacks may already hold beacons in their queues.
  KeepReady();
}

void ArchiveController::SetKeepInArchive(bool keep) {
  keep_ = keep;
  Settings()->setValue(QString::fromLatin1(kKeepSetting), keep);
  const QSignalBlocker quiet(keep_action_);
  keep_action_->setChecked(keep);
}

// Unlike SetKeepInArchive, nothing is written to the settings, and the action is disabled so the
// user cannot turn keeping back on in this run.
void ArchiveController::KeepNothingInThisRun() {
  keep_ = false;
  const QSignalBlocker quiet(keep_action_);
  keep_action_->setChecked(false);
  keep_action_->setEnabled(false);
}

QString ArchiveController::Location() const {
  // An empty stored location means the default archive.
  return location_.isEmpty() ? FromLocal(DefaultArchiveLocation()) : location_;
}

QString ArchiveController::LocationText() const {
  const std::string location = LocalPath(Location());
  if (IsPostgresLocation(location)) return FromLocal(PostgresLocationText(location));
  return QDir::toNativeSeparators(Location());
}

void ArchiveController::PostLocation() {
  const std::string location = LocalPath(Location());
  // is_server_ decides the wording of the status line and whether quitting asks first.
  is_server_ = IsPostgresLocation(location);
  OnArchiveThread([location](ArchiveWorker& worker) { worker.SetLocation(location); });
}

void ArchiveController::ChooseLocation() {
  // refuse_, when set, may stop the choice before any dialog opens.
  if (refuse_ && refuse_()) return;
  const std::optional<QString> chosen = location_chooser_(Location());
  // An empty answer counts as cancelled.
  if (!chosen || chosen->isEmpty()) return;
  location_ = *chosen;
  Settings()->setValue(QString::fromLatin1(kLocationSetting), location_);
  PostLocation();
  // A refusal belongs to the old location, so it is forgotten.
  refused_.clear();
  emit ArchiveChanged();
  // What waits goes to the archive now chosen, which may take it.
  KeepReady();
  // Tried now, so that a location that is no archive of ours is told at once; only read, so that nothing
  // is made before beacons are first kept there.
  const QString shown = LocationText();
  Ask<LocationTrial>(
      this,
      [location = location_](ArchiveWorker&) { return TryArchiveLocation(location, kConnectTimeoutSeconds); },
      [this, shown](const LocationTrial& trial) {
        if (trial.usable) {
          emit Message(tr("archive %1: %2").arg(shown, trial.text));
        } else {
          // Prefixes the location just as Located does, unless the text already names it.
          emit Message(trial.text.contains(shown) ? trial.text : shown + QStringLiteral(": ") + trial.text);
        }
      });
}

// ---- The archive's thread ----

void ArchiveController::OnArchiveThread(std::function<void(ArchiveWorker&)> work) {
  // Copies are captured rather than `this`, so the task touches no member of the controller on the
  // archive thread; results come back only through the link.
  ArchiveWorker* worker = worker_;
  std::shared_ptr<Link> link = link_;
  QMetaObject::invokeMethod(
      thread_context_,
      [worker, link, work = std::move(work)] {
        // Every task is bracketed by busy and idle reports that drive busy_timer_.
        link->Post([](ArchiveController& controller) { controller.OnBusy(true); });
        work(*worker);
        link->Post([](ArchiveController& controller) { controller.OnBusy(false); });
      },
      Qt::QueuedConnection);
}

template <typename Answer>
void ArchiveController::Ask(QObject* context, std::function<Answer(ArchiveWorker&)> work,
                            std::function<void(Answer)> done) {
  // Counts answers still owed. It is raised on the window's thread and lowered in the posted
  // answer.
  ++queries_;
  const QPointer<QObject> guard(context);
  std::shared_ptr<Link> link = link_;
  OnArchiveThread([link, guard, work = std::move(work), done = std::move(done)](ArchiveWorker& worker) {
    // The answer sits in a shared_ptr because the posted std::function must be copyable, while
    // `done` takes it by move.
    auto answer = std::make_shared<Answer>(work(worker));
    link->Post([guard, answer, done](ArchiveController& controller) {
      --controller.queries_;
      // A destroyed context skips `done`, but the count still drops and the state is still
      // updated.
      if (guard) done(std::move(*answer));
      controller.UpdateState();
    });
  });
}

void ArchiveController::OnBusy(bool busy) {
  worker_busy_ = busy;
  if (busy) {
    if (!busy_timer_.isActive()) busy_timer_.start();
    return;
  }
  busy_timer_.stop();
  // The first task that ends clears the not-answering state.
  if (not_answering_) {
    not_answering_ = false;
    UpdateState();
  }
}

// ---- Passes ----

void ArchiveController::ChoosePass() {
  if (Refuses()) return;
  // A single browser is made and kept; later calls bring it to the front and refresh it.
  if (browser_ == nullptr) browser_ = new PassBrowser(*this, dialog_parent_);
  browser_->show();
  browser_->raise();
  browser_->activateWindow();
  browser_->Refresh();
}

PassBrowser* ArchiveController::Browser() const { return browser_.data(); }

void ArchiveController::OpenPass(const Pass& pass) {
  if (Refuses()) return;
  emit PassChosen(pass);
}

void ArchiveController::ReadAllPasses(QObject* context, std::function<void(PassList)> done) {
  const QString shown = LocationText();
  Ask<PassList>(
      context,
      [shown](ArchiveWorker& worker) {
        PassList listed;
        std::string error;
        ArchiveStore* store = worker.ToRead(error);
        if (store == nullptr) {
          // A missing archive leaves the error empty, so the browser gets an empty list rather
          // than an error.
          if (!error.empty()) listed.error = Located(shown, error);
          return listed;
        }
        PassesResult result = ListPasses(*store, kAllTime);
        if (!result.ok) listed.error = Located(shown, result.error);
        listed.passes = std::move(result.passes);
        return listed;
      },
      std::move(done));
}

void ArchiveController::ReadPassSources(const Pass& pass, QObject* context,
                                        std::function<void(PassSources)> done) {
  const QString shown = LocationText();
  Ask<PassSources>(
      context,
      [shown, pass](ArchiveWorker& worker) {
        PassSources answer;
        ArchiveStore* store = StoreToRead(worker, shown, answer.error);
        if (store == nullptr) return answer;
        std::vector<int64_t> beacons;
        // The range's end is exclusive, so a pass from 100 to 160 reads [100, 161) and keeps the
        // beacons of its last second.
        StoreStatus read =
            store->ForEachBeacon({pass.start, pass.end + 1}, [&beacons](const ArchivedBeacon& beacon) {
              beacons.push_back(beacon.id);
              return true;
            });
        // The set drops duplicate sources and sorts them.
        std::set<std::string> sources;
        std::vector<Reception> receptions;
        // Stops at the first failed read; the sources found so far are still returned, along with
        // the error.
        for (size_t i = 0; read.ok && i < beacons.size(); ++i) {
          read = store->Receptions(beacons[i], receptions);
          for (const Reception& reception : receptions) sources.insert(reception.source);
        }
        if (!read.ok) answer.error = Located(shown, read.error);
        answer.sources.assign(sources.begin(), sources.end());
        return answer;
      },
      std::move(done));
}

void ArchiveController::Forget(const ForgetWhat& what, bool dry_run, QObject* context,
                               std::function<void(Forgetting)> done) {
  const QString shown = LocationText();
  Ask<Forgetting>(
      context,
      [shown, what, dry_run](ArchiveWorker& worker) {
        Forgetting answer;
        std::string error;
        // Forgetting needs a store that may be changed, not the read store.
        ArchiveStore* store = worker.ToChange(error);
        if (store == nullptr) {
          answer.error = Located(shown, error);
          return answer;
        }
        answer.counts = store->Forget(what, dry_run);
        if (!answer.counts.ok) answer.error = Located(shown, answer.counts.error);
        return answer;
      },
      [this, dry_run, done = std::move(done)](Forgetting answer) {
        // ArchiveChanged follows only a real forget that removed receptions, and comes after
        // `done`; a dry run only counts.
        const bool forgot = !dry_run && answer.error.isEmpty() && answer.counts.receptions > 0;
        done(std::move(answer));
        if (forgot) emit ArchiveChanged();
      });
}

void ArchiveController::ReadPass(const Pass& pass, QObject* context, std::function<void(PassRecords)> done) {
  const QString shown = LocationText();
  Ask<PassRecords>(
      context,
      [shown, pass](ArchiveWorker& worker) {
        PassRecords answer;
        ArchiveStore* store = StoreToRead(worker, shown, answer.error);
        if (store == nullptr) return answer;
        const StoreStatus read = LoadPass(*store, pass, answer.records);
        if (!read.ok) answer.error = Located(shown, read.error);
        return answer;
      },
      std::move(done));
}

// ---- Trend ----

void ArchiveController::ReadSpan(QObject* context, std::function<void(Span)> done) {
  Ask<Span>(
      context,
      [](ArchiveWorker& worker) {
        Span span;
        std::string error;
        ArchiveStore* store = worker.ToRead(error);
        if (store == nullptr) {
          span.error = FromLocal(error);
          return span;
        }
        span.first = store->BeaconTimeFrom(std::numeric_limits<int64_t>::min());
        span.last = store->BeaconTimeBefore(std::numeric_limits<int64_t>::max());
        return span;
      },
      std::move(done));
}

void ArchiveController::ReadTrend(int channel, const TimeRange& range, int buckets, QObject* context,
                                  std::function<void(TrendAnswer)> done) {
  const QString shown = LocationText();
  Ask<TrendAnswer>(
      context,
      [shown, channel, range, buckets](ArchiveWorker& worker) {
        TrendAnswer answer;
        std::string error;
        ArchiveStore* store = worker.ToRead(error);
        if (store == nullptr) {
          // A missing archive gives no error, just no buckets.
          answer.error = error.empty() ? QString() : Located(shown, error);
          return answer;
        }
        TrendResult trend = vorsta::Trend(*store, channel, range, buckets);
        if (!trend.ok) answer.error = Located(shown, trend.error);
        answer.buckets = std::move(trend.buckets);
        return answer;
      },
      std::move(done));
}

void ArchiveController::ReadBeaconsAt(const TimeRange& range, int64_t near, QObject* context,
                                      std::function<void(BeaconsAt)> done) {
  Ask<BeaconsAt>(
      context,
      [range, near](ArchiveWorker& worker) {
        BeaconsAt found;
        std::string error;
        ArchiveStore* store = worker.ToRead(error);
        if (store == nullptr) return found;
        // A failed station read just leaves the list empty.
        if (!store->Stations(range, found.stations).ok) found.stations.clear();
        // Example: range [100, 200) and near 250 give at = 199. The last beacon at or before `at`
        // and the first at or after it are then compared. The one in range that is closer to
        // `near` wins, and on a tie the earlier one is kept.
        const int64_t at = std::clamp(near, range.from, range.to - 1);
        for (const std::optional<int64_t> time :
             {store->BeaconTimeBefore(at + 1), store->BeaconTimeFrom(at)}) {
          if (!time || *time < range.from || *time >= range.to) continue;
          if (!found.nearest || std::abs(*time - near) < std::abs(*found.nearest - near))
            found.nearest = time;
        }
        return found;
      },
      std::move(done));
}

void ArchiveController::ReadPasses(const TimeRange& range, QObject* context,
                                   std::function<void(std::vector<Pass>)> done) {
  Ask<std::vector<Pass>>(
      context,
      [range](ArchiveWorker& worker) {
        std::string error;
        ArchiveStore* store = worker.ToRead(error);
        if (store == nullptr) return std::vector<Pass>();
        PassesResult listed = ListPasses(*store, range);
        // Any failure gives an empty list and no error.
        return listed.ok ? std::move(listed.passes) : std::vector<Pass>();
      },
      std::move(done));
}

// ---- Keeping ----

std::shared_ptr<KeepingQueue> ArchiveController::StartKeeping(Keeping kind,
                                                              std::function<void(const QString&)> ended) {
  // With keeping off there is no queue, and callers keep nothing.
  if (!keep_) return nullptr;
  const int id = next_job_++;
  std::shared_ptr<Link> link = link_;
  // A load waits for room rather than lose a beacon; a live session cannot wait.
  auto queue = std::make_shared<KeepingQueue>(
      kWaitingCapacity,
      kind == Keeping::kLoad ? KeepingQueue::WhenFull::kWait : KeepingQueue::WhenFull::kDrop,
      [link] { link->Post([](ArchiveController& controller) { controller.KeepReady(); }); });
  Job& job = jobs_[id];
  job.queue = queue;
  job.kind = kind;
  job.ended = std::move(ended);
  // The beacons wait in the queue while the station is asked for.
  WithStationToKeep([this, id, queue](const std::string& station) {
    // The job reaches the worker only once the station is known.
    OnArchiveThread([id, queue, station](ArchiveWorker& worker) { worker.AddJob(id, queue, station); });
  });
  // The first live job starts the one-second transactions.
  if (kind == Keeping::kLiveSession && !live_timer_.isActive()) live_timer_.start();
  return queue;
}

void ArchiveController::FinishKeeping(const std::shared_ptr<KeepingQueue>& queue, bool cancelled) {
  if (queue == nullptr) return;
  // A queue that belongs to no job is ignored.
  for (auto& [id, job] : jobs_) {
    if (job.queue != queue) continue;
    job.finishing = true;
    if (cancelled) {
      queue->Cancel();
    } else {
      queue->Close();
    }
    KeepReady();
    // The job ends here only if the worker has already reported it done; otherwise a later
    // OnKeepStep ends it.
    EndJobIfDone(id);
    return;
  }
}

BeaconSink::BeaconTap ArchiveController::StartLiveSession() {
  // Any earlier live session is finished first, so live_queue_ holds at most one queue.
  EndLiveSession();
  live_queue_ = StartKeeping(Keeping::kLiveSession, [this](const QString& text) {
    if (!text.isEmpty()) emit Kept(text);
  });
  // With keeping off, the tap is empty.
  if (live_queue_ == nullptr) return {};
  // The tap owns a share of the queue, which keeps it alive for as long as the tap lives.
  return [queue = live_queue_](const ReceivedFrame& frame, const TelemetryRecord& record) {
    queue->Push(frame, record);
  };
}

void ArchiveController::EndLiveSession() {
  FinishKeeping(live_queue_);
  live_queue_.reset();
}

void ArchiveController::EndLiveTransaction() {
  bool live = false;
  for (auto& [id, job] : jobs_) {
    // Finishing jobs get no more transactions. When no live job is left, the timer stops.
    if (job.kind != Keeping::kLiveSession || job.finishing) continue;
    live = true;
    job.queue->EndTransaction();
  }
  if (!live) live_timer_.stop();
  UpdateState();
}

void ArchiveController::KeepReady() {
  std::shared_ptr<Link> link = link_;
  // While a retry is due, what is ready goes to the spool rather than to a server that failed.
  const bool try_server = !retry_due_;
  OnArchiveThread([link, try_server](ArchiveWorker& worker) {
    // With no jobs, nothing is reported back.
    if (!worker.HasJobs()) return;
    ArchiveWorker::KeepStep step = worker.KeepReady(try_server);
    link->Post([step = std::move(step)](ArchiveController& controller) { controller.OnKeepStep(step); });
  });
}

void ArchiveController::OnKeepStep(const ArchiveWorker::KeepStep& step) {
  for (const ArchiveWorker::JobReport& report : step.reports) {
    const auto found = jobs_.find(report.id);
    if (found == jobs_.end()) continue;
    Job& job = found->second;
    // Each report replaces the job's figures; they are not added up.
    job.kept = report.kept;
    job.kept_any = report.kept_any;
    job.error = FromLocal(report.error);
    job.done = report.finished;
    job.spooled = report.spooled;
    job.spool_dropped = report.spool_dropped;
    job.spool_error = FromLocal(report.spool_error);
  }
  refused_ = FromLocal(step.refused);
  if (step.retry) {
    retry_reason_ = FromLocal(step.retry_reason);
    // Only one retry timer is armed at a time. Each failure while retries go on lengthens the
    // delay through NextRetryDelay.
    if (!retry_due_) {
      retry_due_ = true;
      retry_delay_ = NextRetryDelay(retry_delay_, kRetryDelays);
      QTimer::singleShot(retry_delay_, this, [this] {
        retry_due_ = false;
        KeepReady();
      });
    }
  } else if (step.kept || !refused_.isEmpty()) {
    retry_reason_.clear();
    // A step that kept beacons, or a refusal, resets the delay, so the next failure starts from
    // the shortest wait.
    retry_delay_ = std::chrono::milliseconds(0);
  }
  // Runs after all the reports are applied, so EndJobIfDone sees their done flags.
  for (const ArchiveWorker::JobReport& report : step.reports) EndJobIfDone(report.id);
  UpdateState();
}

void ArchiveController::EndJobIfDone(int id) {
  const auto found = jobs_.find(id);
  // A job ends only when both the controller has finished it and the worker has reported it done.
  if (found == jobs_.end() || !found->second.finishing || !found->second.done) return;
  // The job is taken out of the map before `ended` runs, so Waiting and UpdateState no longer
  // count it.
  const Job job = std::move(found->second);
  jobs_.erase(found);
  if (job.ended) job.ended(JobText(job));
  if (job.kept_any) emit ArchiveChanged();
  UpdateState();
}

QString ArchiveController::JobText(const Job& job) const {
  QString dropped;
  if (const int64_t count = job.queue != nullptr ? job.queue->Dropped() : 0; count > 0) {
    dropped = tr("; %1 beacons not kept: at most %2 wait while the archive does not answer")
                  .arg(count)
                  .arg(kWaitingCapacity);
  }
  if (job.spool_dropped > 0)
    dropped += tr("; %1 beacons not kept: %2").arg(job.spool_dropped).arg(job.spool_error);
  const QString shown = LocationText();
  const QString error = job.error.contains(shown) ? job.error : shown + QStringLiteral(": ") + job.error;
  // Only spool jobs from KeepSpool have no queue.
  if (job.queue == nullptr) {
    if (!job.error.isEmpty())
      return error + tr(" - the spool of an earlier session waits in %1").arg(SpoolText());
    // Counts both new and already known beacons as kept.
    return tr("%1 beacons kept from the spool of an earlier session")
        .arg(job.kept.beacons_new + job.kept.beacons_known);
  }
  // A live session that never received a beacon has nothing to say.
  if (job.kind == Keeping::kLiveSession && job.queue->Received() == 0 && job.error.isEmpty()) return {};
  const QString kept = QString::fromStdString(KeptText(job.kept));
  if (job.error.isEmpty()) return kept + dropped;
  if (!job.kept_any) return error + tr(" - nothing kept in the archive") + dropped;
  return error + tr(" - the rest not kept in the archive; ") + kept + dropped;
}

int64_t ArchiveController::Waiting() const {
  int64_t waiting = 0;
  for (const auto& [id, job] : jobs_) {
    // Beacons spooled by a job still wait, along with those left in its queue.
    waiting += job.spooled;
    if (job.queue != nullptr) waiting += static_cast<int64_t>(job.queue->Waiting());
  }
  return waiting;
}

void ArchiveController::KeepSpool() {
  if (!keep_) return;
  const int id = next_job_++;
  Job& job = jobs_[id];
  // A spool job has no queue and is finishing from the start, so it ends with the first report
  // that says done.
  job.finishing = true;
  job.ended = [this](const QString& text) { emit Message(text); };
  std::shared_ptr<Link> link = link_;
  const bool try_server = !retry_due_;
  OnArchiveThread([link, id, try_server](ArchiveWorker& worker) {
    // When the worker takes no spool job, the entry is erased without calling `ended`.
    if (!worker.AddSpoolJob(id)) {
      link->Post([id](ArchiveController& controller) { controller.jobs_.erase(id); });
      return;
    }
    ArchiveWorker::KeepStep step = worker.KeepReady(try_server);
    link->Post([step = std::move(step)](ArchiveController& controller) { controller.OnKeepStep(step); });
  });
}

bool ArchiveController::ConfirmQuit() {
  const int64_t waiting = Waiting();
  const bool server_waits =
      is_server_ && (not_answering_ || retry_due_ || !retry_reason_.isEmpty() || !refused_.isEmpty());
  // Quits without asking when nothing waits, when the archive is a file, when the server has shown
  // no trouble, or when there is no confirmer.
  if (waiting == 0 || !server_waits || !quit_confirmer_) return true;
  return quit_confirmer_(
      tr("%1 beacons wait for the archive server; they are kept in %2 and sent at the next start. Quit?")
          .arg(waiting)
          .arg(SpoolText()));
}

void ArchiveController::UpdateState() {
  const int64_t waiting = Waiting();
  int64_t dropped = 0;
  QString spool_problem;
  QString failure;
  for (const auto& [id, job] : jobs_) {
    if (job.queue != nullptr) dropped += job.queue->Dropped();
    if (job.spool_dropped > 0)
      spool_problem = tr("%1 beacons not kept: %2").arg(job.spool_dropped).arg(job.spool_error);
    // A finishing job's failure is left out here, since its text goes to its `ended` callback.
    if (!job.error.isEmpty() && !job.finishing) failure = JobText(job);
  }
  const QString count = waiting > 0 ? tr(" (%1 waiting)").arg(waiting) : QString();
  QString text;
  // A refusal comes first, then not answering or retrying, then a job's failure. Drop counts and
  // spool problems are added after whichever of these applies.
  if (!refused_.isEmpty()) {
    text = tr("archive server refuses: %1; beacons are kept locally in %2%3 and sent at the next start, or "
              "when Archive location... is chosen again")
               .arg(refused_, SpoolText(), count);
  } else if (not_answering_ || !retry_reason_.isEmpty()) {
    text = is_server_ ? tr("archive server not answering, retrying; beacons are kept locally in %1 until it "
                           "answers")
                            .arg(SpoolText())
                      : tr("archive busy, waiting; beacons are kept locally until it is free");
    text += count;
    if (!retry_reason_.isEmpty()) text += QStringLiteral("; ") + retry_reason_;
  } else if (!failure.isEmpty()) {
    text = failure;
  }
  if (dropped > 0) {
    if (!text.isEmpty()) text += QStringLiteral("; ");
    text += tr("%1 beacons not kept: at most %2 wait while the archive does not answer")
                .arg(dropped)
                .arg(kWaitingCapacity);
  }
  if (!spool_problem.isEmpty()) {
    if (!text.isEmpty()) text += QStringLiteral("; ");
    text += spool_problem;
  }
  // An empty text means there is nothing to report.
  emit StateChanged(text);
}

}  // namespace vorsta
