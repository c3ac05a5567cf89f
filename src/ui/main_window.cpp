#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "chart/chart_data.h"
#include "ui/alarms_panel.h"
#include "ui/archive_controller.h"
#include "ui/bottom_bar.h"
#include "ui/channel_panel.h"
#include "ui/export_commands.h"
#include "ui/group_chart.h"
#include "ui/history_panel.h"
#include "ui/load_controller.h"
#include "ui/local_path.h"
#include "ui/record_navigator.h"
#include "ui/rf_tab.h"
#include "ui/screen_fit.h"
#include "ui/share_controller.h"
#include "ui/start_hint.h"
#include "ui/tnc_session.h"
#include "ui/trend_tab.h"
#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

constexpr int kClientWidth = 12240;  // twips
constexpr int kClientHeight = 10980;
// Where the user left the splitter: the height of the channel panel's view, in logical pixels.
const char kPanelHeightSetting[] = "Window/ChannelPanelHeight";
// Below this the window is of no use; above it, whatever the screen allows.
constexpr QSize kMinimumWindowSize(320, 240);

QFrame* SeparatorLine() {
  auto* line = new QFrame;
  line->setObjectName(QStringLiteral("Line1"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedHeight(2);
  return line;
}

// The channel panel's scroll area asks for the whole panel, however tall: it gets it when the window
// has the room, and gives up height first when it has not.
class PanelScrollArea : public QScrollArea {
 public:
  QSize sizeHint() const override {
    const QSize frame(2 * frameWidth(), 2 * frameWidth());
    return widget() != nullptr ? widget()->minimumSize() + frame : QScrollArea::sizeHint();
  }
};

}  // namespace

QRect OpeningGeometry(QSize designed, const QMargins& frame, const QRect& available) {
  const QSize room = available.size().shrunkBy(frame);
  const QSize size = designed.boundedTo(room).expandedTo(QSize(1, 1));
  const QSize outer = size.grownBy(frame);
  const int left = available.left() + std::max(0, (available.width() - outer.width()) / 2);
  const int top = available.top() + std::max(0, (available.height() - outer.height()) / 2);
  return {QPoint(left + frame.left(), top + frame.top()), size};
}

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent), style_{RegionalDecimalSeparator(), &date_formatter_} {
  setObjectName(QStringLiteral("Form1"));
  setFont(SansSerifFont(8.25));
  setPalette(PanelPalette());
  setMinimumSize(kMinimumWindowSize);
  new DialogsOnScreen(this);
  archive_ = new ArchiveController(this);
  loads_ = new LoadController(session, archive_, this);
  tnc_ = new TncSession(session, this);
  share_ = new ShareController(this);
  setCentralWidget(BuildClientArea(session));
  ExportCommands::Sources sources;
  sources.log_path = [this] { return loads_->CurrentLogPath(); };
  sources.shown_record = [this] { return channels_->ShownRecord(); };
  sources.refuse = [this] { return loads_->RefuseWhileBusy(); };
  sources.picture_area = centralWidget();
  exports_ = new ExportCommands(session.store, style_, std::move(sources), this);
  menus_ = BuildWindowMenus(*this, {*loads_, *navigator_, *tnc_, *exports_, *archive_, *share_});
  // Escape cancels a load wherever the focus is in the window.
  addAction(loads_->CancelAction());
  resize(DesignedClientSize() + QSize(0, menuBar()->sizeHint().height()));
  setAcceptDrops(true);
  ConnectParts();
  UpdateTitle();
}

// Where the user left the splitter is remembered. A load still running is cancelled, and a live session
// ended, before the archive keeps what waits for the last time.
MainWindow::~MainWindow() {
  if (split_by_user_)
    archive_->Settings()->setValue(QString::fromLatin1(kPanelHeightSetting), panel_scroll_->height());
  delete loads_;
  delete tnc_;
}

QSize MainWindow::DesignedClientSize() { return {TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight)}; }

