#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <limits>

#include "archive/archive_keeper.h"
#include "archive/utc_time.h"
#include "chart/chart_data.h"
#include "export/continuum_csv.h"
#include "export/export_status.h"
#include "ui/bottom_bar.h"
#include "ui/channel_panel.h"
#include "ui/group_chart.h"
#include "ui/history_panel.h"
#include "ui/input_files.h"
#include "ui/local_path.h"
#include "ui/rf_tab.h"
#include "ui/tnc_session.h"
#include "ui/trend_tab.h"
#include "ui/twips.h"
#include "ui/window_screenshot.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

const char kTitle[] = "VORSTA Telemetry Decoder  (QZ9XQ)";
const char kKissFilter[] = "Log Files (*.kss);;Text Files (*.txt);;All Files (*)";
const char kServerLogFilter[] = "Log Files (*71146*.log);;Server logs (*.log);;All Files (*)";
const char kContinuumFilter[] = "CSV Files (*.csv);;All Files (*)";
const char kLoadRunningText[] = "Logs are still being read: try again when the load has ended";
const char kLiveSessionRunningText[] = "A TNC session is running: choose File, Disconnect first";

constexpr int kClientWidth = 12240;  // twips
constexpr int kClientHeight = 10980;
// Below this the window is of no use; above it, whatever the screen allows.
constexpr QSize kMinimumWindowSize(320, 240);

// The progress bar appears only for loads long enough to be waited for.
constexpr qint64 kProgressDelayMs = 500;
// How often a load lets the window repaint and answer.
constexpr qint64 kEventIntervalMs = 40;
constexpr int kProgressSteps = 1000;

// A live session is kept in the archive a transaction a second.
constexpr int kLiveKeepIntervalMs = 1000;

const char kKeepSetting[] = "Archive/Keep";
const char kLocationSetting[] = "Archive/Location";

// Every time an archive can hold.
constexpr TimeRange kAllTime{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};

// "pass_YYYYMMDD_hhmm" of the pass's UTC start, in the documents folder (else the current folder):
// the exports of an opened pass are named after it.
std::string PassLogPath(const Pass& pass) {
  const std::string iso = IsoUtcText(pass.start);  // YYYY-MM-DDThh:mm:ssZ
  const std::string name = iso.size() >= 16
                               ? "pass_" + iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "_" +
                                     iso.substr(11, 2) + iso.substr(14, 2)
                               : std::string("pass");
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::currentPath();
  return LocalPath(QDir(folder).filePath(QString::fromStdString(name)));
}

QString DisplayPath(const std::string& path) { return QDir::toNativeSeparators(FromLocal(path)); }

// What went wrong in a load, for the status line; empty when every file was read in full.
QString LoadProblemText(const LoadSummary& summary) {
  for (const FileReadSummary& file : summary.files) {
    if (!file.error.empty()) return DisplayPath(file.path) + QStringLiteral(": ") + FromLocal(file.error);
  }
  if (summary.records_dropped > 0) {
    return QStringLiteral("%1 beacons were dropped: the window holds at most %2 records")
        .arg(QString::fromStdString(FormatWhole(static_cast<double>(summary.records_dropped))),
             QString::fromStdString(FormatWhole(RecordStore::kCapacity)));
  }
  return {};
}

// What a merge that was read in full reports besides cont.csv: lines the store could not take.
std::string SkippedLinesText(const ContinuumMergeSummary& summary) {
  const int64_t skipped = summary.LinesSkipped();
  if (skipped == 0) return {};
  return "; " + FormatWhole(static_cast<double>(skipped)) + (skipped == 1 ? " line" : " lines") +
         " without a level skipped, the first at line " +
         FormatWhole(static_cast<double>(summary.first_skipped_line));
}

