// The main window Form1: it composes its parts (the channel panel with the magnetometer group chart and
// the RF and Trend tabs, the history frame, the bottom bar with the record navigator) and the owners of
// its commands (the loads, the exports, the TNC session, the archive), and routes what one part says to
// the others. Resizable: a wider window widens the channel panel's frames and the charts; with less
// room than designed only the channel panel scrolls, the history chart keeps a readable height while the
// panel can show six rows of channels, and the bottom bar stays in view. A splitter between the panel and
// the history chart lets the user share the height otherwise; where it was left is remembered. Dialogs
// open within the screen.
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QScrollArea>
#include <QSplitter>
#include <QString>
#include <QStringList>
#include <functional>

#include "decode/session.h"
#include "export/value_text.h"
#include "ui/regional_text.h"
#include "ui/window_limits.h"
#include "ui/window_menus.h"

namespace vorsta {

class AlarmsPanel;
class ArchiveController;
class BottomBar;
class ChannelPanel;
class ExportCommands;
class GroupChart;
class HistoryPanel;
class LoadController;
class RecordNavigator;
class RfTab;
class ShareController;
class StartHint;
class TncSession;
class TrendTab;

// Where the window opens on a screen: at its designed size when that fits the screen's available area
// (the screen less task bars and docks), else at the largest size that fits; centred in that area,
// frame and title bar included, and never beyond its edges. The result is the geometry without the
// frame; frame: the frame's width on each side.
QRect OpeningGeometry(QSize designed, const QMargins& frame, const QRect& available);

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(Session& session, QWidget* parent = nullptr);
  ~MainWindow() override;

  void InitChannelCatalogue();
  // Marks and charts the channel: history frame, and the group chart for a magnetometer channel.
  void SelectChannel(int channel);
  // After each log file: navigator at record 1 of the load, the selected channel (89 until the user
  // chooses another) charted again, the group chart and the RF chart of the beacon times redrawn for the
  // records now loaded.
  void RefreshAfterLoad();
  // The channel limits of the window from now on: value boxes, alarm list and history bands; a file
  // that could not be used is said in the status line, in the Alarms tab and by a mark beside the status
  // line until limits are used again ("Read limits again" in the Alarms tab reads the file anew).
  void UseLimits(const WindowLimits& limits);
  // The folder of the window's exports, cont.csv, pictures and live logs (the documents folder by default).
  void SetOutputFolder(const QString& folder);
  // Files named on the command line or dropped onto the window (see LoadController::OpenLogs).
  void OpenLogs(const QStringList& paths);
  // Logs are being read, or a TNC session runs (it is a load until Disconnect).
  bool IsLoading() const;
  // Shows the tab of the channel panel with this caption (case ignored); false when there is none.
  bool ShowTab(const QString& caption);
  // The captions of the channel panel's tabs, as ShowTab takes them.
  QStringList TabCaptions() const;
  // Shows the window at its designed size whatever the screen, for a picture of it.
  void ShowAtDesignedSize();
  // The client size the window was laid out for, and opens at when the screen has room for it.
  static QSize DesignedClientSize();

  // The window's parts.
  ChannelPanel& Channels() const { return *channels_; }
  RecordNavigator& Navigator() const { return *navigator_; }
  HistoryPanel& History() const { return *history_; }
  GroupChart& Group() const { return *group_; }
  RfTab& Rf() const { return *rf_; }
  TrendTab& TrendView() const { return *trend_; }
  AlarmsPanel& Alarms() const { return *alarms_; }
  BottomBar& Bottom() const { return *bottom_; }
  // How to begin, shown over the history chart until the first records are.
  StartHint& Hint() const { return *start_hint_; }
  LoadController& Loads() const { return *loads_; }
  ExportCommands& Exports() const { return *exports_; }
  TncSession& Tnc() const { return *tnc_; }
  ArchiveController& Archive() const { return *archive_; }
  ShareController& Share() const { return *share_; }
  const WindowMenus& Menus() const { return menus_; }
  QScrollArea* ChannelScroll() const { return panel_scroll_; }
  QSplitter* PanelSplitter() const { return splitter_; }
  // The least height of the channel panel's view: six rows of channels, and a scroll bar below them.
  int LeastPanelHeight() const;

  // What the window manager draws around the window, by default as the platform reports it (nothing
  // until the window is decorated).
  void SetFrameMargins(std::function<QMargins()> margins) { frame_margins_ = std::move(margins); }

 signals:
  void AboutRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Beacons waiting for the archive server: the user is asked first (see ArchiveController::ConfirmQuit).
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QWidget* BuildClientArea(Session& session);
  void ConnectParts();
  QMargins FrameMargins() const;
  void PlaceOnScreen();
  void KeepFrameOnScreen();
  // The splitter where the user left it last (remembered), else the designed panel while the history
  // chart keeps a readable height, the panel given up first down to its least height.
  void RestoreSplit();
  void SplitByRule();
  void UpdateTitle();
  void OnLiveSessionStarted();
  void RedrawLiveCharts();

  RegionalDateFormatter date_formatter_;
  ValueTextStyle style_;
  ArchiveController* archive_ = nullptr;
  LoadController* loads_ = nullptr;
  TncSession* tnc_ = nullptr;
  ShareController* share_ = nullptr;
  ExportCommands* exports_ = nullptr;
  ChannelPanel* channels_ = nullptr;
  RecordNavigator* navigator_ = nullptr;
  HistoryPanel* history_ = nullptr;
  GroupChart* group_ = nullptr;
  RfTab* rf_ = nullptr;
  TrendTab* trend_ = nullptr;
  AlarmsPanel* alarms_ = nullptr;
  BottomBar* bottom_ = nullptr;
  StartHint* start_hint_ = nullptr;
  QScrollArea* panel_scroll_ = nullptr;
  QWidget* history_slot_ = nullptr;
  QSplitter* splitter_ = nullptr;
  bool split_by_user_ = false;  // the user moved the splitter: it stays where it was left
  WindowMenus menus_;
  std::function<QMargins()> frame_margins_;
  bool placed_ = false;
  QMargins placed_with_;  // the frame the window was placed with
};

}  // namespace vorsta