QWidget* MainWindow::BuildClientArea(Session& session) {
  auto* client = new QWidget;
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setAutoFillBackground(true);
  channels_ = new ChannelPanel(session.store, style_);
  group_ = new GroupChart(session.store, style_);
  channels_->PlaceOnMagnetometerTab(group_);
  rf_ = new RfTab(session.continuum, session.store, style_);
  channels_->addTab(rf_, tr("field strength"));
  trend_ = new TrendTab(*archive_, style_);
  channels_->addTab(trend_, tr("Trend"));
  alarms_ = new AlarmsPanel(session.store, style_);
  channels_->addTab(alarms_, AlarmsPanel::TabTitle(0));
  history_ = new HistoryPanel(session.store, style_);
  bottom_ = new BottomBar;
  navigator_ = new RecordNavigator(session.store);
  bottom_->PlaceNavigator(navigator_);

  // With less room than designed only the channel panel scrolls: the history chart keeps a readable
  // height and the bottom bar stays in view.
  panel_scroll_ = new PanelScrollArea;
  panel_scroll_->setObjectName(QStringLiteral("ChannelScroll"));
  panel_scroll_->setFrameShape(QFrame::NoFrame);
  panel_scroll_->setWidgetResizable(true);
  panel_scroll_->setWidget(channels_);
  panel_scroll_->setPalette(PanelPalette());
  panel_scroll_->setAutoFillBackground(true);
  panel_scroll_->setFocusPolicy(Qt::NoFocus);
  panel_scroll_->setMaximumHeight(channels_->maximumHeight());
  panel_scroll_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

  // Until the first records are shown, how to begin stands over the history chart.
  history_slot_ = new QWidget;
  auto* stack = new QStackedLayout(history_slot_);
  stack->setStackingMode(QStackedLayout::StackAll);
  stack->addWidget(history_);
  start_hint_ = new StartHint;
  stack->addWidget(start_hint_);
  start_hint_->raise();

  // The splitter's handle takes the space between the tabs and the history frame.
  splitter_ = new QSplitter(Qt::Vertical);
  splitter_->setObjectName(QStringLiteral("PanelSplitter"));
  splitter_->setChildrenCollapsible(false);
  splitter_->setHandleWidth(TwipsToPixels(105));
  splitter_->addWidget(panel_scroll_);
  splitter_->addWidget(history_slot_);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  panel_scroll_->setMinimumHeight(LeastPanelHeight());
  splitter_->installEventFilter(this);
  // Where the user leaves it is kept when the window closes, not at every step of a drag.
  connect(splitter_, &QSplitter::splitterMoved, this, [this] { split_by_user_ = true; });

  // Spaces of the twips layout: the line at 120, the tabs at 240, the history frame at 5520, the bottom
  // bar at 10200 and the progress bar ending at 10935.
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(TwipsToPixels(120), TwipsToPixels(105), TwipsToPixels(75), TwipsToPixels(45));
  layout->setSpacing(0);
  layout->addWidget(SeparatorLine());
  layout->addSpacing(TwipsToPixels(105));
  layout->addWidget(splitter_, 1);
  layout->addSpacing(TwipsToPixels(105));
  layout->addWidget(bottom_);
  return client;
}

int MainWindow::LeastPanelHeight() const {
  // A panel narrower than designed shows a scroll bar below its rows.
  constexpr int kRows = 6;
  return ChannelPanel::HeightForRows(kRows) +
         panel_scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * panel_scroll_->frameWidth();
}

void MainWindow::RestoreSplit() {
  bool saved = false;
  const int height = archive_->Settings()->value(QString::fromLatin1(kPanelHeightSetting)).toInt(&saved);
  split_by_user_ = saved && height > 0;
  if (!split_by_user_) {
    SplitByRule();
    return;
  }
  const int total = splitter_->height() - splitter_->handleWidth();
  splitter_->setSizes({height, std::max(total - height, 1)});
}