QFrame* SeparatorLine() {
  auto* line = new QFrame;
  line->setObjectName(QStringLiteral("Line1"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedHeight(2);
  return line;
}

}  // namespace

QRect OpeningGeometry(QSize designed, const QMargins& frame, const QRect& available) {
  const QSize room = available.size().shrunkBy(frame);
  const QSize size = designed.boundedTo(room).expandedTo(QSize(1, 1));
  const QSize outer = size.grownBy(frame);
  const int left = available.left() + std::max(0, (available.width() - outer.width()) / 2);
  const int top = available.top() + std::max(0, (available.height() - outer.height()) / 2);
  return {QPoint(left + frame.left(), top + frame.top()), size};
}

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
    window_.UpdateTitle();
    window_.SetStatus(DisplayPath(file.path));
    // The housekeeping boxes showed the previous file's record; they wait for this file's refresh.
    if (file.kind == LogKind::kKiss) window_.channels_->ClearValueBoxes(1, 96);
    LetWindowAnswer();
  }

  void OnProgress(int64_t bytes_done, int64_t bytes_total) override {
    if (since_events_.elapsed() < kEventIntervalMs) return;
    if (load_time_.elapsed() >= kProgressDelayMs && bytes_total > 0) {
      QProgressBar& bar = *window_.bottom_->Progress();
      bar.setRange(0, kProgressSteps);
      bar.setValue(static_cast<int>(bytes_done * kProgressSteps / bytes_total));
      bar.show();
    }
    LetWindowAnswer();
  }

  void OnFileFinished(const FileReadSummary& /*summary*/) override {
    // Each log in a transaction of its own, once it has been read.
    if (window_.load_keeper_ != nullptr) window_.load_keeper_->Keep();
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

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      style_{RegionalDecimalSeparator(), &date_formatter_},
      file_chooser_(FileDialogChooser(this)),
      location_chooser_(ArchiveLocationDialogChooser(this)),
      pass_chooser_(PassDialogChooser(this)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromLatin1(kTitle));
  setFont(SansSerifFont(8.25));
  setPalette(PanelPalette());
  setMinimumSize(kMinimumWindowSize);
  menus_ = BuildWindowMenus(*this);
  tnc_ = new TncSession(session_, this);
  setCentralWidget(BuildClientArea());
  resize(DesignedClientSize() + QSize(0, menuBar()->sizeHint().height()));
  record_chooser_ = [this](int current, int count) -> std::optional<int> {
    bool ok = false;
    const int n =
        QInputDialog::getInt(this, QStringLiteral("Go to record"),
                             QStringLiteral("Record (1 to %1):").arg(count), current, 1, count, 1, &ok);
    return ok ? std::optional<int>(n) : std::nullopt;
  };
  setAcceptDrops(true);
  ReadArchiveSettings();
  live_keep_timer_.setInterval(kLiveKeepIntervalMs);
  ConnectParts();
  // Record keys work wherever the focus is in this window, before the focused control sees them.
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  // The last second of a session still running.
  if (live_keeper_ != nullptr) live_keeper_->Keep();
}

QSize MainWindow::DesignedClientSize() { return {TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight)}; }

QWidget* MainWindow::BuildClientArea() {
  auto* client = new QWidget;
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setAutoFillBackground(true);
  channels_ = new ChannelPanel(session_.store, style_);
  group_ = new GroupChart(session_.store, style_, channels_->MagnetometerLayer());
  rf_ = new RfTab(session_.continuum, session_.store, style_);
  channels_->addTab(rf_, QStringLiteral("field strength"));
  trend_ = new TrendTab(
      [this](QString& error) {
        ArchiveStore* store = Archive();
        if (store == nullptr) error = archive_error_;
        return store;
      },
      style_);
  channels_->addTab(trend_, QStringLiteral("Trend"));
  history_ = new HistoryPanel(session_.store, style_);
  bottom_ = new BottomBar(channels_->PositionText(), channels_->Navigator(), tnc_->StateLine());

  // Spaces of the twips layout: the line at 120, the tabs at 240, the history frame at 5520, the bottom
  // bar at 10200 and the progress bar ending at 10935.
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(TwipsToPixels(120), TwipsToPixels(105), TwipsToPixels(75), TwipsToPixels(45));
  layout->setSpacing(0);
  layout->addWidget(SeparatorLine());
  layout->addSpacing(TwipsToPixels(105));
  layout->addWidget(channels_, 0, Qt::AlignLeft);
  layout->addSpacing(TwipsToPixels(105));
  layout->addWidget(history_, 1);
  layout->addSpacing(TwipsToPixels(105));
  layout->addWidget(bottom_);

  // A window smaller than the channel panel scrolls the client area; a larger one gives the room to
  // the history chart.
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("ClientScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(client);
  scroll->setPalette(PanelPalette());
  scroll->setAutoFillBackground(true);
  scroll->setFocusPolicy(Qt::NoFocus);

  // The navigator and its position text are made with the channel panel, before the bottom bar they
  // stand in: Tab reaches them in the order they are seen.
  setTabOrder(history_->BarsBox(), bottom_->ScreenshotButton());
  setTabOrder(bottom_->ScreenshotButton(), bottom_->StatusLine());
  setTabOrder(bottom_->StatusLine(), channels_->PositionText());
  setTabOrder(channels_->PositionText(), channels_->Navigator());
  return scroll;
}

void MainWindow::ConnectParts() {
  connect(channels_, &ChannelPanel::ChannelClicked, this, &MainWindow::SelectChannel);
  connect(channels_, &ChannelPanel::RecordShown, history_, &HistoryPanel::MarkRecord);
  connect(history_, &HistoryPanel::RecordClicked, channels_, &ChannelPanel::StepTo);
  connect(group_, &GroupChart::RowClicked, channels_, &ChannelPanel::StepTo);
  connect(bottom_->ScreenshotButton(), &QPushButton::clicked, this, &MainWindow::SaveWindowScreenshot);
  connect(menus_.open_kiss_file, &QAction::triggered, this, &MainWindow::OpenKissFile);
  connect(menus_.open_server_log, &QAction::triggered, this, &MainWindow::OpenServerLog);
  connect(menus_.open_continuum_file, &QAction::triggered, this, &MainWindow::OpenContinuumFile);
  connect(menus_.clear_rf_data, &QAction::triggered, this, &MainWindow::ClearRfData);
  connect(menus_.go_to_record, &QAction::triggered, this, &MainWindow::GoToRecord);
  connect(menus_.connect_tnc, &QAction::triggered, this, &MainWindow::ConnectToTnc);
  connect(menus_.disconnect_tnc, &QAction::triggered, this, &MainWindow::DisconnectTnc);
  connect(menus_.exit, &QAction::triggered, this, &MainWindow::Exit);
  connect(menus_.write_csv_file, &QAction::triggered, this, &MainWindow::WriteCsvFile);
  connect(menus_.write_tlm_file, &QAction::triggered, this, &MainWindow::WriteTlmFile);
  connect(menus_.write_mag_file, &QAction::triggered, this, &MainWindow::WriteMagFile);
  connect(menus_.info, &QAction::triggered, this, &MainWindow::AboutRequested);
  connect(menus_.archive_passes, &QAction::triggered, this, &MainWindow::OpenPass);
  connect(menus_.keep_in_archive, &QAction::toggled, this, &MainWindow::SetKeepInArchive);
  connect(menus_.archive_location, &QAction::triggered, this, &MainWindow::ChooseArchiveLocation);
  connect(&live_keep_timer_, &QTimer::timeout, this, &MainWindow::KeepLiveSession);
  connect(tnc_, &TncSession::RunningChanged, this, &MainWindow::OnTncRunningChanged);
  connect(tnc_, &TncSession::LoadStarted, this, &MainWindow::OnTncLoadStarted);
  connect(tnc_, &TncSession::RecordsAdded, this, &MainWindow::OnTncRecordsAdded);
  connect(tnc_, &TncSession::ChartsDue, this, &MainWindow::RedrawLiveCharts);
  connect(tnc_, &TncSession::Message, this, &MainWindow::SetStatus);
}

void MainWindow::InitChannelCatalogue() { channels_->InitChannelCatalogue(); }

void MainWindow::SelectChannel(int channel) {
  if (!IsChannel(channel)) return;
  selected_channel_ = channel;
  channels_->MarkSelected(channel);
  history_->Plot(channel);
  trend_->SetChannel(channel);
  if (const auto group = GroupOfChannel(channel)) group_->Plot(*group);
}

void MainWindow::RefreshAfterLoad() {
  channels_->ShowFirstRecord();
  SelectChannel(kStartChannel);
  group_->Redraw();
  if (rf_->ShowsBeaconTimes()) rf_->Plot();
}

void MainWindow::SetStatus(const QString& text) { bottom_->SetStatus(text); }

void MainWindow::UpdateTitle() {
  QString title = QString::fromLatin1(kTitle);
  if (!current_log_path_.empty())
    title += QStringLiteral(" - ") + QFileInfo(FromLocal(current_log_path_)).fileName();
  setWindowTitle(title);
}

void MainWindow::SetScreenshotButtonVisible(bool visible) {
  bottom_->ScreenshotButton()->setVisible(visible);
}

bool MainWindow::IsLoading() const { return loading_ || tnc_->IsRunning(); }

bool MainWindow::IsConnectedToTnc() const { return tnc_->IsRunning(); }

bool MainWindow::RefuseWhileLoading() {
  if (!IsLoading()) return false;
  SetStatus(QString::fromLatin1(tnc_->IsRunning() ? kLiveSessionRunningText : kLoadRunningText));
  return true;
}

// ---- Open commands ----

void MainWindow::RunLoad(const std::vector<LogFile>& files) {
  loading_ = true;
  load_keeper_ = StartKeeping();
  LoadProgress progress(*this);
  const LoadSummary summary = LoadLogs(session_.store, files, &progress,
                                       load_keeper_ ? load_keeper_->Tap() : BeaconSink::BeaconTap{});
  loading_ = false;
  bottom_->Progress()->hide();
  const QString problem = LoadProblemText(summary);
  if (!problem.isEmpty()) SetStatus(problem);
  AppendStatus(KeepingText(load_keeper_.get()));
  if (load_keeper_ != nullptr) trend_->ArchiveChanged();
  load_keeper_.reset();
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
  channels_->ClearValueBoxes(0, kChannelCount - 1);
  std::vector<LogFile> files;
  for (const std::string& path : server_log_paths_) files.push_back({path, LogKind::kServerLog});
  RunLoad(files);
}

void MainWindow::OpenLogs(const QStringList& paths) {
  if (RefuseWhileLoading()) return;
  InputFiles inputs = SortInputFiles(paths);
  if (!inputs.kiss_logs.empty() || !inputs.server_logs.empty())
    LoadLogList(std::move(inputs.kiss_logs), std::move(inputs.server_logs));
  // After the load, so that the beacon times of the RF chart are those of the logs just read.
  for (const QString& path : inputs.continuum_files) MergeContinuumFile(path);
  if (!inputs.refusal.isEmpty()) SetStatus(inputs.refusal);
}

void MainWindow::LoadLogList(std::vector<std::string> kiss, std::vector<std::string> server_logs) {
  std::vector<LogFile> files;
  for (const std::string& path : kiss) files.push_back({path, LogKind::kKiss});
  for (const std::string& path : server_logs) files.push_back({path, LogKind::kServerLog});
  if (!kiss.empty()) kiss_log_paths_ = std::move(kiss);
  if (!server_logs.empty()) {
    server_log_paths_ = std::move(server_logs);
    InitChannelCatalogue();
    channels_->ClearValueBoxes(0, kChannelCount - 1);
  }
  RunLoad(files);
}

// ---- Continuum files and the RF chart ----

void MainWindow::OpenContinuumFile() {
  if (RefuseWhileLoading()) return;
  QProgressBar& progress = *bottom_->Progress();
  progress.setRange(0, 1);
  progress.setValue(0);
  progress.show();
  const QStringList chosen =
      file_chooser_(QStringLiteral("Open Continuum File"), QString::fromLatin1(kContinuumFilter));
  progress.hide();
  // One continuum file at a time, as the command names it; cancelled, nothing changes.
  if (!chosen.isEmpty()) MergeContinuumFile(chosen.front());
}

void MainWindow::MergeContinuumFile(const QString& path) {
  QProgressBar& progress = *bottom_->Progress();
  SetStatus(QDir::toNativeSeparators(path));
  const ContinuumMergeSummary summary = vorsta::MergeContinuumFile(LocalPath(path), session_.continuum);
  const int lines = static_cast<int>(std::min<int64_t>(summary.lines_read, std::numeric_limits<int>::max()));
  progress.setRange(0, std::max(lines, 1));
  progress.setValue(lines);
  progress.hide();
  if (!summary.error.empty()) {
    SetStatus(FromLocal(summary.error));
    return;
  }
  rf_->Plot();
  channels_->setCurrentWidget(rf_);

  const QString folder = WritableOutputFolder(output_folders_);
  const WriteResult written = WriteContinuumCsv(
      session_.continuum, LocalPath(QDir(folder).filePath(QString::fromLatin1(kContinuumCsvName))));
  std::string status = WriteStatusText(written);
  if (written.ok) status += SkippedLinesText(summary);
  SetStatus(FromLocal(status));
}

void MainWindow::ClearRfData() {
  session_.continuum.Clear();
  rf_->Plot();
  SetStatus(QStringLiteral("RF data cleared"));
}

// ---- Exports and the window picture ----

void MainWindow::WriteExport(ExportRequest request) {
  request.log_path = current_log_path_;
  request.style = style_;
  for (const WriteResult& result : WriteExports(session_.store, request)) {
    SetStatus(FromLocal(WriteStatusText(result)));
  }
}

void MainWindow::WriteCsvFile() {
  if (RefuseWhileLoading()) return;
  ExportRequest request;
  request.all_channels_csv = true;
  WriteExport(std::move(request));
}

bool MainWindow::RefuseWithoutInputFile() {
  if (!current_log_path_.empty()) return false;
  SetStatus(QString::fromUtf8(kNoInputFileText.data(), static_cast<qsizetype>(kNoInputFileText.size())));
  return true;
}

void MainWindow::WriteTlmFile() {
  if (RefuseWhileLoading() || RefuseWithoutInputFile()) return;
  ExportRequest request;
  request.tlm_record = channels_->ShownRecord();
  WriteExport(std::move(request));
}

void MainWindow::WriteMagFile() {
  if (RefuseWhileLoading() || RefuseWithoutInputFile()) return;
  ExportRequest request;
  request.magnetometer_files = true;
  WriteExport(std::move(request));
}

void MainWindow::SaveWindowScreenshot() {
  SetStatus(SaveWindowPicture(*centralWidget(), image_path_, current_log_path_, converter_program_));
}

// ---- Records by keyboard ----

void MainWindow::GoToRecord() {
  const int count = session_.store.RecordCount();
  if (count == 0 || !channels_->Navigator()->isEnabled()) {
    SetStatus(QStringLiteral("no records loaded"));
    return;
  }
  if (const std::optional<int> chosen = record_chooser_(std::max(channels_->ShownRecord(), 1), count))
    channels_->StepTo(*chosen);
}

bool MainWindow::StepByKey(int key) {
  const int count = session_.store.RecordCount();
  const int at = channels_->NavigatorPosition();
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      channels_->StepTo(at - 1);
      return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
      channels_->StepTo(at + 1);
      return true;
    case Qt::Key_PageUp:
      channels_->StepTo(at - kPageRecords);
      return true;
    case Qt::Key_PageDown:
      channels_->StepTo(at + kPageRecords);
      return true;
    case Qt::Key_Home:
      channels_->StepTo(1);
      return true;
    case Qt::Key_End:
      channels_->StepTo(count);
      return true;
    default:
      return false;
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && StepByKey(key->key())) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Live decoding ----

void MainWindow::ConnectToTnc() {
  if (RefuseWhileLoading()) return;
  // The connection of the last session is gone by now: its keeper may go too.
  live_keeper_ = StartKeeping();
  if (keep_in_archive_ && live_keeper_ == nullptr) SetStatus(KeepingText(nullptr));
  tnc_->SetBeaconTap(live_keeper_ ? live_keeper_->Tap() : BeaconSink::BeaconTap{});
  tnc_->Connect();
}

void MainWindow::DisconnectTnc() {
  const bool running = tnc_->IsRunning();
  tnc_->Disconnect();
  if (running && live_keeper_ != nullptr) {
    AppendStatus(KeepingText(live_keeper_.get()));
    trend_->ArchiveChanged();
  }
}

void MainWindow::OnTncRunningChanged(bool running) {
  menus_.connect_tnc->setEnabled(!running);
  menus_.disconnect_tnc->setEnabled(running);
  if (running) {
    live_keep_timer_.start();
  } else {
    live_keep_timer_.stop();
    KeepLiveSession();
  }
}

void MainWindow::KeepLiveSession() {
  if (live_keeper_ == nullptr || live_keeper_->Failed()) return;
  // A failure is told once; the session goes on without the archive.
  if (!live_keeper_->Keep()) SetStatus(KeepingText(live_keeper_.get()));
}

// ---- The archive ----

std::unique_ptr<QSettings> MainWindow::Settings() const {
  if (settings_file_.isEmpty())
    return std::make_unique<QSettings>(QStringLiteral("vorsta"), QStringLiteral("vorsta"));
  return std::make_unique<QSettings>(settings_file_, QSettings::IniFormat);
}

void MainWindow::UseSettingsFile(const QString& path) {
  settings_file_ = path;
  ReadArchiveSettings();
}

void MainWindow::ReadArchiveSettings() {
  const std::unique_ptr<QSettings> settings = Settings();
  keep_in_archive_ = settings->value(QString::fromLatin1(kKeepSetting), true).toBool();
  archive_location_ = settings->value(QString::fromLatin1(kLocationSetting)).toString();
  const QSignalBlocker quiet(menus_.keep_in_archive);
  menus_.keep_in_archive->setChecked(keep_in_archive_);
}

void MainWindow::SetKeepInArchive(bool keep) {
  keep_in_archive_ = keep;
  Settings()->setValue(QString::fromLatin1(kKeepSetting), keep);
  const QSignalBlocker quiet(menus_.keep_in_archive);
  menus_.keep_in_archive->setChecked(keep);
}

QString MainWindow::ArchiveLocation() const {
  return archive_location_.isEmpty() ? FromLocal(DefaultArchiveLocation()) : archive_location_;
}

void MainWindow::ChooseArchiveLocation() {
  if (RefuseWhileLoading()) return;
  const std::optional<QString> chosen = location_chooser_(ArchiveLocation());
  if (!chosen || chosen->isEmpty()) return;
  archive_location_ = *chosen;
  Settings()->setValue(QString::fromLatin1(kLocationSetting), archive_location_);
  archive_.reset();
  trend_->ArchiveChanged();
  // Opened now, so that a location that is no archive of ours is told at once.
  SetStatus(Archive() != nullptr ? QStringLiteral("archive ") + QDir::toNativeSeparators(ArchiveLocation())
                                 : archive_error_);
}

ArchiveStore* MainWindow::Archive() {
  const QString location = ArchiveLocation();
  if (archive_ != nullptr && archive_opened_at_ == location) return archive_.get();
  archive_.reset();
  ArchiveOpenResult opened = OpenArchive(LocalPath(location));
  if (opened.store == nullptr) {
    archive_error_ = FromLocal(opened.error);
    return nullptr;
  }
  archive_error_.clear();
  archive_ = std::move(opened.store);
  archive_opened_at_ = location;
  return archive_.get();
}

std::unique_ptr<ArchiveKeeper> MainWindow::StartKeeping() {
  if (!keep_in_archive_) return nullptr;
  ArchiveStore* store = Archive();
  if (store == nullptr) return nullptr;
  return std::make_unique<ArchiveKeeper>(*store);
}

QString MainWindow::KeepingText(const ArchiveKeeper* keeper) const {
  if (!keep_in_archive_ && keeper == nullptr) return {};
  if (keeper == nullptr) return archive_error_ + QStringLiteral(" - nothing kept in the archive");
  const QString kept = QString::fromStdString(KeptText(keeper->Kept()));
  if (!keeper->Failed()) return kept;
  QString error = FromLocal(keeper->Error());
  const QString location = QDir::toNativeSeparators(archive_opened_at_);
  if (!error.contains(location)) error = location + QStringLiteral(": ") + error;
  return error + QStringLiteral(" - the rest not kept in the archive; ") + kept;
}

void MainWindow::AppendStatus(const QString& text) {
  if (text.isEmpty()) return;
  const QString now = bottom_->Status();
  SetStatus(now.isEmpty() ? text : now + QStringLiteral("; ") + text);
}

void MainWindow::OpenPass() {
  if (RefuseWhileLoading()) return;
  ArchiveStore* store = Archive();
  if (store == nullptr) {
    SetStatus(archive_error_);
    return;
  }
  const QString location = QDir::toNativeSeparators(archive_opened_at_);
  PassesResult listed = ListPasses(*store, kAllTime);
  if (!listed.ok) {
    SetStatus(location + QStringLiteral(": ") + FromLocal(listed.error));
    return;
  }
  if (listed.passes.empty()) {
    SetStatus(location + QStringLiteral(": no pass in the archive"));
    return;
  }
  std::reverse(listed.passes.begin(), listed.passes.end());
  const std::optional<size_t> chosen = pass_chooser_(listed.passes);
  if (!chosen || *chosen >= listed.passes.size()) return;
  const Pass& pass = listed.passes[*chosen];
  std::vector<TelemetryRecord> records;
  const StoreStatus read = LoadPass(*store, pass, records);
  if (!read.ok) {
    SetStatus(location + QStringLiteral(": ") + FromLocal(read.error));
    return;
  }
  session_.store.Reset();
  for (const TelemetryRecord& record : records) {
    TelemetryRecord* slot = session_.store.Append();
    if (slot == nullptr) break;
    *slot = record;
  }
  current_log_path_ = PassLogPath(pass);
  kiss_log_paths_.clear();
  server_log_paths_.clear();
  UpdateTitle();
  channels_->ClearValueBoxes(0, kChannelCount - 1);
  RefreshAfterLoad();
  QString status = QStringLiteral("pass ") + PassText(pass);
  if (records.size() > static_cast<size_t>(RecordStore::kCapacity)) {
    status += QStringLiteral("; the window holds the first %1 records").arg(RecordStore::kCapacity);
  }
  SetStatus(status);
}

void MainWindow::OnTncLoadStarted() {
  live_shown_count_ = 0;
  current_log_path_ = tnc_->LogPath();
  UpdateTitle();
  RefreshAfterLoad();
  OnTncRecordsAdded();
}

void MainWindow::OnTncRecordsAdded() {
  const int count = session_.store.RecordCount();
  // The newest record stays on display until the user moves the navigator away from it; moving
  // back to the newest one follows again.
  const bool follow = channels_->NavigatorPosition() >= live_shown_count_;
  live_shown_count_ = count;
  channels_->ExtendTo(count, follow);
}

void MainWindow::RedrawLiveCharts() {
  history_->Redraw();
  group_->Redraw();
  if (rf_->ShowsBeaconTimes()) rf_->Plot();
}

// ---- The window on the desktop ----

void MainWindow::PlaceOnScreen() {
  const QScreen* display = screen();
  if (display == nullptr) return;
  const QSize designed = DesignedClientSize() + QSize(0, menuBar()->sizeHint().height());
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  setGeometry(OpeningGeometry(designed, frame, display->availableGeometry()));
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (placed_) return;
  placed_ = true;
  PlaceOnScreen();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  }
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  OpenLogs(paths);
}

void MainWindow::Exit() {
  QApplication::closeAllWindows();
  QApplication::quit();
}

}  // namespace vorsta