void MainWindow::SplitByRule() {
  if (split_by_user_) return;
  const int total = splitter_->height() - splitter_->handleWidth();
  if (total <= 0) return;
  const int panel = std::clamp(total - history_->ReadableHeight(), LeastPanelHeight(),
                               std::max(LeastPanelHeight(), panel_scroll_->maximumHeight()));
  splitter_->setSizes({panel, std::max(total - panel, 1)});
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == splitter_ && event->type() == QEvent::Resize) SplitByRule();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ConnectParts() {
  connect(channels_, &ChannelPanel::ChannelClicked, this, &MainWindow::SelectChannel);
  connect(navigator_, &RecordNavigator::RecordChosen, channels_, &ChannelPanel::ShowRecord);
  connect(navigator_, &RecordNavigator::RecordChosen, history_, &HistoryPanel::MarkRecord);
  connect(navigator_, &RecordNavigator::RecordChosen, group_, &GroupChart::SetMarkedRow);
  connect(navigator_, &RecordNavigator::Message, bottom_, &BottomBar::SetStatus);
  connect(history_, &HistoryPanel::RecordClicked, navigator_, &RecordNavigator::StepTo);
  connect(group_, &GroupChart::RowClicked, navigator_, &RecordNavigator::StepTo);
  connect(bottom_, &BottomBar::ScreenshotRequested, exports_, &ExportCommands::SaveWindowScreenshot);
  connect(bottom_, &BottomBar::CancelRequested, loads_, &LoadController::Cancel);
  connect(exports_, &ExportCommands::Status, bottom_, &BottomBar::SetStatus);
  connect(menus_.exit, &QAction::triggered, this, [this] {
    if (!close()) return;
    QApplication::closeAllWindows();
    QApplication::quit();
  });
  connect(menus_.info, &QAction::triggered, this, &MainWindow::AboutRequested);

  // Loads.
  connect(loads_, &LoadController::Status, bottom_, &BottomBar::SetStatus);
  connect(loads_, &LoadController::AppendStatus, bottom_, &BottomBar::AppendStatus);
  connect(loads_, &LoadController::ProgressChanged, bottom_, &BottomBar::ShowProgress);
  connect(loads_, &LoadController::ProgressEnded, bottom_, &BottomBar::HideProgress);
  connect(loads_, &LoadController::KissLogStarted, channels_, &ChannelPanel::ClearHousekeepingValues);
  connect(loads_, &LoadController::ServerLogsChosen, this, [this] {
    channels_->InitChannelCatalogue();
    channels_->ClearValues();
  });
  connect(loads_, &LoadController::RecordsReplaced, this, &MainWindow::RefreshAfterLoad);
  connect(loads_, &LoadController::Cancelled, this, [this](bool records_changed) {
    if (records_changed) {
      RefreshAfterLoad();
    } else {
      navigator_->ShowAgain();
    }
  });
  connect(loads_, &LoadController::CurrentLogChanged, this, &MainWindow::UpdateTitle);
  connect(loads_, &LoadController::ContinuumChanged, this, [this](bool show) {
    rf_->Plot();
    if (show) channels_->setCurrentWidget(rf_);
  });
  loads_->SetLiveSessionCheck([this] { return tnc_->IsRunning(); });

  // Live decoding.
  tnc_->SetRefusal([this] { return loads_->RefuseWhileBusy(); });
  tnc_->SetBeaconTapSource([this] {
    return share_->StartLiveSession(archive_->StartLiveSession(), LocalPath(archive_->Location()));
  });
  connect(tnc_, &TncSession::RunningChanged, this, [this](bool running) {
    if (!running) archive_->EndLiveSession();
    if (!running) share_->EndLiveSession();
  });
  connect(share_, &ShareController::StateChanged, bottom_, &BottomBar::ShowShareState);
  connect(share_, &ShareController::Message, bottom_, &BottomBar::SetStatus);
  connect(tnc_, &TncSession::LoadStarted, this, &MainWindow::OnLiveSessionStarted);
  connect(tnc_, &TncSession::RecordsAdded, alarms_, &AlarmsPanel::Extend);  // before the record is shown
  connect(tnc_, &TncSession::RecordsAdded, navigator_, &RecordNavigator::Extend);
  connect(tnc_, &TncSession::ChartsDue, this, &MainWindow::RedrawLiveCharts);
  connect(tnc_, &TncSession::Message, bottom_, &BottomBar::SetStatus);
  connect(tnc_, &TncSession::StateChanged, bottom_, &BottomBar::ShowLiveState);

  // The archive.
  archive_->SetRefusal([this] { return loads_->RefuseWhileBusy(); });
  connect(archive_, &ArchiveController::Message, bottom_, &BottomBar::SetStatus);
  connect(archive_, &ArchiveController::Kept, bottom_, &BottomBar::AppendStatus);
  connect(archive_, &ArchiveController::StateChanged, bottom_, &BottomBar::ShowArchiveState);
  connect(archive_, &ArchiveController::ArchiveChanged, trend_, &TrendTab::ArchiveChanged);
  connect(archive_, &ArchiveController::PassChosen, loads_, &LoadController::OpenPass);
  connect(archive_, &ArchiveController::StationChanged, this, &MainWindow::UpdateTitle);

  connect(trend_, &TrendTab::PassClicked, loads_, &LoadController::OpenPass);
  connect(loads_, &LoadController::CurrentLogChanged, trend_, [this] { trend_->MarkPass(std::nullopt); });
  connect(loads_, &LoadController::PassOpened, trend_, [this](const Pass& pass) { trend_->MarkPass(pass); });

  // Alarms.
  connect(alarms_, &AlarmsPanel::AlarmClicked, this, [this](int record, int channel) {
    navigator_->StepTo(record);
    SelectChannel(channel);
  });
  connect(alarms_, &AlarmsPanel::Raised, bottom_, &BottomBar::SetStatus);
  connect(alarms_, &AlarmsPanel::ReadLimitsRequested, this, [this] {
    const WindowLimits limits = ReadWindowLimits();
    UseLimits(limits);
    if (limits.set) bottom_->SetStatus(alarms_->LimitsLine()->text());
  });
  connect(alarms_, &AlarmsPanel::UnacknowledgedChanged, this, [this](int count) {
    channels_->setTabText(channels_->indexOf(alarms_), AlarmsPanel::TabTitle(count));
  });
  // Queued: after what the load's end says itself (the pass opened, a refusal).
  connect(
      loads_, &LoadController::Finished, this, [this] { bottom_->AppendStatus(alarms_->LoadSummary()); },
      Qt::QueuedConnection);
}

void MainWindow::UseLimits(const WindowLimits& limits) {
  const QString refusal = limits.set ? QString() : limits.message;
  alarms_->SetLimits(limits.set, limits.path, refusal);
  const LoadLimitStates* states = limits.set ? &alarms_->Model().States() : nullptr;
  channels_->SetLimitStates(states);
  history_->SetLimits(states != nullptr ? &states->Set() : nullptr);
  channels_->ShowRecord(channels_->ShownRecord());
  // Said once in the status line, and marked beside it until limits are read again.
  bottom_->ShowLimitsRefusal(refusal);
  if (!refusal.isEmpty()) bottom_->SetStatus(refusal);
}

void MainWindow::InitChannelCatalogue() { channels_->InitChannelCatalogue(); }

void MainWindow::SelectChannel(int channel) {
  if (!IsChannel(channel)) return;
  channels_->MarkSelected(channel);
  history_->Plot(channel);
  if (const auto group = GroupOfChannel(channel)) group_->Plot(*group);
}

void MainWindow::RefreshAfterLoad() {
  alarms_->Reload();
  start_hint_->hide();
  navigator_->ShowFirstRecord();
  // The channel the user charted stays charted over the new records.
  SelectChannel(channels_->SelectedChannel());
  group_->Redraw();
  if (rf_->ShowsBeaconTimes()) rf_->Plot();
}

void MainWindow::SetOutputFolder(const QString& folder) {
  loads_->SetOutputFolder(folder);
  exports_->SetOutputFolder(folder);
  tnc_->SetOutputFolder(folder);
}

void MainWindow::OpenLogs(const QStringList& paths) { loads_->OpenLogs(paths); }

bool MainWindow::IsLoading() const { return loads_->IsRunning() || tnc_->IsRunning(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!archive_->ConfirmQuit()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void MainWindow::UpdateTitle() {
  // The station the archive's receptions carry, as the settings hold it.
  const QString& station = archive_->Station();
  QString title = tr("VORSTA Telemetry Decoder  (%1)").arg(station.isEmpty() ? tr("no station") : station);
  if (const std::string& log = loads_->CurrentLogPath(); !log.empty())
    title += QStringLiteral(" - ") + QFileInfo(FromLocal(log)).fileName();
  setWindowTitle(title);
}

void MainWindow::OnLiveSessionStarted() {
  loads_->TakeLiveSession(tnc_->LogPath());
  navigator_->FollowFromStart();
  RefreshAfterLoad();
  navigator_->Extend();
}

void MainWindow::RedrawLiveCharts() {
  history_->Redraw();
  group_->Redraw();
  if (rf_->ShowsBeaconTimes()) rf_->Plot();
}

// ---- The window on the desktop ----

QMargins MainWindow::FrameMargins() const {
  if (frame_margins_) return frame_margins_();
  return windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
}

void MainWindow::PlaceOnScreen() {
  const QScreen* display = screen();
  if (display == nullptr) return;
  const QSize designed = DesignedClientSize() + QSize(0, menuBar()->sizeHint().height());
  placed_with_ = FrameMargins();
  setGeometry(OpeningGeometry(designed, placed_with_, display->availableGeometry()));
}

void MainWindow::KeepFrameOnScreen() {
  if (isMaximized() || isFullScreen() || !isVisible()) return;
  // A window manager draws its frame once the window is shown: placed again when it drew another frame
  // than the one the window was placed with, so that the title bar too lies within the screen.
  if (FrameMargins() != placed_with_) PlaceOnScreen();
}

bool MainWindow::ShowTab(const QString& caption) {
  const QStringList captions = TabCaptions();
  for (int i = 0; i < captions.size(); ++i) {
    if (captions[i].compare(caption, Qt::CaseInsensitive) != 0) continue;
    channels_->setCurrentIndex(i);
    return true;
  }
  return false;
}

QStringList MainWindow::TabCaptions() const {
  QStringList captions;
  for (int i = 0; i < channels_->count(); ++i)
    captions.append(channels_->tabText(i).remove(QLatin1Char('&')));
  return captions;
}

void MainWindow::ShowAtDesignedSize() {
  // A picture of the window as designed, wherever the user left the splitter.
  placed_ = true;
  resize(DesignedClientSize() + QSize(0, menuBar()->sizeHint().height()));
  show();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (placed_) return;
  placed_ = true;
  PlaceOnScreen();
  RestoreSplit();
  // The frame is known some time after the window is shown.
  for (const int delay : {0, 100, 500, 2000}) QTimer::singleShot(delay, this, &MainWindow::KeepFrameOnScreen);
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

}  // namespace vorsta
